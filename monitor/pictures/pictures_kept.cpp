/*
 * Translates the picture windows' state to and from the settings' text values, and checks a kept
 * place against the screen. Reading takes each value by itself, so a missing or malformed one does
 * not disturb the others. A place that reads well may still lie off the screen; PlaceOnScreen
 * decides that separately, from the window and screen sizes.
 */
#include "monitor/pictures/pictures_kept.h"

#include <charconv>
#include <string>

#include "monitor/pictures/scatter_plot.h"

namespace monitor::pictures {
namespace {

const std::string* Find(const forms::KeptValues& kept, std::string_view key) {
  const auto it = kept.find(std::string(key));
  return it == kept.end() ? nullptr : &it->second;
}

std::optional<int> Whole(std::string_view text) {
  int n = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, n);
  // from_chars skips no leading blanks and may stop early, so the end is compared too: "12a", "
  // 12" and a number too large for int all give none.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return n;
}

bool Flag(const forms::KeptValues& kept, std::string_view key) {
  const std::string* v = Find(kept, key);
  return v != nullptr && *v == "1";
}

// "left,top" in twips.
std::optional<Place> PlaceOf(const forms::KeptValues& kept, std::string_view key) {
  const std::string* v = Find(kept, key);
  if (v == nullptr) return std::nullopt;
  const std::size_t comma = v->find(',');
  if (comma == std::string::npos) return std::nullopt;
  // Only the first comma splits: "1,2,3" leaves "2,3" for the top, which Whole refuses.
  const auto left = Whole(std::string_view(*v).substr(0, comma));
  const auto top = Whole(std::string_view(*v).substr(comma + 1));
  if (!left || !top) return std::nullopt;
  return Place{*left, *top};
}

void Put(forms::KeptValues& kept, std::string_view openKey, std::string_view placeKey, const WindowKept& w) {
  kept[std::string(openKey)] = w.open ? "1" : "0";
  if (w.place) {
    kept[std::string(placeKey)] = std::to_string(w.place->left) + "," + std::to_string(w.place->top);
  } else {
    // Without the erase, an older place already in the map would be read back as this window's.
    kept.erase(std::string(placeKey));
  }
}

}  // namespace

PicturesKept PicturesFromKept(const forms::KeptValues& kept) {
  using namespace kept_key;
  PicturesKept p;
  p.sky = {Flag(kept, kSkyOpen), PlaceOf(kept, kSkyPlace)};
  p.scatter = {Flag(kept, kScatterOpen), PlaceOf(kept, kScatterPlace)};
  if (const std::string* v = Find(kept, kScatterCount)) {
    if (const auto n = Whole(*v)) {
      for (const int allowed : kFixCounts) {
        // A count that is not offered, such as 100, leaves the default standing.
        if (*n == allowed) p.scatterCount = *n;
      }
    }
  }
  return p;
}

void PutPictures(const PicturesKept& pictures, forms::KeptValues& kept) {
  using namespace kept_key;
  Put(kept, kSkyOpen, kSkyPlace, pictures.sky);
  Put(kept, kScatterOpen, kScatterPlace, pictures.scatter);
  kept[std::string(kScatterCount)] = std::to_string(pictures.scatterCount);
}

std::optional<Place> PlaceOnScreen(std::optional<Place> place, const forms::TwipsRect& size, int screenWidth,
                                   int screenHeight) {
  if (!place) return std::nullopt;
  constexpr int kStrip = 600;  // twips of the window that stay on the screen
  // A window 5000 twips wide may stand as far left as -4400, where its last 600 twips still show.
  if (place->left < -(size.width - kStrip) || place->left > screenWidth - kStrip) return std::nullopt;
  if (place->top < 0 || place->top > screenHeight - kStrip) return std::nullopt;
  return place;
}

}  // namespace monitor::pictures

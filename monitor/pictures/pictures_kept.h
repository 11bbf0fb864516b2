#pragma once
// The picture windows as kept between runs, beside the settings in the same
// file: whether each was open, where it stood, and how many fixes the
// scatter shows. A value that is not one the windows could have written
// leaves that item at its default (these are only window places).

#include <optional>

#include "platform/forms/design.h"
#include "platform/forms/services/services.h"

namespace monitor::pictures {

namespace kept_key {
inline constexpr std::string_view kSkyOpen = "pictures/sky_open";
inline constexpr std::string_view kSkyPlace = "pictures/sky_place";
inline constexpr std::string_view kScatterOpen = "pictures/scatter_open";
inline constexpr std::string_view kScatterPlace = "pictures/scatter_place";
inline constexpr std::string_view kScatterCount = "pictures/scatter_count";
}  // namespace kept_key

struct Place {
  int left = 0, top = 0;  // twips
  friend bool operator==(const Place&, const Place&) = default;
};

struct WindowKept {
  bool open = false;
  std::optional<Place> place;  // none: the design's
  friend bool operator==(const WindowKept&, const WindowKept&) = default;
};

struct PicturesKept {
  WindowKept sky, scatter;
  int scatterCount = 600;  // one of kFixCounts
  friend bool operator==(const PicturesKept&, const PicturesKept&) = default;
};

PicturesKept PicturesFromKept(const forms::KeptValues& kept);
// `kept` with the pictures' keys set to `pictures`; other keys stay.
void PutPictures(const PicturesKept& pictures, forms::KeptValues& kept);

// A kept place where a window of `size` would still show its top-left
// corner and a strip of its width on a screen of `screen` (twips), else none.
std::optional<Place> PlaceOnScreen(std::optional<Place> place, const forms::TwipsRect& size, int screenWidth,
                                   int screenHeight);

}  // namespace monitor::pictures

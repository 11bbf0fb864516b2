/*
 * Turns settings into a map of text values and back, refusing the map as a whole when one value is
 * bad. KeptValuesOf writes the map; SettingsFromKept starts from default settings and lets a
 * Reader overwrite them key by key. The Reader shares one problem text with its caller, and that
 * text being empty is what counts as success.
 */
#include "monitor/settings/kept_settings.h"

#include <array>
#include <charconv>
#include <span>

#include "monitor/state/receiver_kind.h"

namespace monitor {
namespace {

constexpr std::array<std::string_view, 3> kPorts{"COM1:", "COM2:", "COM3:"};
// Built from the receiver table at compile time, so a kind added there is accepted here with no
// further change.
constexpr std::array<std::string_view, kReceiverKinds.size()> kSpeeds = [] {
  std::array<std::string_view, kReceiverKinds.size()> speeds{};
  for (std::size_t i = 0; i < speeds.size(); ++i) speeds[i] = kReceiverKinds[i].speedSetting;
  return speeds;
}();
constexpr std::size_t kShownValueLength = 40;

// Anything but 1 becomes "0", which keeps the text within the 0 to 1 that reading accepts.
std::string Flag(int value) { return value == 1 ? "1" : "0"; }

// The value as it may go into a message: printable ASCII, cut short.
std::string Shown(std::string_view value) {
  std::string shown;
  for (const char c : value.substr(0, kShownValueLength)) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  return value.size() > kShownValueLength ? shown + "..." : shown;
}

class Reader {
 public:
  // Both arguments are held by reference and must outlive the Reader. The problem text has to be
  // empty at the start, or Ok is false before anything is read.
  Reader(const KeptSettings& kept, std::string& problem) : kept_(kept), problem_(problem) {}

  void Choice(std::string_view key, std::span<const std::string_view> allowed, std::string& out) {
    const std::string* value = Find(key);
    if (value == nullptr) return;
    for (const std::string_view a : allowed) {
      if (*value == a) {
        out = *value;
        return;
      }
    }
    Bad(key, *value);
  }

  void Number(std::string_view key, int low, int high, int& out) {
    const std::string* value = Find(key);
    if (value == nullptr) return;
    int n = 0;
    const char* end = value->data() + value->size();
    const auto [at, error] = std::from_chars(value->data(), end, n);
    // The number must fill the whole text: "12" passes, while "12 " stops before its end and "+5"
    // or an empty text does not parse. A number too large for int comes back as an error, and a
    // refused value leaves the setting untouched.
    if (error != std::errc() || at != end || value->empty() || n < low || n > high) {
      Bad(key, *value);
      return;
    }
    out = n;
  }

  bool Ok() const { return problem_.empty(); }
  void Fail(std::string text) {
    // The first problem stays; later reads still run but cannot replace its message.
    if (problem_.empty()) problem_ = std::move(text);
  }

 private:
  const std::string* Find(std::string_view key) const {
    const auto it = kept_.find(std::string(key));
    return it == kept_.end() ? nullptr : &it->second;
  }
  void Bad(std::string_view key, std::string_view value) {
    Fail(std::string(key) + " = \"" + Shown(value) + "\" is not a value of this setting");
  }

  const KeptSettings& kept_;
  std::string& problem_;
};

}  // namespace

KeptSettings KeptValuesOf(const Settings& s) {
  using namespace kept_key;
  return {
      {std::string(kPort), s.SelectedPort},
      {std::string(kSpeed), s.SelectedSpeed},
      {std::string(kJapanTime), Flag(s.JstDisplay)},
      {std::string(kShowErrorData), Flag(s.ShowErrorData)},
      {std::string(kClearMapEachFix), Flag(s.MapClearEachFix)},
      {std::string(kTimeLabels), Flag(s.PlotTimeLabels)},
      {std::string(kIconize), Flag(s.IconizeOnRun)},
      {std::string(kSkipInterval), std::to_string(s.SkipInterval)},
      {std::string(kPlaybackSpeed), std::to_string(s.PlaybackSpeed)},
  };
}

std::optional<Settings> SettingsFromKept(const KeptSettings& kept, std::string& problem) {
  using namespace kept_key;
  problem.clear();
  Settings s;
  Reader read(kept, problem);
  read.Choice(kPort, kPorts, s.SelectedPort);
  read.Choice(kSpeed, kSpeeds, s.SelectedSpeed);
  read.Number(kJapanTime, 0, 1, s.JstDisplay);
  read.Number(kShowErrorData, 0, 1, s.ShowErrorData);
  read.Number(kClearMapEachFix, 0, 1, s.MapClearEachFix);
  read.Number(kTimeLabels, 0, 1, s.PlotTimeLabels);
  read.Number(kIconize, 0, 1, s.IconizeOnRun);
  // A number outside these ranges refuses the whole map, so they have to cover whatever
  // KeptValuesOf may be given to write.
  read.Number(kSkipInterval, 0, 499, s.SkipInterval);
  read.Number(kPlaybackSpeed, 1, 10, s.PlaybackSpeed);
  // The window offers time labels only with Japan time.
  if (read.Ok() && s.PlotTimeLabels == 1 && s.JstDisplay != 1) {
    read.Fail(std::string(kTimeLabels) + " = 1 without " + std::string(kJapanTime) + " = 1");
  }
  if (!read.Ok()) return std::nullopt;
  return s;
}

}  // namespace monitor

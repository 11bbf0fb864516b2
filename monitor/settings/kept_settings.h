#pragma once
// The settings as kept between runs: what the settings window holds, by
// key, as text. Never kept: the clock option (it changes the system clock,
// so it starts off every run) and a pending receiver command.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "monitor/state/settings.h"

namespace monitor {

namespace kept_key {
inline constexpr std::string_view kPort = "receiver/port";
inline constexpr std::string_view kSpeed = "receiver/speed";
inline constexpr std::string_view kJapanTime = "display/japan_time";
inline constexpr std::string_view kShowErrorData = "display/show_error_data";
inline constexpr std::string_view kClearMapEachFix = "map/clear_each_fix";
inline constexpr std::string_view kTimeLabels = "map/time_labels";
inline constexpr std::string_view kIconize = "window/iconize_on_run";
inline constexpr std::string_view kSkipInterval = "recording/skip_interval";
inline constexpr std::string_view kPlaybackSpeed = "recording/playback_speed";
}  // namespace kept_key

using KeptSettings = std::map<std::string, std::string>;

KeptSettings KeptValuesOf(const Settings& settings);

// The settings that `kept` holds over the defaults; a key that is missing
// keeps its default, a key of no meaning here is passed over. A value that
// the settings window could not have made (out of range, not a number, a
// time label without Japan time) gives nothing, and `problem` says which.
std::optional<Settings> SettingsFromKept(const KeptSettings& kept, std::string& problem);

}  // namespace monitor

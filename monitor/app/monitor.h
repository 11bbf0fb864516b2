#pragma once
// The monitor: the seven windows with the parts that handle their events.
// Make one after the forms::Application; form1() .. form7() then reach its
// windows.
//
//   monitor::Monitor monitor;
//   forms::Run(monitor.form1);

#include <optional>

#include "monitor/receiver/reception_part.h"
#include "monitor/recording/recording_part.h"
#include "monitor/settings/settings_part.h"
#include "monitor/shared/map_opening.h"
#include "monitor/windows/windows.h"

namespace monitor {

// Where the settings of a run start: from those kept by the last run, or
// from the defaults (the command line's --defaults).
enum class StartSettings { Kept, Defaults };

// The command line after the window system took its own options: nothing or
// "--defaults"; nothing for any other argument.
std::optional<StartSettings> StartSettingsFromArguments(int argc, const char* const* argv);
inline constexpr const char* kUsage = "usage: rovantis [--defaults] [--language ja|en]\n";

class Monitor : public Windows {
 public:
  explicit Monitor(StartSettings start = StartSettings::Kept);
  ~Monitor();

  ReceptionPart reception;
  RecordingPart recording;
  SettingsPart settings;
  MapOpening map;
};

}  // namespace monitor

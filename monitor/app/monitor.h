#pragma once
// The monitor: the seven windows with the parts that handle their events.
// Make one after the forms::Application; form1() .. form7() then reach its
// windows.
//
//   monitor::Monitor monitor;
//   forms::Run(monitor.form1);

#include <string>

#include "monitor/map/map_opening.h"
#include "monitor/pictures/pictures_part.h"
#include "monitor/receiver/reception_part.h"
#include "monitor/recording/recording_part.h"
#include "monitor/settings/settings_part.h"
#include "monitor/windows/windows.h"

namespace monitor {

// Where the settings of a run start: from those kept by the last run, or
// from the defaults (the command line's --defaults).
enum class StartSettings { Kept, Defaults };

class Monitor : public Windows {
 public:
  // `recordFile`, when not empty, is played back once the start-up is done.
  explicit Monitor(StartSettings start = StartSettings::Kept, std::string recordFile = {});
  ~Monitor();

  ReceptionPart reception;
  RecordingPart recording;
  SettingsPart settings;
  MapOpening map;
  PicturesPart pictures;
};

}  // namespace monitor

#pragma once
// The monitor: the seven windows with the parts that handle their events.
// Make one after the forms::Application; form1() .. form7() then reach its
// windows.
//
//   monitor::Monitor monitor;
//   forms::run(monitor.form1);

#include "monitor/receiver/reception_part.h"
#include "monitor/recording/recording_part.h"
#include "monitor/settings/settings_part.h"
#include "monitor/windows/windows.h"

namespace monitor {

class Monitor : public Windows {
 public:
  Monitor();
  ~Monitor();

  ReceptionPart reception;
  RecordingPart recording;
  SettingsPart settings;
};

}  // namespace monitor

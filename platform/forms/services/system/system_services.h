#pragma once
// The real services, owned together for the program's whole run.

#include "platform/forms/services/system/clipboard.h"
#include "platform/forms/services/system/clock.h"
#include "platform/forms/services/system/clock_setter.h"
#include "platform/forms/services/file_table/file_table.h"
#include "platform/forms/services/message_box.h"
#include "platform/forms/services/system/program_starter.h"
#include "platform/forms/services/system/second_copy.h"
#include "platform/forms/services/services.h"
#include "platform/forms/services/system/settings_store.h"
#include "platform/forms/services/system/timedated.h"

namespace forms {

// Make it after the QApplication and keep it until the program ends: the
// second-copy claim lasts as long as this object.
class SystemServices {
 public:
  SystemServices();
  SystemServices(const SystemServices&) = delete;
  SystemServices& operator=(const SystemServices&) = delete;
  void Install();

  QtMessageBoxService messageBox;
  SystemClock clock;
  TimedatedService timeService;
  SystemClockSetter clockSetter{ClockWayForThisProcess(), ::clock_settime, &timeService};
  LockFileSecondCopyQuery secondCopy;
  SpawnProgramStarter programs;
  QtClipboard clipboard;
  PosixFileTable files;
  IniSettingsStore settingsStore{KeptSettingsPath()};
};

}  // namespace forms

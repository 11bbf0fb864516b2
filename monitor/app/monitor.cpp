/*
 * Connects the windows' events to the parts that handle them while a monitor lives, and works out
 * from the command line how its settings start.
 */
#include "monitor/app/monitor.h"

#include <string_view>

namespace monitor {

std::optional<StartSettings> StartSettingsFromArguments(int argc, const char* const* argv) {
  StartSettings start = StartSettings::Kept;
  // Index 0 is the program name, so a bare call yields Kept; repeating --defaults is harmless.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--defaults") return std::nullopt;
    start = StartSettings::Defaults;
  }
  return start;
}

Monitor::Monitor(StartSettings start) {
  // Restoring waits for reception's callback; with Defaults no callback is set here, so
  // RestoreKept is not reached through it.
  if (start == StartSettings::Kept) reception.onTablesInitialised = [this] { settings.RestoreKept(); };
  form1.ForwardTo(&reception, &recording, &settings);
  form1.ForwardMapTo(&map);
  form2.ForwardTo(&settings);
  form7.ForwardTo(&recording);
}

// The parts go before the windows: nothing forwards to them meanwhile.
Monitor::~Monitor() {
  form1.ForwardTo(nullptr, nullptr, nullptr);
  form1.ForwardMapTo(nullptr);
  form2.ForwardTo(nullptr);
  form7.ForwardTo(nullptr);
}

}  // namespace monitor

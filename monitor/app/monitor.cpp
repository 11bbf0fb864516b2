#include "monitor/app/monitor.h"

#include <string_view>

namespace monitor {

std::optional<StartSettings> StartSettingsFromArguments(int argc, const char* const* argv) {
  StartSettings start = StartSettings::Kept;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--defaults") return std::nullopt;
    start = StartSettings::Defaults;
  }
  return start;
}

Monitor::Monitor(StartSettings start) {
  if (start == StartSettings::Kept) reception.onTablesInitialised = [this] { settings.RestoreKept(); };
  form1.forwardTo(&reception, &recording, &settings);
  form1.forwardMapTo(&map);
  form2.forwardTo(&settings);
  form7.forwardTo(&recording);
}

// The parts go before the windows: nothing forwards to them meanwhile.
Monitor::~Monitor() {
  form1.forwardTo(nullptr, nullptr, nullptr);
  form1.forwardMapTo(nullptr);
  form2.forwardTo(nullptr);
  form7.forwardTo(nullptr);
}

}  // namespace monitor

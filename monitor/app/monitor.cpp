#include "monitor/app/monitor.h"

#include <utility>

namespace monitor {

Monitor::Monitor(StartSettings start, std::string recordFile) {
  if (start == StartSettings::Kept) reception.onTablesInitialised = [this] { settings.RestoreKept(); };
  if (!recordFile.empty()) reception.onStarted = [this, file = std::move(recordFile)] { recording.PlayFile(file); };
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

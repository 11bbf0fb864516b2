#include "monitor/app/monitor.h"

namespace monitor {

Monitor::Monitor() {
  form1.forwardTo(&reception, &recording, &settings);
  form2.forwardTo(&settings);
  form7.forwardTo(&recording);
}

// The parts go before the windows: nothing forwards to them meanwhile.
Monitor::~Monitor() {
  form1.forwardTo(nullptr, nullptr, nullptr);
  form2.forwardTo(nullptr);
  form7.forwardTo(nullptr);
}

}  // namespace monitor

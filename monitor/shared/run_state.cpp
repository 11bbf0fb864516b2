/*
 * Each function-local static is built on first call, then shared by reference.
 */
#include "monitor/shared/run_state.h"

namespace monitor {

Settings& settings() {
  static Settings values;
  return values;
}

MonitorState& runState() {
  static MonitorState values;
  return values;
}

}  // namespace monitor

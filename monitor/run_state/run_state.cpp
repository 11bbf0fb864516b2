/*
 * Holds the shared settings, run state and port record, each built on first use.
 */
#include "monitor/run_state/run_state.h"

namespace monitor {

Settings& RunSettings() {
  static Settings values;
  return values;
}

MonitorState& RunState() {
  static MonitorState values;
  return values;
}

PortRun& RunPort() {
  static PortRun values;
  return values;
}

}  // namespace monitor

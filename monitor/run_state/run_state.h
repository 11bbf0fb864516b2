#pragma once
// The run's one copy of the settings and of the run state. Every handler
// reaches them here; InitTables gives them their start values at start-up
// and nothing keeps them between runs.

#include "monitor/state/monitor_state.h"
#include "monitor/state/settings.h"

namespace monitor {

Settings& RunSettings();
MonitorState& RunState();

}  // namespace monitor

#include "monitor/tables/lookup_tables.h"

#include "monitor/state/monitor_state.h"
#include "monitor/state/receiver_kind.h"
#include "monitor/state/settings.h"

namespace monitor {

void InitTables(Settings& settings, MonitorState& state) {
  settings.SelectedPort = "COM1:";
  settings.SelectedSpeed = std::string(InfoOf(ReceiverKind::Ips3000).speedSetting);
  settings.MapClearEachFix = 1;
  settings.PlaybackSpeed = 1;
  settings.InitPending = 0;
  settings.IconizeOnRun = 0;
  settings.ShowErrorData = 0;
  settings.JstDisplay = 0;
  settings.PlotTimeLabels = 0;
  settings.SetPcClock = 0;
  settings.SkipInterval = 0;
  state.PlaybackActive = 0;
  state.RecordingActive = 0;
  state.LineCounters[kLinesSkipped] = 0;
}

}  // namespace monitor

/*
 * Puts the marks of a range text into the running language and gives the settings and the run
 * state their start values.
 */
#include "monitor/tables/lookup_tables.h"

#include "monitor/state/monitor_state.h"
#include "monitor/state/receiver_kind.h"
#include "monitor/state/settings.h"

namespace monitor {
namespace {

void ReplaceAll(std::string& text, std::string_view mark, const std::string& shown) {
  if (shown == mark) return;
  // The search resumes behind the inserted text, so a translation that contains the mark itself is
  // not replaced again and the loop ends.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + shown.size())) {
    text.replace(at, mark.size(), shown);
  }
}

}  // namespace

std::string ShownMarks(std::string_view text) {
  std::string shown(text);
  ReplaceAll(shown, "ﾟ", forms::Tr("Tables", forms::TrNoop("Tables", "ﾟ")));
  ReplaceAll(shown, "～", forms::Tr("Tables", forms::TrNoop("Tables", "～")));
  return shown;
}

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
  // Of the run state, only these three values are written; the rest stays as it was.
  state.PlaybackActive = 0;
  state.RecordingActive = 0;
  state.LineCounters[kLinesSkipped] = 0;
}

}  // namespace monitor

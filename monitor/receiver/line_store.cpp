#include "monitor/receiver/line_store.h"

#include "monitor/shared/reception_gate.h"
#include "monitor/shared/run_state.h"
#include "monitor/state/number_text.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

constexpr std::string_view kWriteFailedMessage = forms::TrNoop("Messages", "記録ﾌｧｲﾙに書き込めません。記録を終了します。");

}  // namespace

std::string CounterCaption(std::int64_t value) {
  std::string text;
  AppendSignedNumber(text, value);
  return text;
}

void StoreReceivedLine(std::string_view line) {
  MonitorState& state = RunState();
  if (state.RecordingActive != 1) return;
  std::int64_t& skipped = state.LineCounters[kLinesSkipped];
  // "Reached" rather than "equal": the interval may be lowered below a
  // count already made, and recording must go on then.
  if (skipped < RunSettings().SkipInterval) {
    ++skipped;
    return;
  }
  forms::FileTable& files = *forms::GetServices().files;
  if (!state.RecordFileNumber || files.PrintLine(*state.RecordFileNumber, line) != forms::FileStatus::Ok) {
    if (state.RecordFileNumber) files.Close(*state.RecordFileNumber);
    state.RecordingActive = 0;
    ShowCounterColours(CounterMoment::RecordingStopped);
    forms::GetServices().messageBox->Show(forms::Tr("Messages", kWriteFailedMessage), forms::kMbIconStop);
    return;
  }
  skipped = 0;
  ++state.LineCounters[kLinesStored];
  form1().Label6.SetCaption(CounterCaption(state.LineCounters[kLinesStored]));
}

}  // namespace monitor

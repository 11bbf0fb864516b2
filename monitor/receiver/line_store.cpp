/*
 * Writes received lines to the record file and shows the running count on form1. StoreReceivedLine
 * works on the shared RunState: it counts skipped lines up to the interval, then prints one line
 * and starts the count again. Captions go through CounterCaption, which shortens large numbers.
 */
#include "monitor/receiver/line_store.h"

#include "monitor/reception_gate/counter_display.h"
#include "monitor/run_state/run_state.h"
#include "monitor/state/number_text.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

constexpr std::string_view kWriteFailedMessage = forms::TrNoop("Messages", "記録ﾌｧｲﾙに書き込めません。記録を終了します。");

}  // namespace

std::string CounterCaption(std::int64_t value) {
  constexpr std::int64_t kMostShown = 999999;
  constexpr std::string_view kScales = "kMGTPE";
  std::string text;
  if (value <= kMostShown) {
    AppendSignedNumber(text, value);
    return text;
  }
  // Five digits and the scale's letter: as wide as six digits.
  std::size_t scale = 0;
  value /= 1000;
  // 1234567 shows as 1234k; 99999999 is still 99999k, and 100000000 is divided once more to 100M.
  // The largest 64-bit value stops at P, so scale stays inside kScales.
  while (value > kMostShown / 10) {
    value /= 1000;
    ++scale;
  }
  AppendSignedNumber(text, value);
  text += kScales[scale];
  return text;
}

void ShowCounter(forms::Label& label, std::int64_t value) {
  const std::string shown = CounterCaption(value);
  std::string whole;
  AppendSignedNumber(whole, value);
  // The full number goes along only when the caption was shortened.
  label.SetCaption(shown, shown == whole ? std::string() : whole.substr(1));
}

void StoreReceivedLine(std::string_view line) {
  MonitorState& state = RunState();
  if (state.RecordingActive != 1) return;
  // With an interval of 2, two lines are skipped and the third is stored.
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
    // Cleared before the box is shown, so a call made while it is open returns at once.
    state.RecordingActive = 0;
    ShowCounterColours(CounterMoment::RecordingStopped);
    forms::GetServices().messageBox->Show(forms::Tr("Messages", kWriteFailedMessage), forms::kMbIconStop);
    return;
  }
  skipped = 0;
  ++state.LineCounters[kLinesStored];
  ShowCounter(form1().Label6, state.LineCounters[kLinesStored]);
}

}  // namespace monitor

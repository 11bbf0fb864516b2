// Playback: the lines of a record file fed through the line handlers at the
// pace of Timer1, with live reception stopped.
#include <algorithm>
#include <string>

#include "monitor/reception_gate/counter_display.h"
#include "monitor/reception_gate/reception_gate.h"
#include "monitor/line_handlers/line_handlers.h"
#include "monitor/run_state/serial_requests.h"
#include "monitor/run_state/run_state.h"
#include "monitor/recording/playback_decisions.h"
#include "monitor/recording/recording_part.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

// The end of the file, or a file that cannot be read on: the message, then
// live reception resumes.
void EndPlayback(std::string_view message, int flags) {
  Form1& main = form1();
  MonitorState& state = RunState();
  forms::GetServices().messageBox->Show(message, flags);
  if (state.RecordFileNumber) forms::GetServices().files->Close(*state.RecordFileNumber);
  state.RecordFileNumber.reset();
  state.PlaybackActive = 0;
  main.Timer1.SetEnabled(false);
  ResumeReception(Leaving::Playback);
}

}  // namespace

// Recording stops at once; its file stays open until the next file is
// opened, fileclose, or the end of the program.
void RecordingPart::loadfile_Click() {
  MonitorState& state = RunState();
  state.RecordingActive = 0;
  state.PlaybackActive = 1;
  form7().Show();
}

void RecordingPart::Timer1_Timer() {
  Form1& main = form1();
  main.Rs232c1.Method(REQ_CLOSE);
  ShowCounterColours(CounterMoment::ReceptionStopped);

  MonitorState& state = RunState();
  forms::FileTable& files = *forms::GetServices().files;
  forms::Clock& clock = *forms::GetServices().clock;
  std::string played;
  const int reads = LinesPerTick(RunSettings().SkipInterval);
  std::size_t bytesLeft = kTickReadBytes;
  const double startedAt = clock.SecondsSinceMidnight();
  for (int i = 0; i < reads;) {
    std::size_t slice = std::min(bytesLeft, kTickReadSliceBytes);
    const std::size_t granted = slice;
    const forms::FileStatus read = state.RecordFileNumber
                                       ? files.LineInputWithin(*state.RecordFileNumber, played, slice)
                                       : forms::FileStatus::EndOfFile;
    bytesLeft -= granted - slice;
    if (read == forms::FileStatus::Pending) {
      // A long line: the next tick reads on where this one stopped.
      if (TickReadingSpent(bytesLeft, startedAt, clock.SecondsSinceMidnight())) return;
      continue;
    }
    if (read == forms::FileStatus::EndOfFile) {
      EndPlayback(forms::Tr("Messages", kPlaybackEndedText), kPlaybackEndedFlags);
      return;
    }
    if (read != forms::FileStatus::Ok) {
      EndPlayback(forms::Tr("Messages", kReadFailedText), kReadFailedFlags);
      return;
    }
    ++i;
  }

  DispatchLine(ParsePlayedLine(played), LineSource::Played);
}

}  // namespace monitor

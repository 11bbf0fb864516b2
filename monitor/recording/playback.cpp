// Playback: the lines of a record file fed through the line handlers at the
// pace of Timer1, with live reception stopped.
#include <algorithm>
#include <string>

#include "monitor/shared/reception_gate.h"
#include "monitor/shared/line_handlers.h"
#include "monitor/shared/serial_requests.h"
#include "monitor/shared/run_state.h"
#include "monitor/recording/playback_decisions.h"
#include "monitor/recording/recording_part.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {
namespace {

// The end of the file, or a file that cannot be read on: the message, then
// live reception resumes.
void EndPlayback(std::string_view message, int flags) {
  Form1& main = form1();
  MonitorState& state = runState();
  forms::services().messageBox->show(message, flags);
  if (state.RecordFileNumber) forms::services().files->close(*state.RecordFileNumber);
  state.RecordFileNumber.reset();
  state.PlaybackActive = 0;
  main.Timer1.setEnabled(false);
  ResumeReception(Leaving::Playback);
}

}  // namespace

// Recording stops at once; its file stays open until the next file is
// opened, fileclose, or the end of the program.
void RecordingPart::loadfile_Click() {
  MonitorState& state = runState();
  state.RecordingActive = 0;
  state.PlaybackActive = 1;
  form7().show();
}

void RecordingPart::Timer1_Timer() {
  Form1& main = form1();
  main.Rs232c1.method(REQ_CLOSE);
  ShowCounterColours(CounterMoment::ReceptionStopped);

  MonitorState& state = runState();
  forms::FileTable& files = *forms::services().files;
  forms::Clock& clock = *forms::services().clock;
  std::string played;
  const int reads = LinesPerTick(settings().SkipInterval);
  std::size_t bytesLeft = kTickReadBytes;
  const double startedAt = clock.secondsSinceMidnight();
  for (int i = 0; i < reads;) {
    std::size_t slice = std::min(bytesLeft, kTickReadSliceBytes);
    const std::size_t granted = slice;
    const forms::FileStatus read = state.RecordFileNumber
                                       ? files.lineInputWithin(*state.RecordFileNumber, played, slice)
                                       : forms::FileStatus::EndOfFile;
    bytesLeft -= granted - slice;
    if (read == forms::FileStatus::Pending) {
      // A long line: the next tick reads on where this one stopped.
      if (TickReadingSpent(bytesLeft, startedAt, clock.secondsSinceMidnight())) return;
      continue;
    }
    if (read == forms::FileStatus::EndOfFile) {
      EndPlayback(kPlaybackEndedText, kPlaybackEndedFlags);
      return;
    }
    if (read != forms::FileStatus::Ok) {
      EndPlayback(kReadFailedText, kReadFailedFlags);
      return;
    }
    ++i;
  }

  switch (ClassifyPlayedLine(played)) {
    case PlayedLineKind::Ips:
      // Enabled before the handler, whether or not the record holds a fix.
      main.FollowReceiverKind(false);
      IpsLineHandler(played);
      break;
    case PlayedLineKind::Rmc:
      main.FollowReceiverKind(true);
      RmcLineHandler(played);
      break;
    case PlayedLineKind::Empty:
    case PlayedLineKind::Other:
      break;
  }
}

}  // namespace monitor

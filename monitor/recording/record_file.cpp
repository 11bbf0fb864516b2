// The record file: opening it, and the File menu's record-file items.
#include "monitor/recording/record_file.h"

#include <string>

#include "monitor/shared/run_state.h"
#include "monitor/recording/file_window_decisions.h"
#include "monitor/recording/playback_decisions.h"
#include "monitor/recording/recording_part.h"
#include "monitor/shared/reception_gate.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {

void OpenRecordFile(const std::optional<forms::FileIdentity>& found) {
  Form1& main = form1();
  MonitorState& state = runState();
  forms::FileTable& files = *forms::services().files;
  // The timer goes off before the files close, so that no tick looks for a file that has gone.
  // Below, only a successful open for playback turns it on again: after a recording starts or an
  // open fails, it stays off.
  main.Timer1.setEnabled(false);
  files.closeAll();
  state.RecordFileNumber.reset();

  const bool playback = ModeFor(state.PlaybackActive, state.RecordingActive) == FileWindowMode::Playback;
  const int number = files.freeFile();
  const forms::FileStatus opened =
      files.openFound(state.RecordFilePath, playback ? forms::FileMode::Input : forms::FileMode::Append, number, found);
  if (opened == forms::FileStatus::Ok) {
    // The number is stored only once the open has succeeded; after a failure RecordFileNumber
    // stays empty from the reset above.
    state.RecordFileNumber = number;
    if (playback) {
      main.Timer1.setInterval(PlaybackIntervalMs(settings().PlaybackSpeed));
      main.Timer1.setEnabled(true);
    } else {
      // Only the stored count restarts here; the skipped count goes on from where it stood.
      state.LineCounters[kLinesStored] = 0;
    }
  } else {
    // The window is hidden already; the old file is closed either way.
    if (!playback) {
      state.RecordingActive = 0;
      ShowCounterColours(CounterMoment::RecordingStopped);
    }
    forms::services().messageBox->show(OpenFailedMessage(state.RecordFilePath, opened), kOpenFailedFlags);
  }
  form7().unload();
}

void RecordingPart::newfile_Click() { form7().show(); }

void RecordingPart::fileclose_Click() {
  Form1& main = form1();
  MonitorState& state = runState();
  // This test has to come before RecordingActive is cleared below: while a recording is on, Timer1
  // and PlaybackActive are left as they are, and only the file and the recording state end.
  if (state.RecordingActive == 0) {
    main.Timer1.setEnabled(false);
    state.PlaybackActive = 0;
  }
  forms::services().files->closeAll();
  state.RecordFileNumber.reset();
  state.RecordingActive = 0;
  ShowCounterColours(CounterMoment::RecordingStopped);
}

}  // namespace monitor

// The record file: opening it, and the File menu's record-file items.
#include "monitor/recording/record_file.h"

#include <string>

#include "monitor/run_state/run_state.h"
#include "monitor/recording/file_window_decisions.h"
#include "monitor/recording/playback_decisions.h"
#include "monitor/recording/recording_part.h"
#include "monitor/reception_gate/counter_display.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {

void OpenRecordFile(const std::optional<forms::FileIdentity>& found) {
  Form1& main = form1();
  MonitorState& state = RunState();
  forms::FileTable& files = *forms::GetServices().files;
  // The timer stops before the files close, so no tick reads while they are exchanged; it starts
  // again only after a successful open for playback.
  main.Timer1.SetEnabled(false);
  files.CloseAll();
  state.RecordFileNumber.reset();

  // The flags decide the mode, so callers set them, and RecordFilePath, before the call.
  const bool playback = ModeFor(state.PlaybackActive, state.RecordingActive) == FileWindowMode::Playback;
  const int number = files.FreeFile();
  const forms::FileStatus opened =
      files.OpenFound(state.RecordFilePath, playback ? forms::FileMode::Input : forms::FileMode::Append, number, found);
  if (opened == forms::FileStatus::Ok) {
    // Kept only after a successful open, so a set number stands for an open file; Timer1_Timer
    // takes an empty one as the end of the file.
    state.RecordFileNumber = number;
    if (playback) {
      // At PlaybackSpeed 3 this is 333 ms.
      main.Timer1.SetInterval(PlaybackIntervalMs(RunSettings().PlaybackSpeed));
      main.Timer1.SetEnabled(true);
    } else {
      state.LineCounters[kLinesStored] = 0;
    }
  } else {
    // The window is hidden already; the old file is closed either way.
    if (!playback) {
      state.RecordingActive = 0;
      ShowCounterColours(CounterMoment::RecordingStopped);
    }
    forms::GetServices().messageBox->Show(OpenFailedMessage(state.RecordFilePath, opened), kOpenFailedFlags);
  }
  // Reached after success and failure alike.
  form7().Unload();
}

void RecordingPart::newfile_Click() { form7().Show(); }

void RecordingPart::fileclose_Click() {
  Form1& main = form1();
  MonitorState& state = RunState();
  // Tested before RecordingActive is cleared below; afterwards a recording could not be told from
  // a playback.
  if (state.RecordingActive == 0) {
    main.Timer1.SetEnabled(false);
    state.PlaybackActive = 0;
  }
  forms::GetServices().files->CloseAll();
  state.RecordFileNumber.reset();
  state.RecordingActive = 0;
  ShowCounterColours(CounterMoment::RecordingStopped);
}

}  // namespace monitor

// Form1's start and end: the title picture and the start-up wait, the
// tables, the second-copy refusal and the first opening of the port; the
// shut-down from the menu and from the close box.
#include "monitor/receiver/port_errors.h"
#include "monitor/reception_gate/counter_display.h"
#include "monitor/reception_gate/port_opening.h"
#include "monitor/receiver/reception_part.h"
#include "monitor/run_state/serial_requests.h"
#include "monitor/run_state/run_state.h"
#include "monitor/receiver/clock_wait.h"
#include "monitor/tables/lookup_tables.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

// Record and playback share the one file number.
void CloseRecordFile() {
  MonitorState& state = RunState();
  if (state.RecordFileNumber) forms::GetServices().files->Close(*state.RecordFileNumber);
}

void UnloadAllAndEnd() {
  form1().Unload();
  form2().Unload();
  form3().Unload();
  form4().Unload();
  form5().Unload();
  form6().Unload();
  form7().Unload();
  forms::EndProgram();
}

}  // namespace

void ReceptionPart::Form_Load() {
  // The picture is drawn before the wait, during which no window message runs.
  Form4& picture = form4();
  picture.Show();
  picture.Refresh();
  WaitOnClock(*forms::GetServices().clock, kStartupWaitSeconds);
  picture.Hide();
  picture.Unload();

  InitTables(RunSettings(), RunState());
  if (onTablesInitialised) onTablesInitialised();
  if (forms::GetServices().secondCopy->AnotherCopyRuns()) {
    forms::GetServices().messageBox->Show(forms::Tr("Messages", kSecondCopyMessage), kSecondCopyFlags);
    forms::EndProgram(kSecondCopyExitCode);
    return;
  }
  forms::DoEvents();
  OpenPort();
  ShowCounterColours(CounterMoment::Counting);
  if (onStarted) onStarted();
}

// Only the user's closing of the window ends the program here; unloading
// Form1 from the shut-down below comes back with another mode and passes.
void ReceptionPart::Form_QueryUnload(int&, int UnloadMode) {
  if (UnloadMode != forms::kUnloadByUser) return;
  form1().Rs232c1.Method(REQ_CLOSE);
  MonitorState& state = RunState();
  if (state.RecordingActive == 1) CloseRecordFile();
  if (state.PlaybackActive == 1) {
    CloseRecordFile();
    state.PlaybackActive = 0;
  }
  UnloadAllAndEnd();
}

void ReceptionPart::endope_Click() {
  MonitorState& state = RunState();
  if (state.RecordingActive == 1) CloseRecordFile();
  if (state.PlaybackActive == 1) {
    CloseRecordFile();
    state.PlaybackActive = 0;
  }
  form1().Rs232c1.Method(REQ_CLOSE);
  UnloadAllAndEnd();
}

}  // namespace monitor

// Form1's start and end: the title picture and the start-up wait, the
// tables, the second-copy refusal and the first opening of the port; the
// shut-down from the menu and from the close box.
#include "monitor/receiver/port_errors.h"
#include "monitor/shared/reception_gate.h"
#include "monitor/receiver/reception_part.h"
#include "monitor/shared/serial_requests.h"
#include "monitor/shared/run_state.h"
#include "monitor/receiver/clock_wait.h"
#include "monitor/tables/lookup_tables.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {
namespace {

// Record and playback share the one file number.
void CloseRecordFile() {
  MonitorState& state = runState();
  if (state.RecordFileNumber) forms::services().files->close(*state.RecordFileNumber);
}

void UnloadAllAndEnd() {
  form1().unload();
  form2().unload();
  form3().unload();
  form4().unload();
  form5().unload();
  form6().unload();
  form7().unload();
  forms::endProgram();
}

}  // namespace

void ReceptionPart::Form_Load() {
  // The picture is drawn before the wait, during which no window message runs.
  Form4& picture = form4();
  picture.show();
  picture.refresh();
  WaitOnClock(*forms::services().clock, kStartupWaitSeconds);
  picture.hide();
  picture.unload();

  InitTables(settings(), runState());
  if (onTablesInitialised) onTablesInitialised();
  if (forms::services().secondCopy->anotherCopyRuns()) {
    forms::services().messageBox->show(kSecondCopyMessage, kSecondCopyFlags);
    forms::endProgram();
    return;
  }
  forms::doEvents();
  OpenPort();
  ShowCounterColours(CounterMoment::Counting);
}

// Only the user's closing of the window ends the program here; unloading
// Form1 from the shut-down below comes back with another mode and passes.
void ReceptionPart::Form_QueryUnload(int&, int UnloadMode) {
  if (UnloadMode != forms::kUnloadByUser) return;
  form1().Rs232c1.method(REQ_CLOSE);
  MonitorState& state = runState();
  if (state.RecordingActive == 1) CloseRecordFile();
  if (state.PlaybackActive == 1) {
    CloseRecordFile();
    state.PlaybackActive = 0;
  }
  UnloadAllAndEnd();
}

void ReceptionPart::endope_Click() {
  MonitorState& state = runState();
  if (state.RecordingActive == 1) CloseRecordFile();
  if (state.PlaybackActive == 1) {
    CloseRecordFile();
    state.PlaybackActive = 0;
  }
  form1().Rs232c1.method(REQ_CLOSE);
  UnloadAllAndEnd();
}

}  // namespace monitor

// Form1's serial events: one line taken from every delivered block, the
// port's errors, and the receiver command.
#include <string>

#include "monitor/receiver/clock_wait.h"
#include "monitor/receiver/line_cut.h"
#include "monitor/shared/line_handlers.h"
#include "monitor/receiver/line_store.h"
#include "monitor/receiver/port_errors.h"
#include "monitor/receiver/receiver_command.h"
#include "monitor/receiver/reception_part.h"
#include "monitor/shared/serial_requests.h"
#include "monitor/shared/run_state.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {
namespace {

constexpr forms::Color kRunning = forms::rgb(255, 255, 0);  // yellow

// A block whose first line is none of ours was cut from the middle of the
// receiver's output. Reopening at once would cut the next one at the same
// place: a line that delivers in bursts (a pseudo-terminal, a USB adapter)
// loses nothing while the port is closed for a moment, and the monitor would
// never see a whole record again. Kept closed this much longer, with window
// messages running, the reopening moves into the pause between two records
// within a few of them (about 48 bytes a time at 9600 bit/s).
constexpr double kOutOfStepSeconds = 0.05;

}  // namespace

// The port is closed while the line is handled, so no further block can
// arrive meanwhile; what the receiver sends then is lost.
void ReceptionPart::Rs232c1_Receive(std::string& RxString) {
  Form1& main = form1();
  main.Rs232c1.method(REQ_CLOSE);
  const std::string received(FirstLine(RxString));
  const LineKind kind = RecogniseLine(received);
  switch (kind) {
    case LineKind::Ips:
      if (IpsLineHandler(received) != 0) main.FollowReceiverKind(false);
      break;
    case LineKind::Rmc:
      // The IPS-3000 windows go before the handler writes them again, so
      // they come back from their design, hidden.
      main.FollowReceiverKind(true);
      RmcLineHandler(received);
      break;
    case LineKind::Other:
      break;
  }
  StoreReceivedLine(received);
  MonitorState& state = runState();
  ++state.LineCounters[kLinesReceived];
  main.Label3.setCaption(CounterCaption(state.LineCounters[kLinesReceived]));
  forms::doEvents();
  if (kind == LineKind::Other) WaitOnClock(*forms::services().clock, kOutOfStepSeconds, forms::doEvents);
  // The messages may have been the user's exit: the port stays closed, and
  // touching Form1 again would load it anew.
  if (!main.loaded()) return;
  main.Rs232c1.method(REQ_OPEN);
  if (runState().RecordingActive == 1) {
    main.Label3.setBackColor(kRunning);
    main.Label6.setBackColor(kRunning);
  }
  main.Label3.setBackColor(kRunning);
}

// The control's own ErrorCode is read, not the argument.
void ReceptionPart::Rs232c1_Error(std::int16_t&) {
  forms::CustomControl& port = form1().Rs232c1;
  const PortErrorResponse response = RespondToPortError(port.property("ErrorCode"));
  forms::services().messageBox->show(response.message, kPortErrorFlags);
  for (std::string_view request : response.requests) port.method(request);
}

// Without a command pending nothing is sent: the control would otherwise
// write its whole work area, 1024 NUL bytes, to the receiver.
void ReceptionPart::Rs232c1_Transmit(std::string& TxString) {
  TxString = settings().InitPending == 1 ? InitialisationCommand() : std::string();
  settings().InitPending = 0;
}

}  // namespace monitor

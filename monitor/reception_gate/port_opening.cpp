#include "monitor/reception_gate/port_opening.h"

#include "monitor/run_state/run_state.h"
#include "monitor/run_state/serial_requests.h"
#include "monitor/state/receiver_kind.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {

void OpenPort() {
  Form1& main = form1();
  forms::CustomControl& port = main.Rs232c1;
  port.Method(REQ_OPEN);
  PortRun& run = RunPort();
  ++run.openings;
  run.openedAt = forms::GetServices().clock->SecondsSinceMidnight();
  port.Method(REQ_RX_QUIET);  // a refused opening leaves no port: the control then does nothing
  // The speed is hunted from the opening on, also while the line is silent.
  main.tmrSpeedHunt.SetEnabled(NmeaReceiverSelected(RunSettings().SelectedSpeed));
}

unsigned PortOpenings() { return RunPort().openings; }

double PortOpenedAt() { return RunPort().openedAt; }

}  // namespace monitor

#pragma once
// Opening the port for reception, and counting the openings in the run's
// port record (RunPort(), run_state.h).

namespace monitor {

// Opens the port for reception: every line is delivered as soon as the
// line goes quiet after it, not only when RxEvtSize bytes are waiting.
void OpenPort();

// Grows by one at every OpenPort, so that reception knows the bytes after
// it begin a new stream.
unsigned PortOpenings();
// When the port was last opened, on the run time's seconds-since-midnight
// clock: a hunt counts its time from there, not from the first event.
double PortOpenedAt();

}  // namespace monitor

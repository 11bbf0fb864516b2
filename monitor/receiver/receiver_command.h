#pragma once
// The one command the monitor sends: the IPS-3000 initialisation, which
// switches the receiver's positions to degrees, minutes and seconds.

#include <string>

namespace monitor {

// "@DMS", then LF, then CR: the receiver's line end is LF first.
std::string InitialisationCommand();

}  // namespace monitor

#pragma once
// The link a COM port stands for, as the user made it: the port's error
// messages name a gpsd server and its device from it.

#include <string>

namespace monitor {

// The target of the link com<n> (n = portName + 1) in the port links'
// folder, unchanged; empty when there is no such link. Only read, never
// followed: the driver decides what the port opens.
std::string PortLinkTarget(int portName);

}  // namespace monitor

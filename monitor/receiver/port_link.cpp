/*
 * Turns a zero-based port number into its link's target: 0 reads com1, 8 reads com9, others give
 * nothing.
 */
#include "monitor/receiver/port_link.h"

#include "platform/comm/device_choice.h"

namespace monitor {

std::string PortLinkTarget(int portName) {
  if (portName < 0 || portName > 8) return "";
  const std::string folder = comm::ThisUsersDeviceLinkFolder();
  if (folder.empty()) return "";
  return comm::ReadDeviceLink(folder, portName + 1);
}

}  // namespace monitor

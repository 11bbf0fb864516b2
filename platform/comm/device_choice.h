#pragma once
// The serial devices a port can be pointed at, and the writing of a port's
// link to one of them.

#include <functional>
#include <string>
#include <vector>

namespace comm {

struct DeviceEntry {
  std::string target;  // what the link points at: a device path or a gpsd link
  std::string shown;   // what the list shows
  friend bool operator==(const DeviceEntry&, const DeviceEntry&) = default;
};

// Whether the serial driver knows a real port behind a device (TIOCGSERIAL
// answers with a type other than "unknown"). Tests answer for a fake tree.
using SerialPortProbe = std::function<bool(const std::string& devicePath)>;
bool AnswersAsSerialPort(const std::string& devicePath);

// The devices under `root` (normally "/"): the names in dev/serial/by-id
// first, by their friendly name, then dev/ttyUSB*, ttyACM* and the ttyS*
// the probe accepts (known from dev and sys/class/tty) that no by-id name
// already stands for, each kind in name order; last the local gpsd.
std::vector<DeviceEntry> ScanSerialDevices(const std::string& root, const SerialPortProbe& isSerialPort);

// "usb-Maker_GPS_Receiver-if00" -> "Maker GPS Receiver".
std::string FriendlyDeviceName(const std::string& byIdName);

// Points `comN` in `linkFolder` at `target`, replacing what link was there:
// the folder is made (0700) when missing, the new link is made under a
// temporary name in the folder and renamed over, so the old link is never
// followed and never half-written. Refused when the folder or one above it
// could be changed by another user, or when `comN` is not a link. Returns ""
// or the reason.
std::string WriteDeviceLink(const std::string& linkFolder, int number, const std::string& target);

// The port links' folder as the driver finds it: XDG_CONFIG_HOME, else
// ~/.config; with a capability the environment is not trusted and the
// account's home counts. "" when none is known.
std::string ThisUsersDeviceLinkFolder();

// The target of `comN` in `linkFolder` as it stands, "" when none.
std::string ReadDeviceLink(const std::string& linkFolder, int number);

}  // namespace comm

#pragma once
// The request texts that drive the port, the line configuration of the open
// request, and the close and status refresh routines shared with the events.

#include <optional>
#include <string>
#include <string_view>

#include "platform/abi/abi_types.h"
#include "platform/comm/comm.h"
#include "serial/instance.h"

namespace rs232c {

enum class Request {
  Open,
  Close,
  BreakOn,
  BreakOff,
  ErrClear,
  RxClear,
  TxClear,
  ErrEvent,
  RxEvent,
  TxEvent,
  RxQuiet,
  RxHold,
  RxResume
};

// The request that `text` names as a whole, byte for byte; nullopt for none.
std::optional<Request> RecogniseRequest(std::string_view text);

void RunRequest(Request request, control_abi::ControlHandle control, control_abi::WindowHandle window);

// "COM1" for PortName 0, and so on.
std::string PortDeviceName(Int16 portName);

// Writes the line properties of `settings` into the device's control block;
// fields the properties do not decide keep what the device reported.
void ApplyLineSettings(const Rs232cInstance& settings, CommDeviceControl& dcb);

void ClosePort(control_abi::ControlHandle control, control_abi::WindowHandle window);
void RefreshStatus(control_abi::ControlHandle control, control_abi::WindowHandle window);
// Stops notifications and closes the port without a refresh or an event: the
// instance's window is going away.
void ReleasePort(control_abi::ControlHandle control);

}  // namespace rs232c

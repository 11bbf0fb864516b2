#pragma once
// The control's three events and the comm notification that causes most of them.

#include "platform/abi/abi_types.h"

namespace rs232c {

inline constexpr int kReceiveBufferSize = 1024;
inline constexpr int kTransmitAreaSize = 1024;

// One read of at most kReceiveBufferSize bytes; Receive when any came; refresh.
void ReadAndRaiseReceive(control_abi::ControlHandle control, control_abi::WindowHandle window);
// Transmit, then the bytes the handler assigned are written; refresh.
void RaiseTransmit(control_abi::ControlHandle control, control_abi::WindowHandle window);
// Error with the ErrorCode field itself as the argument.
void RaiseError(control_abi::ControlHandle control);

void HandleCommNotify(control_abi::ControlHandle control, control_abi::WindowHandle window, control_abi::LParam lParam);

}  // namespace rs232c

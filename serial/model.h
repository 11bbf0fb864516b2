#pragma once
// What the control declares to the host: the model record with its property
// and event lists.

#include "platform/abi/control_abi.h"

namespace rs232c {

// Event numbers as raised through the host.
inline constexpr control_abi::UInt16 kEventReceive = 0;
inline constexpr control_abi::UInt16 kEventTransmit = 1;
inline constexpr control_abi::UInt16 kEventError = 2;

inline constexpr control_abi::UInt16 kPaletteBitmap = 8000;

const control_abi::ControlModel& GetControlModel();

}  // namespace rs232c

#pragma once
// The binary shapes shared by the form run time, the comm driver and the
// serial control library. The control model was laid out for a 16-bit host;
// here references and handles are pointer-sized, while the instance record's
// fields and wParam keep their 16-bit widths. Every such type is declared
// once, here.

#include <cstdint>

namespace control_abi {

using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;

using WParam = std::uint16_t;  // stays 16-bit
using LParam = std::intptr_t;  // pointer-sized on this platform
using LResult = std::int32_t;  // a control procedure's 32-bit result

using ControlHandle = std::uintptr_t;        // the host's handle of one control instance
using TextHandle = std::uintptr_t;           // a NUL-ended text handed to a method
using CountedStringHandle = std::uintptr_t;  // a host-owned byte string, NULs kept

struct Window;                 // see below
using WindowHandle = Window*;  // 0 (nullptr) means "no window"

// Messages that cross the layers.
inline constexpr UInt16 kMsgCommNotify = 0x0044;  // posted by the comm driver
inline constexpr UInt16 kMsgNcCreate = 0x0081;    // a control's window is created
inline constexpr UInt16 kMsgMethod = 0x1011;      // the host's item-adding method

// Low word of a comm notification's lParam.
inline constexpr UInt16 kCommNotifyReceive = 0x0001;
inline constexpr UInt16 kCommNotifyTransmit = 0x0002;
inline constexpr UInt16 kCommNotifyEvent = 0x0004;

// A window as the lower layers see it: something that messages can be posted
// to. `post` may be called from any thread; the owner delivers the message
// later on the program's one GUI thread. The comm driver posts through it.
struct Window {
  void (*post)(Window* self, UInt16 message, WParam wParam, LParam lParam);
};

static_assert(sizeof(WParam) == 2 && sizeof(LParam) == sizeof(void*) && sizeof(ControlHandle) == sizeof(void*));

}  // namespace control_abi

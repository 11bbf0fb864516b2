#pragma once
// The palette pictures, embedded from serial/palette/ at build time.

#include <cstdint>
#include <span>

#include "platform/abi/abi_types.h"

namespace rs232c {

// The bytes of the .bmp file of palette picture `number`; empty for none.
std::span<const std::uint8_t> PaletteBitmap(control_abi::UInt16 number);

}  // namespace rs232c

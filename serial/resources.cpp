// The resource lookup: the palette pictures by number.

#include "serial/exports.h"
#include "serial/palette_bitmaps.h"

extern "C" const void* LibResource(control_abi::UInt16 number, control_abi::UInt32* size) {
  const auto bytes = rs232c::PaletteBitmap(number);
  if (size != nullptr) *size = static_cast<control_abi::UInt32>(bytes.size());
  return bytes.empty() ? nullptr : bytes.data();
}

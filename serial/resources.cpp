// The resource lookup: the palette pictures by number.

#include "serial/exports.h"
#include "serial/palette_bitmaps.h"

extern "C" const void* LibResource(abi::UInt16 number, abi::UInt32* size) {
  const auto bytes = rs232c::paletteBitmap(number);
  if (size != nullptr) *size = static_cast<abi::UInt32>(bytes.size());
  return bytes.empty() ? nullptr : bytes.data();
}

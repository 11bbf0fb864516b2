#include "tools/sim/uart_view.h"

#include <cmath>
#include <cstdint>

namespace sim {
namespace {

constexpr int kBitsPerByte = 10;

// The line level during the sender's bit `bit` (counted from the first start bit).
bool High(std::string_view bytes, std::int64_t bit) {
  const std::int64_t byte = bit / kBitsPerByte;
  if (bit < 0 || byte >= static_cast<std::int64_t>(bytes.size())) return true;
  const int at = static_cast<int>(bit % kBitsPerByte);
  if (at == 0) return false;
  if (at == kBitsPerByte - 1) return true;
  return ((static_cast<unsigned char>(bytes[static_cast<std::size_t>(byte)]) >> (at - 1)) & 1) != 0;
}

}  // namespace

std::string SeenAtSpeed(std::string_view bytes, int sentBps, int readBps) {
  if (sentBps == readBps) return std::string(bytes);
  const double sentBit = 1.0 / sentBps;
  const double readBit = 1.0 / readBps;
  const std::int64_t lastBit = static_cast<std::int64_t>(bytes.size()) * kBitsPerByte;
  const auto levelAt = [&](double t) { return High(bytes, static_cast<std::int64_t>(std::floor(t / sentBit))); };
  std::string seen;
  double t = 0;
  while (true) {
    // The reader waits for the line to be low: now, or at the sender's next low bit.
    std::int64_t bit = static_cast<std::int64_t>(std::floor(t / sentBit));
    if (High(bytes, bit)) {
      do ++bit;
      while (bit < lastBit && High(bytes, bit));
      if (bit >= lastBit) break;
      t = static_cast<double>(bit) * sentBit;
    }
    unsigned value = 0;
    for (int k = 0; k < 8; ++k) {
      if (levelAt(t + (k + 1.5) * readBit)) value |= 1u << k;
    }
    seen += static_cast<char>(value);
    // Looks for the next start after the middle of the stop bit.
    t += 9.5 * readBit;
  }
  return seen;
}

}  // namespace sim

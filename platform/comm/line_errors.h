#pragma once
// Line errors as the system reports them: in the byte stream (the kernel's
// PARMRK marking) and in the device's error counters (TIOCGICOUNT).

#include <cstddef>
#include <cstdint>

#include "platform/abi/abi_types.h"

namespace comm {

// Undoes the marking of received bytes:
//   FF FF      a received FF
//   FF 00 c    c received with a parity or framing error
//   FF 00 00   a break (or a NUL with a framing error)
// The marked byte itself is kept, as an unmarking line would deliver it, so
// the data are the same with and without marking. A sequence cut between two
// reads continues in the next.
class MarkDecoder {
 public:
  struct Result {
    std::size_t length = 0;    // bytes written to `out`
    unsigned markedBytes = 0;  // FF 00 c with c != 0
    unsigned markedNuls = 0;   // FF 00 00
  };
  // `out` holds at least n bytes.
  Result Decode(const std::uint8_t* in, std::size_t n, std::uint8_t* out);
  void Reset() { state_ = State::Data; }

 private:
  enum class State { Data, Escape, Marked };
  State state_ = State::Data;
};

// Error word bits (CommErrorBits) for marks, on a line with or without parity.
control_abi::UInt16 ErrorBitsFromMarks(const MarkDecoder::Result& marks, bool parityOn);

// The device's cumulative error counters.
struct LineCounters {
  std::uint32_t frame = 0;
  std::uint32_t parity = 0;
  std::uint32_t overrun = 0;        // the receiver's own overrun
  std::uint32_t bufferOverrun = 0;  // the system's buffer overran
  std::uint32_t breaks = 0;
};

// Error word bits for what the counters gained since `before`.
control_abi::UInt16 ErrorBitsFromCounters(const LineCounters& before, const LineCounters& after);

}  // namespace comm

/*
 * Turns signs of line trouble into CommErrorBits from two sources: marks in the byte stream, which
 * MarkDecoder strips and counts for ErrorBitsFromMarks, and changes between two readings of the
 * device's counters.
 */
#include "platform/comm/line_errors.h"

#include "platform/comm/comm.h"

namespace comm {

// FF 00 41 becomes 41 with markedBytes 1, and FF FF becomes FF. state_ carries an unfinished
// escape across calls: if one call ends on FF and the next brings 41, that one byte yields two, so
// out needs room for n + 1.
MarkDecoder::Result MarkDecoder::Decode(const std::uint8_t* in, std::size_t n, std::uint8_t* out) {
  Result r;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t c = in[i];
    switch (state_) {
      case State::Data:
        if (c == 0xFF) {
          state_ = State::Escape;
        } else {
          out[r.length++] = c;
        }
        break;
      case State::Escape:
        if (c == 0x00) {
          state_ = State::Marked;
        } else {
          // FF FF is a doubled FF; anything else cannot come from the kernel,
          // so keep both bytes rather than lose one.
          out[r.length++] = 0xFF;
          if (c != 0xFF) out[r.length++] = c;
          state_ = State::Data;
        }
        break;
      case State::Marked:
        ++(c == 0 ? r.markedNuls : r.markedBytes);
        out[r.length++] = c;
        state_ = State::Data;
        break;
    }
  }
  return r;
}

control_abi::UInt16 ErrorBitsFromMarks(const MarkDecoder::Result& marks, bool parityOn) {
  control_abi::UInt16 bits = 0;
  if (marks.markedBytes > 0) bits |= parityOn ? kCommErrParity : kCommErrFrame;
  if (marks.markedNuls > 0) bits |= kCommErrBreak;
  return bits;
}

control_abi::UInt16 ErrorBitsFromCounters(const LineCounters& before, const LineCounters& after) {
  control_abi::UInt16 bits = 0;
  // A difference in either direction counts, so a counter that wraps round to a smaller value
  // still shows its error.
  if (after.frame != before.frame) bits |= kCommErrFrame;
  if (after.parity != before.parity) bits |= kCommErrParity;
  if (after.overrun != before.overrun || after.bufferOverrun != before.bufferOverrun) bits |= kCommErrOverrun;
  if (after.breaks != before.breaks) bits |= kCommErrBreak;
  return bits;
}

}  // namespace comm

/*
 * Feeds MarkDecoder streams in which FF starts an error mark, and checks the bytes it gives back
 * and its counts of marks. The reads of one row go through one decoder and their results add up,
 * so a mark may start in one read and end in a later one. A second test turns those counts, or the
 * growth between two sets of line counters, into kCommErr bits.
 */
#include "platform/comm/line_errors.h"

#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "platform/comm/comm.h"

namespace comm {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct MarkCase {
  const char* name;
  std::vector<Bytes> reads;  // as the reads cut the stream
  Bytes data;
  unsigned markedBytes;
  unsigned markedNuls;
};

// GoogleTest prints a parameter through this; without it a failure would dump the struct as raw
// bytes.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class MarkDecoderTest : public testing::TestWithParam<MarkCase> {};

TEST_P(MarkDecoderTest, GivesTheBytesAsReceivedAndCountsTheMarks) {
  const MarkCase& c = GetParam();
  // One decoder serves the whole row because it holds an unfinished mark between calls: after
  // {'a', FF} and {00}, the 'Z' of the third read comes out as the byte in error.
  MarkDecoder decoder;
  Bytes data;
  MarkDecoder::Result total;
  for (const Bytes& read : c.reads) {
    // As large as the read, so a row must not make one call give more bytes than it was handed.
    Bytes out(read.size());
    const MarkDecoder::Result r = decoder.Decode(read.data(), read.size(), out.data());
    data.insert(data.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(r.length));
    total.markedBytes += r.markedBytes;
    total.markedNuls += r.markedNuls;
  }
  EXPECT_EQ(data, c.data) << c.name;
  EXPECT_EQ(total.markedBytes, c.markedBytes) << c.name;
  EXPECT_EQ(total.markedNuls, c.markedNuls) << c.name;
}

// Row names contain spaces, which GoogleTest does not take in test names, hence case0, case1 and
// so on by position.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkDecoderTest,
    testing::Values(MarkCase{"plain bytes", {{'$', 'G', 0x00, '\r'}}, {'$', 'G', 0x00, '\r'}, 0, 0},
                    MarkCase{"a doubled FF is one FF", {{'a', 0xFF, 0xFF, 'b'}}, {'a', 0xFF, 'b'}, 0, 0},
                    MarkCase{"a byte in error is kept", {{0xFF, 0x00, 'A', 'B'}}, {'A', 'B'}, 1, 0},
                    MarkCase{"a break gives a NUL", {{'x', 0xFF, 0x00, 0x00}}, {'x', 0x00}, 0, 1},
                    MarkCase{
                        "marks cut between reads", {{'a', 0xFF}, {0x00}, {'Z', 0xFF}, {0xFF}}, {'a', 'Z', 0xFF}, 1, 0},
                    MarkCase{"an FF in error", {{0xFF, 0x00, 0xFF}}, {0xFF}, 1, 0},
                    MarkCase{"an unknown escape loses nothing", {{0xFF, 'q'}}, {0xFF, 'q'}, 0, 0}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

// The flag chooses what a marked byte means, parity when true and frame when false, while a marked
// NUL means a break either way.
TEST(LineErrorBits, FromMarksAndFromCounters) {
  MarkDecoder::Result marked;
  marked.markedBytes = 2;
  EXPECT_EQ(ErrorBitsFromMarks(marked, true), kCommErrParity);
  EXPECT_EQ(ErrorBitsFromMarks(marked, false), kCommErrFrame);
  marked.markedNuls = 1;
  EXPECT_EQ(ErrorBitsFromMarks(marked, false), kCommErrFrame | kCommErrBreak);
  EXPECT_EQ(ErrorBitsFromMarks(MarkDecoder::Result{}, true), 0);

  // Only growth counts, not its size: a first counter going from 10 to 12 gives the same single
  // bit as 10 to 11.
  const LineCounters before{10, 20, 30, 40, 50};
  struct Row {
    LineCounters after;
    control_abi::UInt16 bits;
  };
  const Row rows[] = {
      {{10, 20, 30, 40, 50}, 0},
      {{11, 20, 30, 40, 50}, kCommErrFrame},
      {{10, 21, 30, 40, 50}, kCommErrParity},
      {{10, 20, 31, 40, 50}, kCommErrOverrun},
      {{10, 20, 30, 41, 50}, kCommErrOverrun},
      {{10, 20, 30, 40, 51}, kCommErrBreak},
      {{12, 22, 30, 40, 50}, kCommErrFrame | kCommErrParity},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(ErrorBitsFromCounters(before, rows[i].after), rows[i].bits) << "row " << i;
}

}  // namespace
}  // namespace comm

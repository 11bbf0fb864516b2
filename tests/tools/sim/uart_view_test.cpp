// Bytes read at another speed than they were sent: unchanged at the same
// speed (and within a UART's clock tolerance), garbage without a single good
// sentence otherwise.
#include "tools/sim/uart_view.h"

#include <gtest/gtest.h>

#include "monitor/state/receiver_kind.h"
#include "tools/sim/nmea_sentence.h"

namespace sim {
namespace {

std::string Second() {
  Receiver rx(ReceiverConfig{35.658, 139.74, 802926245, 3, 0, 0, 'A'});
  return nmea::Group(rx.Next());
}

TEST(UartView, SameSpeedAndSmallClockErrorsLeaveTheBytes) {
  const std::string bytes = Second() + std::string("\0\xff\x55\xaa", 4);
  EXPECT_EQ(SeenAtSpeed(bytes, 9600, 9600), bytes);
  // A 1 % faster reader still samples every bit inside it: each byte is
  // framed afresh by its start bit.
  EXPECT_EQ(SeenAtSpeed(bytes, 9600, 9696), bytes);
  EXPECT_EQ(SeenAtSpeed(bytes, 38400, 38016), bytes);
}

TEST(UartView, AnyOtherSpeedGivesNoGoodSentence) {
  const std::string bytes = Second();
  const int speeds[] = {4800, 9600, 19200, 38400, 57600, 115200};
  for (int sent : speeds) {
    for (int read : speeds) {
      if (sent == read) continue;
      const std::string seen = SeenAtSpeed(bytes, sent, read);
      EXPECT_FALSE(seen.empty()) << sent << " read at " << read;
      EXPECT_NE(seen, bytes);
      for (std::size_t at = seen.find('$'); at != std::string::npos; at = seen.find('$', at + 1)) {
        const std::size_t end = seen.find('\n', at);
        EXPECT_FALSE(monitor::HasGoodChecksum(seen.substr(at, end == std::string::npos ? end : end - at + 1)))
            << sent << " read at " << read;
      }
      // A slower reader sees fewer bytes, a faster one more.
      if (read < sent) {
        EXPECT_LT(seen.size(), bytes.size()) << sent << " read at " << read;
      } else {
        EXPECT_GT(seen.size(), bytes.size() / 2) << sent << " read at " << read;
      }
    }
  }
}

}  // namespace
}  // namespace sim

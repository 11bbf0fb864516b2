// The NMEA speed hunt: moves on after a while without a good sentence,
// wraps after the last speed, keeps the first speed that gives one.
#include "monitor/receiver/speed_hunt.h"

#include <gtest/gtest.h>

namespace monitor {
namespace {

constexpr double kP = SpeedHunt::kPatienceSeconds;

TEST(SpeedHuntTest, TriesEverySpeedInTurnUntilAGoodSentence) {
  SpeedHunt hunt(kNmeaSpeeds);
  // The second argument is a baud rate code, not a speed: 2 stands for 4800 bit/s and, further
  // down, 3 for 9600.
  hunt.Restart(100, 2);
  EXPECT_EQ(hunt.Current().bitsPerSecond, 4800);
  EXPECT_FALSE(hunt.Next(100 + kP - 0.01)) << "garbage at the first speed, not yet long enough";
  std::vector<int> tried;
  double now = 100;
  // The list has six speeds, so the sixth step is back at 4800 and the seventh shows that the
  // order goes on from there.
  for (int i = 0; i < 7; ++i) {
    now += kP;
    const std::optional<LineSpeed> next = hunt.Next(now);
    ASSERT_TRUE(next) << i;
    EXPECT_EQ(next->bitsPerSecond, hunt.Current().bitsPerSecond);
    tried.push_back(next->bitsPerSecond);
    EXPECT_FALSE(hunt.Next(now + kP / 2)) << "each speed gets its full time: " << i;
  }
  EXPECT_EQ(tried, (std::vector<int>{9600, 19200, 38400, 57600, 115200, 4800, 9600})) << "wraps after the last";
  EXPECT_EQ(hunt.Current().baudRateCode, 3);
  // The last of six speeds is reached after five changes, so this bounds the patience at 1.76 s: 5
  // * 1.76 + 1.2 = 10.
  EXPECT_LE(5 * kP + 1.2, 10) << "the last speed and a whole sentence there within 10 s";

  hunt.GoodSentence();
  EXPECT_FALSE(hunt.Hunting());
  EXPECT_FALSE(hunt.Next(now + 3600)) << "kept";
  EXPECT_EQ(hunt.Current().bitsPerSecond, 9600);

  hunt.Restart(200, 1);
  EXPECT_TRUE(hunt.Hunting());
  EXPECT_EQ(hunt.Current().bitsPerSecond, 4800) << "a speed it does not hunt: from the first";
  hunt.Restart(300, 5);
  EXPECT_TRUE(hunt.Hunting());
  EXPECT_EQ(hunt.Current().bitsPerSecond, 38400) << "from the speed the port was opened with";
  ASSERT_TRUE(hunt.Next(300 + kP));
  EXPECT_EQ(hunt.Current().bitsPerSecond, 57600);
}

TEST(SpeedHuntTest, CountsTimeAcrossMidnightAndOverAShortList) {
  const LineSpeed two[] = {{4800, 2}, {9600, 3}};
  SpeedHunt hunt(two);
  hunt.Restart(86399.5, 2);
  // From 86399.5 to 0.5 is 1.0 s, and to 1.1 it is 1.6 s, once the 86400 s of a day are added
  // back. The two checks therefore need a patience above 1.0 s and not over 1.6 s.
  EXPECT_FALSE(hunt.Next(0.5)) << "one second, across midnight";
  ASSERT_TRUE(hunt.Next(1.1));
  EXPECT_EQ(hunt.Current().bitsPerSecond, 9600);
  // The patience counts from the change at 1.1, and with two entries the second step already
  // wraps.
  ASSERT_TRUE(hunt.Next(1.1 + kP));
  EXPECT_EQ(hunt.Current().bitsPerSecond, 4800);
}

}  // namespace
}  // namespace monitor

// The NMEA speed hunt: moves on after a while without a good sentence,
// wraps after the last speed, keeps the first speed that gives one.
#include "monitor/receiver/speed_hunt.h"

#include <gtest/gtest.h>

namespace monitor {
namespace {

constexpr double kP = SpeedHunt::kPatienceSeconds;

TEST(SpeedHuntTest, TriesEverySpeedInTurnUntilAGoodSentence) {
  SpeedHunt hunt(kNmeaSpeeds);
  hunt.Restart(100, 2);
  EXPECT_EQ(hunt.Current().bitsPerSecond, 4800);
  EXPECT_FALSE(hunt.Next(100 + kP - 0.01)) << "garbage at the first speed, not yet long enough";
  std::vector<int> tried;
  double now = 100;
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
  EXPECT_LE(5 * kP + 1.2, 10) << "the last speed and a whole sentence there within 10 s";

  hunt.GoodSentence(now);
  EXPECT_FALSE(hunt.Hunting());
  for (double t = now; t < now + 3600; t += 1) {
    ASSERT_FALSE(hunt.Next(t + 0.5)) << "kept while good sentences come: " << t;
    hunt.GoodSentence(t + 1);
  }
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

// A receiver set to another speed while the monitor runs: the kept speed
// brings no good sentence, and after a while the hunt starts again, from the
// next speed, and finds the new one.
TEST(SpeedHuntTest, AKeptSpeedWithoutGoodSentencesIsHuntedAgain) {
  constexpr double kL = SpeedHunt::kLostSeconds;
  SpeedHunt hunt(kNmeaSpeeds);
  hunt.Restart(1000, 5);  // 38400
  hunt.GoodSentence(1000.5);
  EXPECT_FALSE(hunt.Next(1000.5 + kL - 0.01)) << "not yet";
  EXPECT_FALSE(hunt.Hunting());
  const std::optional<LineSpeed> next = hunt.Next(1000.5 + kL);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->bitsPerSecond, 57600);
  EXPECT_TRUE(hunt.Hunting()) << "the settings window shows the hunt";
  EXPECT_FALSE(hunt.Next(1000.5 + kL + kP / 2)) << "the new speed gets its full time";
  ASSERT_TRUE(hunt.Next(1000.5 + kL + kP));
  EXPECT_EQ(hunt.Current().bitsPerSecond, 115200);
  hunt.GoodSentence(1010);
  EXPECT_FALSE(hunt.Hunting());
  EXPECT_FALSE(hunt.Next(1010 + kL - 0.01));
  EXPECT_GE(kL, 3 * kP) << "a kept speed outlasts a hunting step by far: a slow receiver keeps it";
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

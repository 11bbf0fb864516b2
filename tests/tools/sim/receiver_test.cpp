/*
 * Steps a simulated receiver fix by fix and checks the sequence it produces. The first tests pin
 * exact values for validity, clock and time source; the later ones run many fixes from fixed seeds
 * and check ranges and variety instead. Because the seeds are fixed, a change in how the receiver
 * draws its random values can alter what these later tests meet.
 */
#include "tools/sim/receiver.h"

#include <gtest/gtest.h>

#include <set>

namespace sim {
namespace {

TEST(Receiver, FirstFixesAreNotValidThenTheInjectedOnes) {
  struct Row {
    int invalidStart;
    int invalidEvery;
    const char* expected;  // validity of fixes 0.., "-" not valid
  };
  // The interval is counted from the end of the invalid start: with 3 and 4, fixes 0 to 2 are not
  // valid, then every fourth one, 6 and 10. An interval of 0 injects none, and 1 leaves no valid
  // fix.
  const Row rows[] = {
      {3, 0, "---VVVVVVVVV"},
      {0, 0, "VVVVVVVVVVVV"},
      {3, 4, "---VVV-VVV-V"},
      {2, 1, "------------"},
  };
  for (const Row& r : rows) {
    Receiver rx(ReceiverConfig{35, 139, 802926245, 1, r.invalidStart, r.invalidEvery, 'A'});
    std::string got;
    for (int i = 0; i < 12; ++i) got += rx.Next().valid ? 'V' : '-';
    EXPECT_EQ(got, r.expected) << r.invalidStart << "/" << r.invalidEvery;
  }
}

TEST(Receiver, ClockStepsASecondAndTheComputationTimeWaitsForAValidFix) {
  Receiver rx(ReceiverConfig{35, 139, 802926245, 1, 3, 3, 'A'});  // fixes 0, 1, 2 and 5 not valid
  for (int i = 0; i < 8; ++i) {
    const Fix f = rx.Next();
    EXPECT_EQ(f.index, i);
    EXPECT_EQ(f.time.second, 5 + i) << i;
    EXPECT_EQ(f.timeSource, i < 3 ? TimeSource::Manual : TimeSource::Gps) << i;
    // The start second, 5, stands until the first valid fix. Fix 5 is not valid and repeats the
    // time of fix 4, second 9, while its time source remains GPS.
    const int computed = i < 3 ? 5 : i == 5 ? 5 + 4 : 5 + i;
    EXPECT_EQ(f.computedAt.second, computed) << i;
    EXPECT_EQ(f.tcxo == '_', i < 3) << i;
  }
}

TEST(Receiver, ChannelsChangeSatellitesStatesAndPlaces) {
  Receiver rx(ReceiverConfig{35, 139, 802926245, 9, 3, 0, 'A'});
  std::set<int> prnsSeen;
  std::set<ChannelStatus> statusesSeen;
  std::array<int, kChannelCount> firstPrn{};
  std::array<bool, kChannelCount> changed{};
  int elevationChanges = 0;
  int azimuthChanges = 0;
  Fix last;
  for (int i = 0; i < 900; ++i) {
    const Fix f = rx.Next();
    std::set<int> distinct;
    for (std::size_t k = 0; k < f.channels.size(); ++k) {
      const ChannelReport& c = f.channels[k];
      ASSERT_GE(c.prn, 1);
      ASSERT_LE(c.prn, 32);
      ASSERT_GE(c.elevationDeg, -90);
      ASSERT_LE(c.elevationDeg, 90);
      ASSERT_GE(c.azimuthDeg, 0);
      ASSERT_LT(c.azimuthDeg, 360);
      ASSERT_GE(c.snrDbHz, 0);
      ASSERT_LE(c.snrDbHz, 50);
      if (c.status == ChannelStatus::Searching) {
        ASSERT_EQ(c.snrDbHz, 0);
      }
      distinct.insert(c.prn);
      prnsSeen.insert(c.prn);
      statusesSeen.insert(c.status);
      if (i == 0) firstPrn[k] = c.prn;
      if (c.prn != firstPrn[k]) changed[k] = true;
      // Angles are compared only while the channel keeps its satellite; a change of satellite
      // would count as movement otherwise.
      if (i > 0 && c.prn == last.channels[k].prn) {
        elevationChanges += c.elevationDeg != last.channels[k].elevationDeg;
        azimuthChanges += c.azimuthDeg != last.channels[k].azimuthDeg;
      }
    }
    ASSERT_EQ(distinct.size(), f.channels.size()) << "a satellite on two channels at fix " << i;
    // With three invalid fixes at the start, index 3 is the first valid one.
    if (f.index == 3) {
      EXPECT_GE(f.satellitesUsed, 3) << "the first valid fix has satellites in use";
    }
    last = f;
  }
  for (std::size_t k = 0; k < changed.size(); ++k) EXPECT_TRUE(changed[k]) << "channel " << k << " kept its satellite";
  EXPECT_GT(prnsSeen.size(), 14u);
  for (const ChannelStatus s : {ChannelStatus::Searching, ChannelStatus::Synchronising, ChannelStatus::Measurable,
                                ChannelStatus::Blocked, ChannelStatus::InUse}) {
    EXPECT_TRUE(statusesSeen.count(s)) << static_cast<int>(s);
  }
  // Summed over all channels and 899 steps, so on average more than one channel has to move at
  // each step.
  EXPECT_GT(elevationChanges, 900);
  EXPECT_GT(azimuthChanges, 900);
}

TEST(Receiver, UnhealthySatelliteIsReportedSo) {
  // Over some seeds the unhealthy satellite is taken up by a channel.
  bool seen = false;
  // Tries up to 19 seeds of 300 fixes and stops at the first unhealthy report.
  for (std::uint64_t seed = 1; seed < 20 && !seen; ++seed) {
    Receiver rx(ReceiverConfig{35, 139, 0, seed, 3, 0, 'A'});
    for (int i = 0; i < 300 && !seen; ++i) {
      for (const auto& c : rx.Next().channels) seen = seen || c.status == ChannelStatus::Unhealthy;
    }
  }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace sim

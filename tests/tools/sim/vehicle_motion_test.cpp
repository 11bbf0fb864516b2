#include "tools/sim/vehicle_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace sim {
namespace {

double TurnBetween(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360);
  return d > 180 ? 360 - d : d;
}

TEST(Track, MovesLikeACar) {
  struct Start {
    double lat;
    double lon;
  };
  // Tokyo, the south-west quarter, across the date line and the equator, near the pole.
  for (const Start s : {Start{35.658, 139.741}, Start{-33.87, -70.65}, Start{0.00001, 179.99999}, Start{89.85, 10}}) {
    Rng rng(42);
    TrackPoint p = TrackStart(s.lat, s.lon, rng);
    double travelled = 0;
    int stops = 0;
    for (int i = 0; i < 3600; ++i) {
      const TrackPoint q = TrackStep(p, rng);
      const double d = DistanceM(p, q);
      ASSERT_GE(q.speedKmh, 0);
      ASSERT_LE(q.speedKmh, kTrackTopSpeedKmh);
      ASSERT_LE(std::abs(q.speedKmh - p.speedKmh), 2.5 + (q.speedKmh == 0 ? p.speedKmh : 0)) << i;
      ASSERT_GE(q.headingDeg, 0);
      ASSERT_LT(q.headingDeg, 360);
      ASSERT_GT(q.lonDeg, -180);
      ASSERT_LE(q.lonDeg, 180);
      ASSERT_LE(std::abs(q.latDeg), 90);
      ASSERT_LE(std::abs(q.altitudeM - p.altitudeM), 0.6);
      // One second at the mean of the two speeds.
      ASSERT_NEAR(d, (p.speedKmh + q.speedKmh) / 2 / 3.6, 0.01) << "step " << i << " from " << s.lat << "," << s.lon;
      // Away from the pole cap the motion follows the heading.
      if (d > 2 && std::abs(q.latDeg) < 89) {
        ASSERT_LT(TurnBetween(BearingDeg(p, q), p.headingDeg), 25) << i;
      }
      if (q.speedKmh == 0 && p.speedKmh > 0) ++stops;
      travelled += d;
      p = q;
    }
    // A town drive: averages well above walking pace, stops now and then.
    EXPECT_GT(travelled, 3600 * 15 / 3.6);
    EXPECT_GT(stops, 5);
  }
}

TEST(Track, SameSeedSameTrack) {
  const auto run = [](std::uint64_t seed) {
    Rng rng(seed);
    TrackPoint p = TrackStart(35, 139, rng);
    for (int i = 0; i < 500; ++i) p = TrackStep(p, rng);
    return p;
  };
  EXPECT_EQ(run(5).latDeg, run(5).latDeg);
  EXPECT_EQ(run(5).lonDeg, run(5).lonDeg);
  EXPECT_NE(run(5).latDeg, run(6).latDeg);
}

// A standing receiver: every fix within a few sigma of the anchor, not a
// walk away from it; the spread east, north and overall as set, on the
// equator and far north (where a degree of longitude is short).
TEST(Track, StandingFixesScatterAroundTheAnchor) {
  for (const double lat : {0.0, 35.658, 70.0}) {
    SCOPED_TRACE(lat);
    Rng rng(7);
    const TrackPoint anchor = TrackStart(lat, 139.741, rng);
    constexpr int kFixes = 4000;
    double sumEast = 0, sumNorth = 0, sumEast2 = 0, sumNorth2 = 0;
    for (int i = 0; i < kFixes; ++i) {
      const TrackPoint q = StandingFix(anchor, kStandingSigmaM, rng);
      const double d = DistanceM(anchor, q);
      ASSERT_LT(d, 6 * kStandingSigmaM) << i;
      ASSERT_LE(q.speedKmh, 0.5);
      const double bearing = BearingDeg(anchor, q) * std::numbers::pi / 180;
      const double east = d * std::sin(bearing), north = d * std::cos(bearing);
      sumEast += east;
      sumNorth += north;
      sumEast2 += east * east;
      sumNorth2 += north * north;
    }
    EXPECT_NEAR(sumEast / kFixes, 0, 0.15);
    EXPECT_NEAR(sumNorth / kFixes, 0, 0.15);
    EXPECT_NEAR(std::sqrt(sumEast2 / kFixes), kStandingSigmaM, 0.1 * kStandingSigmaM);
    EXPECT_NEAR(std::sqrt(sumNorth2 / kFixes), kStandingSigmaM, 0.1 * kStandingSigmaM);
  }
}

}  // namespace
}  // namespace sim

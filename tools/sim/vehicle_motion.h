#pragma once
// The simulated receiver's motion: a town drive of one step per second,
// speeding up, slowing down, stopping now and then and turning gently; or
// standing still with a fix's usual scatter.

#include "tools/sim/rng.h"

namespace sim {

struct TrackPoint {
  double latDeg = 0;  // north positive
  double lonDeg = 0;  // east positive, in (-180, 180]
  double altitudeM = 0;
  double speedKmh = 0;
  double headingDeg = 0;  // course over ground, [0, 360), 0 = north
};

inline constexpr double kTrackTopSpeedKmh = 60;

TrackPoint TrackStart(double latDeg, double lonDeg, Rng& rng);
// The point one second later: moves by the mean of the old and new speed
// along the mean heading.
TrackPoint TrackStep(const TrackPoint& from, Rng& rng);

// A receiver standing at `anchor` (a tripod, a roof): each fix is the
// anchor plus the receiver's own scatter, `sigmaM` metres east and north (a
// third more in height), at walking pace or less in a random direction.
TrackPoint StandingFix(const TrackPoint& anchor, double sigmaM, Rng& rng);
inline constexpr double kStandingSigmaM = 2.0;

// Great-circle distance and initial bearing between two points.
double DistanceM(const TrackPoint& a, const TrackPoint& b);
double BearingDeg(const TrackPoint& a, const TrackPoint& b);

}  // namespace sim

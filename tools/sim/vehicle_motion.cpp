/*
 * Moves a simulated receiver over a spherical earth, one second per step, and measures between
 * points. TrackStart gives a standing point, and each TrackStep result is fed back in as the next
 * step's start; StandingFix instead scatters around an unchanged anchor, so its errors don't
 * accumulate. Randomness comes from the caller's Rng, so changing the number or order of draws
 * changes the track that follows.
 */
#include "tools/sim/vehicle_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {
namespace {

constexpr double kEarthRadiusM = 6371000;
constexpr double kRad = std::numbers::pi / 180;

double WrapDegrees360(double d) {
  d = std::fmod(d, 360);
  return d < 0 ? d + 360 : d;
}

// Shifts by 180 so that fmod can wrap: 190 becomes 10, then -170. Exactly -180 is returned as 180,
// keeping the range (-180, 180].
double WrapLongitude(double lon) {
  lon = std::fmod(lon + 180, 360);
  if (lon < 0) lon += 360;
  lon -= 180;
  return lon == -180 ? 180 : lon;
}

// Signed smallest turn from a to b, in (-180, 180].
double Turn(double a, double b) {
  double d = std::fmod(b - a, 360);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

TrackPoint TrackStart(double latDeg, double lonDeg, Rng& rng) {
  TrackPoint p;
  p.latDeg = std::clamp(latDeg, -89.9, 89.9);
  p.lonDeg = WrapLongitude(lonDeg);
  p.altitudeM = 40;
  p.speedKmh = 0;
  p.headingDeg = rng.Uniform(0, 360);
  return p;
}

TrackPoint TrackStep(const TrackPoint& from, Rng& rng) {
  TrackPoint to = from;

  // Speed: mostly cruising with small changes, sometimes braking to a stop
  // (traffic lights) and pulling away again.
  double accel = rng.Uniform(-1.5, 1.5);  // km/h per second
  if (from.speedKmh > 45) accel -= 1;
  if (from.speedKmh < 15) accel += 1;
  // Replaces the nudges above and lands exactly on 0. From there the next change lies between -0.5
  // and 2.5, so the vehicle soon pulls away.
  if (rng.Chance(0.02)) accel = -from.speedKmh;  // a stop
  to.speedKmh = std::clamp(from.speedKmh + accel, 0.0, kTrackTopSpeedKmh);

  // Heading: gentle turns while moving, now and then a corner.
  if (from.speedKmh > 1) {
    double yaw = rng.Uniform(-4, 4);
    if (rng.Chance(0.03)) yaw = rng.Chance(0.5) ? 45 : -45;
    to.headingDeg = WrapDegrees360(from.headingDeg + yaw);
  }

  to.altitudeM = std::clamp(from.altitudeM + rng.Uniform(-0.6, 0.6), -20.0, 3000.0);

  const double distance = (from.speedKmh + to.speedKmh) / 2 / 3.6;  // metres in one second
  // Half the signed turn, not a plain average: from 350 to 10 the turn is 20 and the course 0,
  // where averaging would give 180.
  const double course = WrapDegrees360(from.headingDeg + Turn(from.headingDeg, to.headingDeg) / 2);
  const double lat1 = from.latDeg * kRad;
  const double lon1 = from.lonDeg * kRad;
  const double delta = distance / kEarthRadiusM;
  const double theta = course * kRad;
  const double lat2 = std::asin(std::sin(lat1) * std::cos(delta) + std::cos(lat1) * std::sin(delta) * std::cos(theta));
  const double lon2 = lon1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(lat1),
                                        std::cos(delta) - std::sin(lat1) * std::sin(lat2));
  to.latDeg = lat2 / kRad;
  to.lonDeg = WrapLongitude(lon2 / kRad);
  // Stay off the poles, where longitude and heading lose their meaning.
  if (std::abs(to.latDeg) > 89.9) {
    to.latDeg = std::copysign(89.9, to.latDeg);
    // Mirrors the heading north to south and keeps its east-west part: 10 becomes 170, so the next
    // steps lead away from the pole.
    to.headingDeg = WrapDegrees360(180 - to.headingDeg);
  }
  return to;
}

double DistanceM(const TrackPoint& a, const TrackPoint& b) {
  const double dLat = (b.latDeg - a.latDeg) * kRad;
  const double dLon = (b.lonDeg - a.lonDeg) * kRad;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(a.latDeg * kRad) * std::cos(b.latDeg * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can push the root just above 1 for opposite points, where asin would return NaN.
  return 2 * kEarthRadiusM * std::asin(std::min(1.0, std::sqrt(h)));
}

double BearingDeg(const TrackPoint& a, const TrackPoint& b) {
  const double lat1 = a.latDeg * kRad;
  const double lat2 = b.latDeg * kRad;
  const double dLon = (b.lonDeg - a.lonDeg) * kRad;
  const double y = std::sin(dLon) * std::cos(lat2);
  const double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
  return WrapDegrees360(std::atan2(y, x) / kRad);
}

TrackPoint StandingFix(const TrackPoint& anchor, double sigmaM, Rng& rng) {
  TrackPoint p = anchor;
  const double metresPerDegree = kEarthRadiusM * kRad;
  p.latDeg = std::clamp(anchor.latDeg + sigmaM * rng.Normal() / metresPerDegree, -89.9, 89.9);
  // Degrees of longitude shrink with the cosine of latitude, so at 60 degrees the same metres need
  // twice the angle.
  p.lonDeg = WrapLongitude(anchor.lonDeg + sigmaM * rng.Normal() / (metresPerDegree * std::cos(anchor.latDeg * kRad)));
  p.altitudeM = anchor.altitudeM + 1.5 * sigmaM * rng.Normal();
  p.speedKmh = rng.Uniform(0, 0.5);
  p.headingDeg = rng.Uniform(0, 360);
  return p;
}

}  // namespace sim

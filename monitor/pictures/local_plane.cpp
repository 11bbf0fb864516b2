/*
 * Turns latitudes and longitudes into metres east and north by way of earth-centred coordinates. A
 * LocalPlane converts its origin once and keeps that position with the sines and cosines of its
 * angles. Offset then converts a point, subtracts the origin and projects the difference on the
 * east and north directions; ToLocalPlane builds a plane for a single point.
 */
#include "monitor/pictures/local_plane.h"

#include <cmath>
#include <numbers>

namespace monitor::pictures {
namespace {

constexpr double kA = 6378137.0;          // WGS-84 semi-major axis, metres
constexpr double kF = 1 / 298.257223563;  // flattening
constexpr double kE2 = kF * (2 - kF);     // first eccentricity squared
constexpr double kRad = std::numbers::pi / 180;

struct Ecef {
  double x, y, z;
};

Ecef EcefOf(LatLon p) {
  const double lat = p.latDeg * kRad, lon = p.lonDeg * kRad;
  const double n = kA / std::sqrt(1 - kE2 * std::sin(lat) * std::sin(lat));
  return {n * std::cos(lat) * std::cos(lon), n * std::cos(lat) * std::sin(lon), n * (1 - kE2) * std::sin(lat)};
}

}  // namespace

double DegreesOf(Coordinate c) { return static_cast<double>(c.scaled) / std::pow(10.0, c.decimals); }

LatLon LatLonOf(const GeoPosition& position) { return {DegreesOf(position.latitude), DegreesOf(position.longitude)}; }

double LongitudeStep(double aDeg, double bDeg) {
  // fmod keeps the sign of its first argument, so d lies between -360 and 360 and one turn at most
  // brings it into range: 179.9 to -179.9 gives -359.8, then 0.2.
  double d = std::fmod(bDeg - aDeg, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

PlaneOffset ToLocalPlane(LatLon point, LatLon origin) { return LocalPlane(origin).Offset(point); }

LocalPlane::LocalPlane(LatLon origin) {
  const Ecef o = EcefOf(origin);
  x_ = o.x;
  y_ = o.y;
  z_ = o.z;
  const double lat = origin.latDeg * kRad, lon = origin.lonDeg * kRad;
  sinLat_ = std::sin(lat);
  cosLat_ = std::cos(lat);
  sinLon_ = std::sin(lon);
  cosLon_ = std::cos(lon);
}

PlaneOffset LocalPlane::Offset(LatLon point) const {
  const Ecef p = EcefOf(point);
  const double dx = p.x - x_, dy = p.y - y_, dz = p.z - z_;
  return {-sinLon_ * dx + cosLon_ * dy, -sinLat_ * cosLon_ * dx - sinLat_ * sinLon_ * dy + cosLat_ * dz};
}

}  // namespace monitor::pictures

#pragma once
// Positions as numbers for the pictures: decimal degrees from a fix's exact
// digits, and metres east and north on the plane that touches the WGS-84
// ellipsoid at a chosen point (the mean of the fixes).

#include "monitor/state/geo_position.h"

namespace monitor::pictures {

struct LatLon {
  double latDeg = 0;
  double lonDeg = 0;
};

struct PlaneOffset {
  double eastM = 0;
  double northM = 0;
};

double DegreesOf(Coordinate c);
LatLon LatLonOf(const GeoPosition& position);

// `point` in metres east and north of `origin`, both on the ellipsoid's
// surface, through earth-centred coordinates (exact for any distance; the
// tangent plane drops only the height above it).
PlaneOffset ToLocalPlane(LatLon point, LatLon origin);

// The same for many points around one origin: the origin's terms once.
class LocalPlane {
 public:
  explicit LocalPlane(LatLon origin);
  PlaneOffset Offset(LatLon point) const;

 private:
  double x_, y_, z_;  // the origin, earth-centred
  double sinLat_, cosLat_, sinLon_, cosLon_;
};

// Longitude difference b - a in (-180, 180]: fixes either side of the
// 180th meridian lie a few metres apart, not a world.
double LongitudeStep(double aDeg, double bDeg);

}  // namespace monitor::pictures

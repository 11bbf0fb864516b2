#pragma once
// The current fix for the desktop's map program, as a geo URI (RFC 5870):
//
//   geo:35.65819,139.74119        geo:-33.86785,-151.20732
//
// WGS-84, the default reference system, so no "crs" parameter; at most 7
// decimals (about a centimetre), fewer where the receiver gives fewer. At
// a pole every longitude is the same place, and the URI carries 0 there.

#include <string>

#include "monitor/state/geo_position.h"

namespace monitor {

inline constexpr int kGeoUriMaxDecimals = 7;

std::string GeoUri(const GeoPosition& position);

}  // namespace monitor

#pragma once
// A fix's position in decimal degrees, kept exactly as the receiver's digits
// give it: each coordinate is a whole number of 10^-decimals degrees, so no
// text made from it goes through binary fractions or the DMS texts.

#include <cstdint>

namespace monitor {

struct Coordinate {
  std::int64_t scaled = 0;  // degrees * 10^decimals, north and east positive
  int decimals = 0;         // 0..12
  friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

struct GeoPosition {
  Coordinate latitude;   // -90..90
  Coordinate longitude;  // -180..180
  friend bool operator==(const GeoPosition&, const GeoPosition&) = default;
};

}  // namespace monitor

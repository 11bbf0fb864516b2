/*
 * Builds the URI by appending both coordinates to one string, latitude first because its written
 * form decides the longitude.
 */
#include "monitor/maplink/geo_uri.h"

#include "monitor/maplink/fix_position.h"

namespace monitor {

std::string GeoUri(const GeoPosition& position) {
  std::string uri = "geo:";
  AppendDegrees(uri, position.latitude, kGeoUriMaxDecimals);
  const std::size_t latitudeEnd = uri.size();
  uri += ',';
  const std::string_view latitude = std::string_view(uri).substr(4, latitudeEnd - 4);
  // Tested on the rounded text, so 89.99999996, written as 90.0000000, counts as a pole too.
  const bool pole = latitude.starts_with("90") || latitude.starts_with("-90");
  AppendDegrees(uri, pole ? Coordinate{0, position.longitude.decimals} : position.longitude, kGeoUriMaxDecimals);
  return uri;
}

}  // namespace monitor

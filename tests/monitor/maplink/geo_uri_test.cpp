/*
 * Checks the path from received digits to a geo URI. IpsFixPosition and RmcFixPosition turn a
 * record or a parsed sentence into an optional GeoPosition, empty when the digits give no place on
 * the Earth. GeoUri writes that position with as many decimals as the input supports, and
 * AppendDegrees does the rounding of a single coordinate. The helpers here vary the position and
 * leave the rest of the record or sentence alone.
 */
#include "monitor/maplink/geo_uri.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ips_test_record.h"
#include "monitor/maplink/fix_position.h"

namespace monitor {
namespace {

// Each Set writes degrees, minutes, seconds and tenths in one go, starting at the degrees.
// Latitude takes 7 characters (3539295 is 35 39 29 5), longitude 8, as its degrees have three
// digits.
std::string Record(std::string_view latHemisphere, std::string_view lat, std::string_view lonHemisphere,
                   std::string_view lon) {
  return testing::IpsRecord()
      .Set(ips::kLatitudeHemisphere, latHemisphere)
      .Set({ips::kLatitudeDegrees.pos, 7}, lat)
      .Set(ips::kLongitudeHemisphere, lonHemisphere)
      .Set({ips::kLongitudeDegrees.pos, 8}, lon)
      .Str();
}

// Status A and the tail are fixed. The checksum stays the same whatever the position, so the
// expected places do not depend on it matching.
std::string Sentence(std::string_view lat, std::string_view ns, std::string_view lon, std::string_view ew) {
  return "$GPRMC,123519,A," + std::string(lat) + "," + std::string(ns) + "," + std::string(lon) + "," +
         std::string(ew) + ",000.5,54.7,120695,003.1,W*6A";
}

TEST(GeoUriTest, UriTextsFollowTheReceiversDigits) {
  struct Row {
    const char* name;
    std::optional<GeoPosition> position;
    std::optional<std::string> uri;  // none: no place on the Earth
  };
  // A record gives 35 + 39/60 + 29.5/3600 = 35.658194, written with 5 decimals as 35.65819. In
  // sentences latitude and longitude count their decimals separately: 3539.491 has 3 and gives 5,
  // while 13944.47 has 2 and gives 4, 139.7412. Seven is the limit. At a pole the longitude is
  // written as 0, and a zero has no minus sign even for south or west. The limits themselves, 90
  // and 180, are places; a tenth of a second beyond is not.
  const Row rows[] = {
      // IPS-3000: tenths of a second of arc, 5 decimals.
      {"record NE", IpsFixPosition(Record("N", "3539295", "E", "13944283")), "geo:35.65819,139.74119"},
      {"record W", IpsFixPosition(Record("N", "3539295", "W", "13944283")), "geo:35.65819,-139.74119"},
      {"record S (never a valid fix, still a place)", IpsFixPosition(Record("S", "3352042", "E", "15112264")),
       "geo:-33.86783,151.20733"},
      {"record equator, prime meridian", IpsFixPosition(Record("N", "0000000", "W", "00000000")),
       "geo:0.00000,0.00000"},
      {"record a tenth from zero", IpsFixPosition(Record("N", "0000001", "W", "00000001")), "geo:0.00003,-0.00003"},
      {"record north pole", IpsFixPosition(Record("N", "9000000", "E", "13944283")), "geo:90.00000,0.00000"},
      {"record 180 E", IpsFixPosition(Record("N", "0000000", "E", "18000000")), "geo:0.00000,180.00000"},
      {"record 180 W", IpsFixPosition(Record("N", "0000000", "W", "18000000")), "geo:0.00000,-180.00000"},
      {"record beyond 180", IpsFixPosition(Record("N", "0000000", "E", "18000001")), std::nullopt},
      {"record beyond the pole", IpsFixPosition(Record("N", "9000001", "E", "00000000")), std::nullopt},
      {"record blank digit", IpsFixPosition(Record("N", "35 9295", "E", "13944283")), std::nullopt},
      {"record cut short", IpsFixPosition("SONY01950612b030405N3539"), std::nullopt},
      // Sentences: minutes with k decimals, k + 2 decimals.
      {"sentence 3 and 2 decimals", RmcFixPosition(nmea::Parse(Sentence("3539.491", "N", "13944.47", "E"))),
       "geo:35.65818,139.7412"},
      {"sentence 4 decimals", RmcFixPosition(nmea::Parse(Sentence("3539.4910", "N", "13944.4700", "E"))),
       "geo:35.658183,139.741167"},
      {"sentence 6 decimals, cut to 7", RmcFixPosition(nmea::Parse(Sentence("3539.491234", "N", "13944.470001", "E"))),
       "geo:35.6581872,139.7411667"},
      {"sentence S W", RmcFixPosition(nmea::Parse(Sentence("3352.0710", "S", "15112.4392", "W"))),
       "geo:-33.867850,-151.207320"},
      {"sentence zero south west is no -0", RmcFixPosition(nmea::Parse(Sentence("0000.0000", "S", "00000.0000", "W"))),
       "geo:0.000000,0.000000"},
      {"sentence whole minutes", RmcFixPosition(nmea::Parse(Sentence("0030", "S", "00030", "E"))), "geo:-0.50,0.50"},
      {"sentence south pole", RmcFixPosition(nmea::Parse(Sentence("9000.0000", "S", "01131.0000", "E"))),
       "geo:-90.000000,0.000000"},
      {"sentence 180 W", RmcFixPosition(nmea::Parse(Sentence("0000.000", "N", "18000.000", "W"))),
       "geo:0.00000,-180.00000"},
      {"sentence rounding carries into the degrees",
       RmcFixPosition(nmea::Parse(Sentence("3559.9999999", "N", "00000.0", "E"))), "geo:36.0000000,0.000"},
      {"sentence trailing letters, read as the monitor reads them",
       RmcFixPosition(nmea::Parse(Sentence("3539.491x", "N", "13944.47", "E"))), "geo:35.65818,139.7412"},
      {"sentence empty latitude", RmcFixPosition(nmea::Parse(Sentence("", "N", "13944.47", "E"))), std::nullopt},
      {"sentence letters only", RmcFixPosition(nmea::Parse(Sentence("N", "N", "13944.47", "E"))), std::nullopt},
      {"sentence beyond 90", RmcFixPosition(nmea::Parse(Sentence("9000.001", "N", "13944.47", "E"))), std::nullopt},
      {"sentence beyond 180", RmcFixPosition(nmea::Parse(Sentence("0000.0", "N", "18000.01", "E"))), std::nullopt},
      // Leading zeros are no degrees: read as the texts and the map command read them.
      {"sentence leading zeros", RmcFixPosition(nmea::Parse(Sentence("0003539.491", "N", "13944.47", "E"))),
       "geo:35.65818,139.7412"},
      {"sentence too many degree digits", RmcFixPosition(nmea::Parse(Sentence("1003539.491", "N", "13944.47", "E"))),
       std::nullopt},
  };
  for (const Row& row : rows) {
    // Must stop the test on a mismatch, because the comparison below reads the URI after checking
    // only the position.
    ASSERT_EQ(row.position.has_value(), row.uri.has_value()) << row.name;
    if (row.position) {
      EXPECT_EQ(GeoUri(*row.position), *row.uri) << row.name;
    }
  }
}

// A coordinate is a whole number with a count of decimals, so rounding is exact: {123456785, 8} is
// 1.23456785, a true half at the seventh decimal, and goes to 1.2345679. The negative value
// mirrors it.
TEST(GeoUriTest, DegreesRoundHalfAwayFromZero) {
  // The sign depends on the rounded value: -4e-8 becomes 0.0000000 without a minus, while -5e-8
  // rounds to -0.0000001. The maximum is a limit and not a width, so {1, 0} stays "1" with no
  // point and no padding.
  const struct {
    Coordinate value;
    int maxDecimals;
    const char* text;
  } rows[] = {
      {{123456785, 8}, 7, "1.2345679"},
      {{-123456785, 8}, 7, "-1.2345679"},
      {{-4, 8}, 7, "0.0000000"},
      {{-5, 8}, 7, "-0.0000001"},
      {{1, 0}, 7, "1"},
      {{-1234, 3}, 7, "-1.234"},
  };
  for (const auto& row : rows) {
    // AppendDegrees adds to the string it is given, so each row starts with an empty one.
    std::string out;
    AppendDegrees(out, row.value, row.maxDecimals);
    EXPECT_EQ(out, row.text) << row.value.scaled << "e-" << row.value.decimals;
  }
}

}  // namespace
}  // namespace monitor

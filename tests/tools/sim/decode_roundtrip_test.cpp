// The simulator's output read back through the monitor's own decoding: what
// the monitor would show is what the simulated receiver meant.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "monitor/display/line_decisions.h"
#include "monitor/display/satellite_table.h"
#include "monitor/maplink/fix_position.h"
#include "monitor/maplink/geo_uri.h"
#include "tools/decode/track.h"
#include "tools/sim/ips_record_builder.h"
#include "tools/sim/nmea_sentence.h"

namespace sim {
namespace {

// The numbers in a display text, such as " N 035ﾟ39'29.5"" -> 35, 39, 29, 5.
std::vector<long> Numbers(const std::string& text) {
  // Each run of digits becomes one number; whatever lies between runs, including a sign or a
  // decimal point, merely separates them. Leading zeros are lost, so "035" gives 35, and a
  // fraction of ".05" would give 5. TenthsOf can therefore use the last number as tenths only
  // because a single digit follows the point.
  std::vector<long> out;
  for (std::size_t p = 0; p < text.size();) {
    if (text[p] >= '0' && text[p] <= '9') {
      std::size_t end = p;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      out.push_back(std::stol(text.substr(p, end - p)));
      p = end;
    } else {
      ++p;
    }
  }
  return out;
}

// Degrees, minutes, seconds and tenths as one angle in tenths of a second.
long TenthsOf(const std::vector<long>& dmst) { return ((dmst[0] * 60 + dmst[1]) * 60 + dmst[2]) * 10 + dmst[3]; }

std::string ClockText(const UtcTime& t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

// A one-digit number is padded with a blank to two places, so 5 becomes "SV  5". The text is
// compared whole, so the padding must match the monitor's.
std::string NumberText(int prn) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "SV %2d", prn);
  return buf;
}

// The RMC test also uses this type but leaves mode value-initialised and never reads it.
struct Start {
  double lat;
  double lon;
  ips::DisplayMode mode;
};

// Where a record's position leaves the program as a number (geo:, GPX and
// GeoJSON through the track), it is read in the record's own display mode:
// each within one receiver unit of the true place, in either mode.
TEST(SimThroughDecoder, BothDisplayModesGiveTheSamePlace) {
  struct Place {
    double lat, lon;
  };
  // The second place lies 0.001545 degrees west, under six seconds of arc, so its whole degrees
  // are 0 and the sign has to survive without them. The others bring in positions close to the
  // equator, the 180 degree meridian and the pole.
  const Place places[] = {{35.658194, 139.741194}, {51.477928, -0.001545}, {0.004, 179.9999}, {89.99, -179.99}};
  Receiver rx(ReceiverConfig{35.0, 139.0, 802926245, 11, 0, 0, 'A'});
  // One fix serves for all places: only its position is overwritten, and it is forced valid so
  // that the result doesn't depend on the receiver's first state.
  Fix fix = rx.Next();
  fix.valid = true;
  for (const Place& p : places) {
    fix.latDeg = p.lat;
    fix.lonDeg = p.lon;
    for (const ips::DisplayMode mode :
         {ips::DisplayMode::DegreesMinutesSeconds, ips::DisplayMode::DegreesDecimalMinutes}) {
      const std::string record = ips::Record(fix, mode);
      SCOPED_TRACE(record);
      // A tenth of a second is 1/36000 degree and a thousandth of a minute is 1/60000 degree, so
      // the tolerance follows the finer step of the decimal-minutes mode.
      const double unit = mode == ips::DisplayMode::DegreesMinutesSeconds ? 1.0 / 36000 : 1.0 / 60000;
      const auto degrees = [](const monitor::Coordinate& c) {
        // A coordinate is an integer with a count of decimals: scaled 35658194 with 6 decimals is
        // 35.658194.
        return static_cast<double>(c.scaled) / std::pow(10.0, c.decimals);
      };
      const std::optional<monitor::GeoPosition> fixPosition = monitor::IpsFixPosition(record);
      const std::optional<decode::TrackPoint> point = decode::TrackPointOf(record, 1995);
      // This has to be an ASSERT, because both optionals are dereferenced below.
      ASSERT_TRUE(fixPosition && point);
      for (const monitor::GeoPosition& at : {*fixPosition, point->position}) {
        EXPECT_NEAR(degrees(at.latitude), p.lat, unit);
        EXPECT_NEAR(degrees(at.longitude), p.lon, unit);
      }
      const std::string uri = monitor::GeoUri(*fixPosition);
      // Skipping four characters passes "geo:", and stod stops at the comma; the longitude is read
      // the same way from just after it.
      EXPECT_NEAR(std::stod(uri.substr(4)), p.lat, unit) << uri;
      EXPECT_NEAR(std::stod(uri.substr(uri.find(',') + 1)), p.lon, unit) << uri;
    }
  }
}

TEST(SimThroughDecoder, IpsRecordsShowTheSimulatedFix) {
  const Start starts[] = {{35.658, 139.741, ips::DisplayMode::DegreesMinutesSeconds},
                          {35.658, 139.741, ips::DisplayMode::DegreesDecimalMinutes},
                          {-33.87, -70.65, ips::DisplayMode::DegreesMinutesSeconds}};
  for (const Start& s : starts) {
    Receiver rx(ReceiverConfig{s.lat, s.lon, 802926245, 11, 3, 10, 'A'});
    for (int i = 0; i < 200; ++i) {
      const Fix fix = rx.Next();
      const std::string l = ips::Line(fix, s.mode);
      SCOPED_TRACE(l);
      // Every line gets a fresh context made from the fix's own year, so nothing carries over from
      // one record to the next.
      const monitor::LineResult r =
          monitor::DecodeIpsLine(l, monitor::Settings{}, monitor::DecodeContext(fix.time.year));
      // The monitor takes only a northern fix for valid.
      EXPECT_EQ(r.valid, fix.valid && fix.latDeg >= 0 ? 1 : 0);
      // Clipboard text is expected even for a record that isn't valid, unlike in the RMC test
      // below.
      EXPECT_TRUE(r.clipboard.has_value());

      // The fourth character is the first of three degree digits, which is 0 for any latitude.
      EXPECT_EQ(r.items[0].substr(0, 4), fix.latDeg < 0 ? " S 0" : " N 0");
      EXPECT_EQ(r.items[1].substr(0, 3), fix.lonDeg < 0 ? " W " : " E ");
      if (s.mode == ips::DisplayMode::DegreesMinutesSeconds) {
        // The comparison is exact: 35.658 degrees is 1283688 tenths, shown as 35, 39, 28 and 8,
        // which TenthsOf turns back into 1283688.
        EXPECT_EQ(TenthsOf(Numbers(r.items[0])), std::lround(std::abs(fix.latDeg) * 36000));
        EXPECT_EQ(TenthsOf(Numbers(r.items[1])), std::lround(std::abs(fix.lonDeg) * 36000));
        EXPECT_EQ(r.items[11], " DMS");
      } else {
        EXPECT_EQ(r.items[11], " DMD");
      }
      const std::string source = fix.timeSource == TimeSource::Gps ? " GPS: " : " MAN: ";
      EXPECT_EQ(r.items[2].substr(0, source.size()), source);
      // The last eight characters are the length of HH:MM:SS, so whatever stands between the label
      // and the clock isn't compared.
      EXPECT_EQ(r.items[2].substr(r.items[2].size() - 8), ClockText(fix.time));
      EXPECT_EQ(r.items[6].substr(r.items[6].size() - 8), ClockText(fix.computedAt));
      EXPECT_EQ(r.items[8], " " + std::to_string(fix.satellitesUsed) + " SATELLITES");
      EXPECT_EQ(r.items[9], " WGS-84");
      EXPECT_NE(r.items[7], "??????");
      // Comparing two conditions checks both directions: UNLOCK must appear when tcxo is '_' and
      // must not appear otherwise.
      EXPECT_EQ(r.items[10] == " UNLOCK", fix.tcxo == '_');

      // Channel k of the fix must land in column k of the table, so the order of the channels is
      // checked too.
      for (int k = 0; k < kChannelCount; ++k) {
        const ChannelReport& c = fix.channels[static_cast<std::size_t>(k)];
        const auto& rows = r.satellites[static_cast<std::size_t>(k)];
        EXPECT_EQ(rows[monitor::kNumberRow], NumberText(c.prn)) << "channel " << k;
        EXPECT_FALSE(rows[monitor::kElevationRow].empty()) << "channel " << k;
        EXPECT_FALSE(rows[monitor::kAzimuthRow].empty()) << "channel " << k;
        EXPECT_EQ(r.colours.channels[static_cast<std::size_t>(k)],
                  monitor::SatelliteStatusColour(static_cast<int>(c.status)))
            << "channel " << k;
        // The expected figure is half the signal value, rounded down and capped at 25: 41 gives
        // 20, and 60 gives 25. Comparing with a one-element vector also requires that the row
        // holds exactly one number.
        EXPECT_EQ(Numbers(rows[monitor::kSignalRow]), std::vector<long>{std::min(25, c.snrDbHz / 2)});
      }
    }
  }
}

TEST(SimThroughDecoder, RmcSentencesShowTheSimulatedFix) {
  for (const Start& s : {Start{35.658, 139.741, {}}, Start{-33.87, -70.65, {}}}) {
    Receiver rx(ReceiverConfig{s.lat, s.lon, 802926245, 12, 3, 10, 'A'});
    for (int i = 0; i < 200; ++i) {
      const Fix fix = rx.Next();
      const std::string l = nmea::Rmc(fix);
      SCOPED_TRACE(l);
      const monitor::LineResult r = monitor::DecodeRmcLine(monitor::ParseReceivedLine(l), monitor::Settings{},
                                                           monitor::DecodeContext(fix.time.year));
      // Validity here follows the fix alone, so a southern fix counts as valid, unlike in the IPS
      // test.
      ASSERT_EQ(r.valid, fix.valid ? 1 : 0);
      EXPECT_EQ(r.clipboard.has_value(), fix.valid);
      // For an invalid fix only the flag and the missing clipboard text are checked, as the items
      // are compared for valid fixes alone.
      if (!fix.valid) continue;
      EXPECT_EQ(r.items[0].substr(0, 4), fix.latDeg < 0 ? " S 0" : " N 0");
      EXPECT_EQ(r.items[1].substr(0, 3), fix.lonDeg < 0 ? " W " : " E ");
      // Whole seconds, rounded from the sentence's ten-thousandths of a minute.
      const std::vector<long> lat = Numbers(r.items[0]);
      const std::vector<long> lon = Numbers(r.items[1]);
      // Rounding to whole seconds costs up to 0.5, and rounding to a ten-thousandth of a minute
      // (0.006 seconds) up to 0.003 more, which 0.51 just covers.
      EXPECT_NEAR(static_cast<double>((lat[0] * 60 + lat[1]) * 60 + lat[2]), std::abs(fix.latDeg) * 3600, 0.51);
      EXPECT_NEAR(static_cast<double>((lon[0] * 60 + lon[1]) * 60 + lon[2]), std::abs(fix.lonDeg) * 3600, 0.51);
      // The date is a literal, so the start time and the number of fixes must keep every valid fix
      // within that one day.
      EXPECT_EQ(r.items[2], " UTC: 1995/06/12     " + ClockText(fix.time));
    }
  }
}

}  // namespace
}  // namespace sim

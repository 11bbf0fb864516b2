/*
 * Turns receiver fixes into fixed-length text records and cuts fields out again at the positions
 * the monitor uses, so the writer is held to the reader's layout. One hand-made fix pins a whole
 * record, and tables then change a single property at a time. The one-letter codes are checked
 * against numeric bands worked out here and against literal examples. A last test runs a simulated
 * receiver from several places and checks the shape of each record in both display modes.
 */
#include "tools/sim/ips_record_builder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

namespace sim::ips {
namespace {

using monitor::ips::FieldPos;
using namespace monitor::ips;  // the field positions

// Copies the field into a std::string for the comparisons, stoi and substr calls below. The full
// qualification is needed, as a plain call would pick this function again.
std::string Field(const std::string& record, FieldPos f) { return std::string(monitor::ips::Field(record, f)); }

// The whole position from its degrees to its tenths.
constexpr FieldPos Span(FieldPos first, FieldPos last) { return {first.pos, last.pos + last.len - first.pos}; }
// Seven digits: two for degrees, two for minutes, then three that mean seconds with tenths or
// thousandths of a minute, depending on the display mode. Longitude has eight, as its degrees take
// three.
constexpr FieldPos kLatitude = Span(kLatitudeDegrees, kLatitudeTenths);
constexpr FieldPos kLongitude = Span(kLongitudeDegrees, kLongitudeTenths);

ChannelReport Channel(int prn, int elevation, int azimuth, ChannelStatus status, int snr) {
  return ChannelReport{prn, elevation, azimuth, status, snr};
}

// 12 June 1995 (a Monday), 03:04:05 UTC, at 35 39'29.5" N, 139 44'28.3" E.
Fix SampleFix() {
  Fix f;
  f.time = UtcFromEpoch(802926245);
  // One second before the fix time, so the record shows 030405 and 030404 and swapped time fields
  // would be noticed.
  f.computedAt = UtcFromEpoch(802926244);
  f.timeSource = TimeSource::Gps;
  f.valid = true;
  f.latDeg = 35 + 39.0 / 60 + 29.5 / 3600;
  f.lonDeg = 139 + 44.0 / 60 + 28.3 / 3600;
  // Altitude, speed and heading round down here to 00045, 012 and 087. Rounding up is covered by
  // the rows for 130.5 and 359.6 further down.
  f.altitudeM = 45.4;
  f.speedKmh = 12.4;
  f.headingDeg = 87.4;
  f.channels = {Channel(1, 3, 2, ChannelStatus::InUse, 0),
                Channel(32, -88, 178, ChannelStatus::Unhealthy, 50),
                Channel(10, 45, 90, ChannelStatus::Measurable, 40),
                Channel(25, 6, 354, ChannelStatus::Searching, 0),
                Channel(24, 90, 180, ChannelStatus::Synchronising, 21),
                Channel(2, -1, 185, ChannelStatus::Blocked, 5),
                Channel(17, 16, 6, ChannelStatus::InUse, 44),
                Channel(31, 86, 270, ChannelStatus::InUse, 38)};
  // Only three of the channels above are InUse, yet the record must say 6: the count comes from
  // this field and is not worked out from the channels.
  f.satellitesUsed = 6;
  f.dop = 2.0;
  f.tcxo = 'C';
  f.datum = 'B';
  return f;
}

TEST(IpsRecord, SampleFixGivesTheWholeRecord) {
  // The middle literal holds five letters per channel: satellite, elevation, azimuth, status and
  // signal. The second group, hjrEZ, is satellite 32 (h), elevation -88 (j), azimuth 178 (r),
  // Unhealthy (E) and signal 50 (Z).
  const std::string expected =
      "SONY12950612b030405N3539295E1394428300045012087950612b030404B6B"
      "AAAFAhjrEZJEJCUaBaAAXJrBKBaqDCQCBFWgJiFT"
      "C00A0";
  EXPECT_EQ(Record(SampleFix(), DisplayMode::DegreesMinutesSeconds), expected);
  EXPECT_EQ(Line(SampleFix(), DisplayMode::DegreesMinutesSeconds), expected + "\r\n");
}

TEST(IpsRecord, DecimalMinuteModeChangesThePositionDigitsAndTheModeCode) {
  const std::string r = Record(SampleFix(), DisplayMode::DegreesDecimalMinutes);
  ASSERT_EQ(r.size(), kRecordLength);
  // The same position in other units: 29.5 seconds are 0.4917 minutes, so 39 minutes 29.5 seconds
  // become 39.492.
  EXPECT_EQ(Field(r, kLatitude), "3539492");    // 39.492 minutes
  EXPECT_EQ(Field(r, kLongitude), "13944472");  // 44.472 minutes
  EXPECT_EQ(Field(r, kDisplayMode), std::string(1, kModeDecimalMinutes));
  EXPECT_EQ(Field(Record(SampleFix(), DisplayMode::DegreesMinutesSeconds), kDisplayMode), std::string(1, kModeSeconds));
}

TEST(IpsRecord, FieldsOfOtherFixes) {
  struct Row {
    const char* what;
    void (*change)(Fix&);
    FieldPos field;
    const char* expected;
  };
  // The hemisphere letter carries two facts: which side, and by its case whether the fix is valid.
  // Digits never carry the sign of a position, but a negative altitude spends one of its five
  // places on the minus. In the carry row 59.96 seconds round to 60.0, which must run through the
  // minutes and give 36 degrees, not a field reading 60 seconds.
  const Row rows[] = {
      {"not valid north", [](Fix& f) { f.valid = false; }, kLatitudeHemisphere, "n"},
      {"valid south", [](Fix& f) { f.latDeg = -33.5; }, kLatitudeHemisphere, "S"},
      {"not valid south",
       [](Fix& f) {
         f.latDeg = -33.5;
         f.valid = false;
       },
       kLatitudeHemisphere, "s"},
      {"south digits", [](Fix& f) { f.latDeg = -33.5; }, kLatitude, "3330000"},
      {"west", [](Fix& f) { f.lonDeg = -70.25; }, kLongitudeHemisphere, "W"},
      {"west digits", [](Fix& f) { f.lonDeg = -70.25; }, kLongitude, "07015000"},
      {"longitude 0 is east", [](Fix& f) { f.lonDeg = 0; }, kLongitudeHemisphere, "E"},
      {"seconds carry into degrees", [](Fix& f) { f.latDeg = 35 + 59.0 / 60 + 59.96 / 3600; }, kLatitude, "3600000"},
      {"date line", [](Fix& f) { f.lonDeg = 180; }, kLongitude, "18000000"},
      {"below the sea", [](Fix& f) { f.altitudeM = -12.2; }, kAltitude, "-0012"},
      {"high", [](Fix& f) { f.altitudeM = 3776; }, kAltitude, "03776"},
      {"heading rounds to north", [](Fix& f) { f.headingDeg = 359.6; }, kHeading, "000"},
      {"fast", [](Fix& f) { f.speedKmh = 130.5; }, kSpeed, "131"},
      {"clock set by hand", [](Fix& f) { f.timeSource = TimeSource::Manual; }, kFixTime, "950612B030405"},
      {"UTC time code", [](Fix& f) { f.timeSource = TimeSource::Utc; }, kComputationTime, "9506121030404"},
      {"all in use", [](Fix& f) { f.satellitesUsed = 8; }, kSatellitesUsed, "8"},
      {"TCXO unlocked", [](Fix& f) { f.tcxo = '_'; }, kTcxoStatus, "_"},
      {"no fix DOP", [](Fix& f) { f.dop = 99.9; }, kDopClass, "Q"},
      {"datum", [](Fix& f) { f.datum = 'Z'; }, kDatum, "Z"},
  };
  for (const Row& r : rows) {
    // A fresh sample for each row, so that one row's change cannot leak into the next.
    Fix f = SampleFix();
    r.change(f);
    const std::string rec = Record(f, DisplayMode::DegreesMinutesSeconds);
    ASSERT_EQ(rec.size(), kRecordLength) << r.what;
    EXPECT_EQ(Field(rec, r.field), r.expected) << r.what;
  }
}

TEST(IpsRecord, TimeFieldCarriesDateWeekdayAndSource) {
  struct Row {
    std::int64_t epoch;
    TimeSource source;
    const char* expected;
  };
  // The character after the date gives weekday and time source together. Days count from Sunday: a
  // capital letter for Manual, a small letter for Gps, a digit from 0 for Utc. Monday is therefore
  // B, b or 1.
  const Row rows[] = {
      {802926245, TimeSource::Manual, "950612B030405"},  // Monday
      {802926245, TimeSource::Gps, "950612b030405"},    {802926245, TimeSource::Utc, "9506121030405"},
      {951868799, TimeSource::Gps, "000229c235959"},   // leap day, Tuesday
      {1735430400, TimeSource::Gps, "241229a000000"},  // Sunday
      {1735430400, TimeSource::Utc, "2412290000000"},   {1735992000, TimeSource::Manual, "250104G120000"},  // Saturday
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TimeField(UtcFromEpoch(r.epoch), r.source), r.expected) << r.epoch;
  }
}

// The bands of the monitor's elevation and azimuth tables, as numbers.
struct Band {
  int lo;
  int hi;
};
// A covers 0 to 5 and J 86 to 90. The letters between cover ten degrees each, so B is 6 to 15.
// Small letters mirror these below the horizon, and 0 lies in both A and a, so either code passes
// for it.
Band ElevationBand(char code) {
  const int i = std::islower(static_cast<unsigned char>(code)) ? code - 'a' : code - 'A';
  const Band b = i == 0 ? Band{0, 5} : i == 9 ? Band{86, 90} : Band{10 * i - 4, 10 * i + 5};
  // Negating a band swaps its ends: 6 to 15 becomes -15 to -6.
  return std::islower(static_cast<unsigned char>(code)) ? Band{-b.hi, -b.lo} : b;
}
// Signed azimuth, east positive.
Band AzimuthBand(char code) {
  if (code == 'A') return {-5, 5};
  if (code >= 'B' && code <= 'R') return {10 * (code - 'A') - 4, 10 * (code - 'A') + 5};
  if (code == 'r') return {175, 180};  // either side: compared by magnitude
  const int j = code - 'a';
  return {-(10 * j + 15), -(10 * j + 6)};
}

TEST(IpsRecord, EveryElevationFallsInTheBandOfItsCode) {
  for (int d = -90; d <= 90; ++d) {
    const char c = ElevationCode(d);
    ASSERT_TRUE((c >= 'A' && c <= 'J') || (c >= 'a' && c <= 'j')) << d;
    const Band b = ElevationBand(c);
    EXPECT_TRUE(d >= b.lo && d <= b.hi) << d << " -> " << c;
  }
}

TEST(IpsRecord, EveryAzimuthFallsInTheBandOfItsCode) {
  for (int az = 0; az < 360; ++az) {
    // Folds the compass circle into a signed angle: 185 becomes -175, while 180 stays positive.
    const int s = az > 180 ? az - 360 : az;
    const char c = AzimuthCode(az);
    ASSERT_TRUE((c >= 'A' && c <= 'R') || (c >= 'a' && c <= 'r')) << az;
    const Band b = AzimuthBand(c);
    // For r the sign is dropped, so azimuth 182, which is -178 when signed, is tested as 178.
    const int v = c == 'r' ? std::abs(s) : s;
    EXPECT_TRUE(v >= b.lo && v <= b.hi) << az << " -> " << c;
  }
}

TEST(IpsRecord, SingleLetterCodes) {
  struct Row {
    const char* what;
    char got;
    char expected;
  };
  // Signal codes step every two units and stop at Z, so 40 and 41 share U and 70 is the same as
  // 50. DOP is rounded before it is classed: 1.4 gives A, 1.6 gives B. Above 10 the classes widen,
  // which is why the rows sit on both sides of the steps at 12, 20 and 50.
  const Row rows[] = {
      {"SV 1", SatelliteCode(1), 'A'},
      {"SV 24", SatelliteCode(24), 'X'},
      {"SV 25", SatelliteCode(25), 'a'},
      {"SV 32", SatelliteCode(32), 'h'},
      {"searching", StatusCode(ChannelStatus::Searching), 'A'},
      {"in use", StatusCode(ChannelStatus::InUse), 'F'},
      {"no signal", SignalCode(0), 'A'},
      {"signal 41", SignalCode(41), 'U'},
      {"signal 50", SignalCode(50), 'Z'},
      {"signal beyond", SignalCode(70), 'Z'},
      {"DOP 0.5", DopCode(0.5), 'A'},
      {"DOP 1.4", DopCode(1.4), 'A'},
      {"DOP 1.6", DopCode(1.6), 'B'},
      {"DOP 10", DopCode(10.4), 'J'},
      {"DOP 11", DopCode(11), 'K'},
      {"DOP 12", DopCode(12), 'K'},
      {"DOP 13", DopCode(13), 'L'},
      {"DOP 20", DopCode(20), 'M'},
      {"DOP 21", DopCode(21), 'N'},
      {"DOP 50", DopCode(50), 'O'},
      {"DOP 51", DopCode(51), 'P'},
      {"DOP 99", DopCode(99), 'P'},
      {"DOP 99.9", DopCode(99.9), 'Q'},
      {"DOP 500", DopCode(500), 'Q'},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.what;
}

TEST(IpsRecord, GeneratedRecordsKeepTheirShape) {
  struct Start {
    double lat;
    double lon;
  };
  // The last two starts lie beside the zero lines and near the pole and the date line, where
  // signs, carries and field widths are easiest to get wrong.
  for (const Start s : {Start{35.658, 139.741}, Start{-33.87, -70.65}, Start{0.0001, -0.0001}, Start{89.95, 179.999}}) {
    Receiver rx(ReceiverConfig{s.lat, s.lon, 802926245, 7, 3, 5, 'A'});
    for (int i = 0; i < 400; ++i) {
      const Fix fix = rx.Next();
      // Both modes format the same fix, because another call to Next would move the receiver on.
      for (const DisplayMode mode : {DisplayMode::DegreesDecimalMinutes, DisplayMode::DegreesMinutesSeconds}) {
        const std::string l = Line(fix, mode);
        ASSERT_EQ(l.size(), kRecordLength + 2) << l;
        ASSERT_EQ(l.substr(kRecordLength), "\r\n");
        ASSERT_EQ(Field(l, kMark), "SONY");
        for (std::size_t p = 0; p < kRecordLength; ++p) {
          // A space fails as well as a control character, so short numbers have to be padded with
          // zeros and not blanks.
          ASSERT_TRUE(l[p] > ' ' && l[p] < 127) << "position " << p + 1 << " of " << l;
        }
        ASSERT_NE(std::string("NnSs").find(Field(l, kLatitudeHemisphere)), std::string::npos) << l;
        // The letter follows the sign of the unrounded degrees, and exactly 0 counts as north.
        ASSERT_EQ(Field(l, kLatitudeHemisphere)[0] == 'S' || Field(l, kLatitudeHemisphere)[0] == 's', fix.latDeg < 0)
            << l;
        ASSERT_EQ(Field(l, kLongitudeHemisphere), fix.lonDeg < 0 ? "W" : "E") << l;
        for (const FieldPos f : {kLatitude, kLongitude, kSpeed, kHeading, kSatellitesUsed}) {
          for (char c : Field(l, f)) ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << l;
        }
        if (mode == DisplayMode::DegreesMinutesSeconds) {
          // Offset 4 skips two digits of degrees and two of minutes; longitude needs 5. In decimal
          // mode these digits are a fraction of a minute and may reach 99, hence the check on the
          // mode.
          ASSERT_LT(std::stoi(Field(l, kLatitude).substr(4, 2)), 60) << l;  // seconds
          ASSERT_LT(std::stoi(Field(l, kLongitude).substr(5, 2)), 60) << l;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sim::ips

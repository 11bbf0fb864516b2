/*
 * Checks the path from a played line to a track file: a line becomes a track point or none, the
 * tracker groups the points into segments, and a format writes them to a byte sink. An event log
 * takes the format's place where the grouping matters, and a string sink gathers the text where
 * the GPX or GeoJSON output does. Lines go to the tracker in order, and Finish must come last, as
 * it closes the open segment and ends the output.
 */
#include "tools/decode/track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ips_test_record.h"
#include "monitor/maplink/fix_position.h"
#include "monitor/state/parsed_line.h"
#include "nmea_test_sentence.h"

namespace decode {
namespace {

using monitor::testing::IpsRecord;

// The events a format sees, one text each.
class EventLog final : public TrackFormat {
 public:
  void Begin() override { events.push_back("begin"); }
  void BeginSegment() override { events.push_back("["); }
  // An empty time marks a point whose line gave no real time; it gets a word of its own so that it
  // shows in the list.
  void Point(const TrackPoint& p) override { events.push_back(p.time.empty() ? "untimed" : p.time); }
  void EndSegment() override { events.push_back("]"); }
  void End() override { events.push_back("end"); }
  std::vector<std::string> events;
};

class StringSink final : public ByteSink {
 public:
  void Write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

using monitor::testing::NmeaSentence;

// With the default status and date and a six-digit time, the text before the checksum is 66
// characters long, the dollar sign included; a test cuts there to drop or replace the checksum.
std::string Rmc(std::string_view time, std::string_view status = "A", std::string_view date = "120695") {
  return NmeaSentence("GNRMC," + std::string(time) + "," + std::string(status) +
                      ",3539.4910,N,13944.4700,E,000.5,54.7," + std::string(date) + ",003.1,W");
}

// The time field is yymmdd, one character for the weekday, then hhmmss: 950612b030405 is
// 1995-06-12 03:04:05. In these tests a lower-case n or an S as the hemisphere makes the fix
// invalid.
std::string Ips(std::string_view fixTime, std::string_view hemisphere = "N") {
  return IpsRecord().Set(monitor::ips::kFixTime, fixTime).Set(monitor::ips::kLatitudeHemisphere, hemisphere).Str();
}

std::vector<std::string> Events(const std::vector<std::string>& lines) {
  EventLog log;
  Tracker tracker(log, 1995);
  for (const std::string& line : lines) tracker.Handle(line);
  tracker.Finish();
  return log.events;
}

TEST(TrackTest, SegmentsEndAtAnInvalidFixOrAGapOfOverAMinute) {
  using EventList = std::vector<std::string>;
  // The limit of a minute is inclusive: 60 seconds keep the segment, 61 split it, and so do 120
  // seconds back. An invalid fix ends the open segment, while a line with a bad checksum or of
  // another kind is passed over as if it were not there. The point at minute 60 stays in the open
  // segment without a time, and the one 30 seconds after the last real time still joins it.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    EventList events;
  } rows[] = {
      {"nothing", {}, {"begin", "end"}},
      {"a minute apart is one segment",
       {Rmc("120000"), Rmc("120100")},
       {"begin", "[", "1995-06-12T12:00:00Z", "1995-06-12T12:01:00Z", "]", "end"}},
      {"61 seconds apart is two",
       {Rmc("120000"), Rmc("120101")},
       {"begin", "[", "1995-06-12T12:00:00Z", "]", "[", "1995-06-12T12:01:01Z", "]", "end"}},
      {"across midnight by the sentence's date",
       {Rmc("235959", "A", "120695"), Rmc("000001", "A", "130695")},
       {"begin", "[", "1995-06-12T23:59:59Z", "1995-06-13T00:00:01Z", "]", "end"}},
      {"back in time by over a minute (a file continued another day)",
       {Rmc("120000"), Rmc("115800")},
       {"begin", "[", "1995-06-12T12:00:00Z", "]", "[", "1995-06-12T11:58:00Z", "]", "end"}},
      {"an invalid sentence between",
       {Rmc("120000"), Rmc("120001", "V"), Rmc("120002")},
       {"begin", "[", "1995-06-12T12:00:00Z", "]", "[", "1995-06-12T12:00:02Z", "]", "end"}},
      {"an invalid record between",
       {Ips("950612b030405"), Ips("950612b030406", "n"), Ips("950612b030407")},
       {"begin", "[", "1995-06-12T03:04:05Z", "]", "[", "1995-06-12T03:04:07Z", "]", "end"}},
      {"a valid fix without a place breaks too",
       {Rmc("120000"), NmeaSentence("GPRMC,120001,A,,,,,,,120695,,"), Rmc("120002")},
       {"begin", "[", "1995-06-12T12:00:00Z", "]", "[", "1995-06-12T12:00:02Z", "]", "end"}},
      {"nor a sentence whose checksum is wrong or missing: it is left out",
       {Rmc("120000"), Rmc("120001").substr(0, 66) + "*00", Rmc("120001").substr(0, 66), Rmc("120002")},
       {"begin", "[", "1995-06-12T12:00:00Z", "1995-06-12T12:00:02Z", "]", "end"}},
      {"other lines and empty ones do not",
       {Rmc("120000"), "", "$GPGGA,120001,3539.491,N", "SONY01 too short", Rmc("120002")},
       {"begin", "[", "1995-06-12T12:00:00Z", "1995-06-12T12:00:02Z", "]", "end"}},
      {"both receivers in one stream, fraction of a second kept",
       {Ips("950612b120000"), Rmc("120000.25")},
       {"begin", "[", "1995-06-12T12:00:00Z", "1995-06-12T12:00:00.25Z", "]", "end"}},
      {"a point without a real time starts no segment of its own",
       {Rmc("120000"), Rmc("126000"), Rmc("120030")},
       {"begin", "[", "1995-06-12T12:00:00Z", "untimed", "1995-06-12T12:00:30Z", "]", "end"}},
      {"a JST-looking time is the receiver's UTC: W code 7, no weekday",
       {Ips("9506127150000")},
       {"begin", "[", "1995-06-12T15:00:00Z", "]", "end"}},
  };
  for (const auto& row : rows) EXPECT_EQ(Events(row.lines), row.events) << row.name;
}

TEST(TrackTest, PointsCarryTheReceiversValuesInSiUnits) {
  // The year passed is 2025, so the record's 95 becomes 2095. The speed is 36 km/h / 3.6 = 10 m/s;
  // the altitude loses its leading zeros but keeps its sign.
  const std::optional<TrackPoint> ips = TrackPointOf(IpsRecord()
                                                         .Set(monitor::ips::kAltitude, "-0012")
                                                         .Set(monitor::ips::kSpeed, "036")
                                                         .Set(monitor::ips::kHeading, "359")
                                                         .Set(monitor::ips::kDopClass, "K")
                                                         .Set(monitor::ips::kSatellitesUsed, "7")
                                                         .Str(),
                                                     2025);
  ASSERT_TRUE(ips);
  EXPECT_EQ(ips->time, "2095-06-12T03:04:05Z") << "the century from the clock, as the monitor reads it";
  EXPECT_EQ(ips->altitude, "-12");
  EXPECT_EQ(ips->speed, "10") << "36 km/h";
  EXPECT_EQ(ips->course, "359");
  EXPECT_EQ(ips->dopClass, "11～12");
  EXPECT_EQ(ips->satellites, 7);

  // A bad value costs its own field and not the point. The heading 360 lies just past the last one
  // accepted above, 359, and "12 3m" starts with digits but is no number as a whole.
  const std::optional<TrackPoint> odd = TrackPointOf(IpsRecord()
                                                         .Set(monitor::ips::kAltitude, "12 3m")
                                                         .Set(monitor::ips::kSpeed, "0x1")
                                                         .Set(monitor::ips::kHeading, "360")
                                                         .Set(monitor::ips::kDopClass, "R")
                                                         .Set(monitor::ips::kSatellitesUsed, "?")
                                                         .Str(),
                                                     1995);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->altitude + odd->speed + odd->course + odd->dopClass, "") << "what is no number is left out";
  EXPECT_FALSE(odd->satellites);

  const std::optional<TrackPoint> rmc = TrackPointOf(Rmc("120000"), 1995);
  ASSERT_TRUE(rmc);
  // 0.5 knots times 0.5144 m/s to the knot, to three decimals.
  EXPECT_EQ(rmc->speed, "0.257") << "0.5 knots";
  EXPECT_EQ(rmc->course, "54.7");
  EXPECT_FALSE(rmc->ips);
  EXPECT_FALSE(TrackPointOf(Rmc("120000", "V"), 1995));
  EXPECT_FALSE(TrackPointOf(Ips("950612b030405", "S"), 1995)) << "a southern record is no valid fix";
}

// The map command, the texts and the track read a sentence's latitude with
// one reader: where the command plots a place, the track has it too.
TEST(TrackTest, EveryOutputOfASentenceReadsItsDigitsAlike) {
  struct Row {
    // Degrees and minutes run together: 3539.4910 is 35 degrees and 39.491 minutes. The 0.491
    // minutes are 29.46 seconds, cut to 29 in the command; 39.491 / 60 gives the 0.658183 of the
    // point. In these rows the degrees carry two decimals more than the minutes, so ".5", half a
    // minute or 0.0083 degrees, is written 0.008.
    std::string latitude;
    std::string command;               // the latitude part of the map command
    std::optional<std::string> point;  // the track point's latitude in degrees
  };
  const Row rows[] = {
      {"3539.4910", "35'39'29'0", "35.658183"},
      {"0003539.491", "35'39'29'0", "35.65818"},  // leading zeros: no degrees of their own
      {"3539.491x", "35'39'29'0", "35.65818"},
      {".5", "00'00'30'0", "0.008"},
      {"", "00'00'00'0", std::nullopt},  // no digit: no place for the track
  };
  for (const Row& r : rows) {
    const std::string line = NmeaSentence("GPRMC,123519,A," + r.latitude + ",N,13944.4700,E,000.5,54.7,120695,003.1,W");
    const monitor::LineResult result =
        monitor::DecodeRmcLine(monitor::ParsePlayedLine(line), monitor::Settings{}, monitor::DecodeContext(1995));
    ASSERT_TRUE(result.clipboard) << r.latitude;
    EXPECT_NE(result.clipboard->find("/ido=" + r.command + "/"), std::string::npos) << r.latitude;
    const std::optional<TrackPoint> point = TrackPointOf(line, 1995);
    // Asserted before the point is read. The row without digits ends here: the command shows zeros
    // for it, but the track has no point.
    ASSERT_EQ(point.has_value(), r.point.has_value()) << r.latitude;
    if (!point) continue;
    std::string latitude;
    monitor::AppendDegrees(latitude, point->position.latitude, 9);
    EXPECT_EQ(latitude, *r.point) << r.latitude;
  }
}

// Both formats share the sink, but the tracker drives just the one chosen; the cast gives the two
// arms of the conditional their common base type. The spill limit concerns GeoJSON alone.
std::string Output(bool gpx, const std::vector<std::string>& lines, std::size_t spill = 1 << 20) {
  StringSink sink;
  GpxFormat gpxFormat(sink);
  GeoJsonFormat geojsonFormat(sink, spill);
  Tracker tracker(gpx ? static_cast<TrackFormat&>(gpxFormat) : geojsonFormat, 1995);
  for (const std::string& line : lines) tracker.Handle(line);
  tracker.Finish();
  return sink.text;
}

TEST(TrackTest, GpxWritesTheSchemasElementsInItsOrder) {
  // The western hemisphere turns into a negative longitude; speed and course come inside the
  // extension, after the point's standard elements.
  const std::string gpx = Output(true, {IpsRecord().Set(monitor::ips::kLongitudeHemisphere, "W").Str()});
  EXPECT_NE(gpx.find("<trkpt lat=\"35.65819\" lon=\"-139.74119\"><ele>123</ele><time>1995-06-12T03:04:05Z</time>"
                     "<sat>5</sat><extensions><gpxtpx:TrackPointExtension><gpxtpx:speed>12.5</gpxtpx:speed>"
                     "<gpxtpx:course>90</gpxtpx:course></gpxtpx:TrackPointExtension></extensions></trkpt>"),
            std::string::npos)
      << gpx;
  // GPX longitudes stop short of 180: the same meridian is -180.
  const std::string east = Output(true, {NmeaSentence("GPRMC,120000,A,0000.000,N,18000.000,E,,,120695,,")});
  EXPECT_NE(east.find("<trkpt lat=\"0.00000\" lon=\"-180.00000\"><time>"), std::string::npos) << east;
  EXPECT_EQ(Output(true, {}).find("<trk>"), std::string::npos) << "no fix, no track";
}

TEST(TrackTest, GeoJsonLineStringsAreTheSameWhenSpilled) {
  std::vector<std::string> lines;
  for (int s = 0; s < 600; ++s) {
    // Here s counts seconds from 10:00:00: s = 61 gives 100000 + 100 + 1, or 10:01:01. Starting at
    // ten keeps six digits without padding, and steps of a second keep the 600 points in one
    // segment.
    lines.push_back(Rmc(std::to_string(100000 + (s / 60) * 100 + s % 60)));
  }
  lines.push_back(Rmc("120000", "V"));
  lines.push_back(Rmc("120001"));  // a segment of one point: no LineString
  const std::string kept = Output(false, lines);
  // 600 points need far more than 64 bytes, so this run spills and must still give the same text
  // as the one with the default limit.
  EXPECT_EQ(Output(false, lines, 64), kept);
  std::size_t lineStrings = 0;
  // The step past each match keeps find from returning the same one again.
  for (std::size_t at = 0; (at = kept.find("\"LineString\"", at)) != std::string::npos; ++at) ++lineStrings;
  EXPECT_EQ(lineStrings, 1u);
  // The lone point still has its own entry, numbered as segment 2, though it draws no line.
  EXPECT_NE(kept.find("\"segment\": 2, \"time\": \"1995-06-12T12:00:01Z\""), std::string::npos);
}

// A track across 180 degrees is cut there into a MultiLineString, both
// parts meeting the meridian at the latitude where the step crosses it;
// one that stays on its side keeps its LineString.
TEST(TrackTest, GeoJsonLinesAreCutAtTheAntimeridian) {
  const auto at = [](std::string_view time, std::string_view lat, std::string_view lon, std::string_view ew) {
    return NmeaSentence("GPRMC," + std::string(time) + ",A," + std::string(lat) + ",N," + std::string(lon) + "," +
                        std::string(ew) + ",000.5,54.7,120695,003.1,W");
  };
  // The first step goes from 179.999 east to 179.9995 west, 0.0015 degrees in all, of which 0.001
  // lie before the meridian. Two thirds of the latitude's rise of 0.001 give 10.000667 there.
  const std::vector<std::string> westward = {at("120000", "1000.0000", "17959.9400", "E"),
                                             at("120001", "1000.0600", "17959.9700", "W"),
                                             at("120002", "1000.0600", "17959.9000", "W")};
  const std::string cut = Output(false, westward);
  EXPECT_NE(
      cut.find(R"({"type": "MultiLineString", "coordinates": [[[179.999000, 10.000000], [180.000000, 10.000667]], )"
               R"([[-180.000000, 10.000667], [-179.999500, 10.001000], [-179.998333, 10.001000]]]})"),
      std::string::npos)
      << cut;
  EXPECT_EQ(Output(false, westward, 16), cut) << "the same when spilled";
  // The times now run back by a second a step, within the minute allowed, so the reversed points
  // still form one segment.
  const std::string eastward = Output(false, {westward[2], westward[1], westward[0]});
  EXPECT_NE(eastward.find(R"([[[-179.998333, 10.001000], [-179.999500, 10.001000], [-180.000000, 10.000667]], )"
                          R"([[180.000000, 10.000667], [179.999000, 10.000000]]])"),
            std::string::npos)
      << eastward;
  const std::string near = Output(false, {at("120000", "1000.0000", "17959.9000", "E"), westward[0]});
  EXPECT_NE(near.find(R"({"type": "LineString", "coordinates": [[179.998333, 10.000000], [179.999000, 10.000000]]})"),
            std::string::npos)
      << near;
}

}  // namespace
}  // namespace decode

/*
 * Checks the map command in its two steps. IpsMapCommand and RmcMapCommand build the position
 * part, with a time label where one is due, and report validity separately from the text.
 * ClipboardCommand then puts that part between an optional clear command and a colour that depends
 * on validity. Both position builders share the label rule, so they are tested on it together.
 */
#include "monitor/maplink/map_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ips_test_record.h"
#include "monitor/state/ips_record.h"

namespace monitor {
namespace {

using testing::IpsRecord;

// The position of an unchanged test record. Unlike a sentence, a record has tenths of a second, so
// the last digits are 5 and 3 instead of a fixed 0.
const std::string kRecordPlot = "ORD=POI/ido=35'39'29'5/kei=139'44'28'3";

TEST(MapCommandTest, PositionPartOfARecord) {
  struct Case {
    const char* name;
    std::string record;
    int showErrorData;
    int valid;
    std::string text;
  };
  // The record's characters are copied without being read as numbers, so "9 " and x reach the text
  // as they are. Showing error data brings back the text of an invalid record, but valid stays 0.
  // The hemisphere leaves no trace in the text.
  const Case cases[] = {
      {"valid", IpsRecord().Str(), 0, 1, kRecordPlot},
      {"invalid", IpsRecord().Set(ips::kLatitudeHemisphere, "n").Str(), 0, 0, ""},
      {"invalid shown", IpsRecord().Set(ips::kLatitudeHemisphere, "S").Str(), 1, 0, kRecordPlot},
      {"digits as received", IpsRecord().Set(ips::kLatitudeDegrees, "9 ").Set(ips::kLongitudeTenths, "x").Str(), 0, 1,
       "ORD=POI/ido=9 '39'29'5/kei=139'44'28'x"},
      {"west: no sign", IpsRecord().Set(ips::kLongitudeHemisphere, "W").Str(), 0, 1, kRecordPlot},
      {"line end ignored", IpsRecord().Str() + "\r\n", 0, 1, kRecordPlot},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.ShowErrorData = c.showErrorData;
    const MapCommand command = IpsMapCommand(c.record, settings, std::nullopt);
    EXPECT_EQ(command.valid, c.valid) << c.name;
    EXPECT_EQ(command.text, c.text) << c.name;
  }
}

TEST(MapCommandTest, PositionPartOfASentence) {
  struct Case {
    const char* sentence;
    int showErrorData;
    int valid;
    std::string text;
  };
  // Here the minutes are worked out: 0.4833 minutes is 28.998 seconds, rounded to 29, and 59.9999
  // minutes carries into the degree, giving 36'00'00. In the last row the sentence ends after N:
  // it is not valid in spite of its A, and the longitude it lacks is written as zeros.
  const Case cases[] = {
      {"$GPRMC,123519,A,3539.4833,N,13944.4717,E,000.5,54.7,120695,,", 0, 1, "ORD=POI/ido=35'39'29'0/kei=139'44'28'0"},
      {"$GPRMC,123519,A,3559.9999,S,00044.4717,W,000.5,54.7,120695,,", 0, 1, "ORD=POI/ido=36'00'00'0/kei=000'44'28'0"},
      {"$GPRMC,123519,V,3539.4833,N,13944.4717,E,000.5,54.7,120695,,", 0, 0, ""},
      {"$GPRMC,123519,V,3539.4833,N,13944.4717,E,000.5,54.7,120695,,", 1, 0, "ORD=POI/ido=35'39'29'0/kei=139'44'28'0"},
      {"$GPRMC,123519,A,3539.4833,N", 1, 0, "ORD=POI/ido=35'39'29'0/kei=000'00'00'0"},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.ShowErrorData = c.showErrorData;
    const MapCommand command = RmcMapCommand(nmea::Parse(c.sentence), settings, std::nullopt);
    EXPECT_EQ(command.valid, c.valid) << c.sentence;
    EXPECT_EQ(command.text, c.text) << c.sentence;
  }
}

// The label needs the setting, Japan time and a last time with second 0; one second later, at
// 12:34:01, there is none.
TEST(MapCommandTest, TimeLabelOnWholeMinutesInJapanTime) {
  struct Case {
    int plotTimeLabels;
    int jst;
    std::optional<forms::DateTime> last;
    std::string label;
  };
  const Case cases[] = {
      {1, 1, forms::DateTime{1995, 6, 12, 12, 34, 0}, "/tex=12:34"},
      {1, 1, forms::DateTime{1995, 6, 13, 0, 0, 0}, "/tex=00:00"},
      {1, 1, forms::DateTime{1995, 6, 12, 12, 34, 1}, ""},
      {1, 1, std::nullopt, ""},  // no time yet
      {1, 0, forms::DateTime{1995, 6, 12, 12, 34, 0}, ""},
      {0, 1, forms::DateTime{1995, 6, 12, 12, 34, 0}, ""},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.PlotTimeLabels = c.plotTimeLabels;
    settings.JstDisplay = c.jst;
    EXPECT_EQ(IpsMapCommand(IpsRecord().Str(), settings, c.last).text, kRecordPlot + c.label)
        << c.plotTimeLabels << c.jst;
    // A sentence with empty fields is enough here, since the label depends on the last time and
    // not on the sentence's own.
    EXPECT_EQ(RmcMapCommand(nmea::Parse("$GPRMC,,A,,,,,,,,,"), settings, c.last).text,
              "ORD=POI/ido=00'00'00'0/kei=000'00'00'0" + c.label)
        << c.plotTimeLabels << c.jst;
  }
}

TEST(MapCommandTest, ClipboardTextAroundThePositionPart) {
  struct Case {
    std::string part;
    int valid;
    int mapClear;
    std::string text;
  };
  // Colour 14 goes with a valid position and 12 with an invalid one. An empty part is not held
  // back: the frame around it is still written, so leaving the clipboard alone is the caller's
  // decision.
  const Case cases[] = {
      {kRecordPlot, 1, 0, kRecordPlot + "/col=14\r\n"},
      {kRecordPlot, 1, 1, "ORD=CLS\r\n" + kRecordPlot + "/col=14\r\n"},
      {kRecordPlot, 0, 1, "ORD=CLS\r\n" + kRecordPlot + "/col=12\r\n"},
      {"", 0, 1, "ORD=CLS\r\n/col=12\r\n"},
      {"", 0, 0, "/col=12\r\n"},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.MapClearEachFix = c.mapClear;
    EXPECT_EQ(ClipboardCommand(c.part, c.valid, settings), c.text) << c.part << c.valid << c.mapClear;
  }
}

}  // namespace
}  // namespace monitor

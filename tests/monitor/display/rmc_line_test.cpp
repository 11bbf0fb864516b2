/*
 * Decodes $GPRMC sentences with ParsePlayedLine and DecodeRmcLine and compares what comes back:
 * validity, display items, map clipboard text, locator, colours and clock setting. The decoder
 * gets the settings and a DecodeContext and returns the new state in its result. A test that
 * follows several lines must therefore copy LastJstTime and clockSetting into the context itself
 * before it decodes the next one. The first test varies the shape of the sentence under default
 * settings; the others keep one position and vary the status, the settings or the time.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "monitor/display/line_decisions.h"

namespace monitor {
namespace {

// Supplies the century for the two-digit year: with 1995, the date field 120695 is shown as
// 1995/06/12.
constexpr int kYear = 1995;
// Shown in each of the five sentence items when the sentence is not valid and the settings do not
// ask for error data.
const char* const kUnknown = "??????";

struct RmcCase {
  const char* name;
  std::string sentence;
  int valid;
  std::string items[5];  // items 0, 1, 2, 4 and 5
  // No value means that the decoder has nothing for the clipboard, which is not the same as an
  // empty text.
  std::optional<std::string> clipboard;
  // Worked out from the position without its hemispheres. For 139.741 east, adding 180 gives
  // 319.741: 15 fields of 20 degrees (P), 9 squares of 2 degrees, then 20 twelfths of a degree
  // (U). For latitude, 35.658 + 90 = 125.658 gives M, 5 and P, so together PM95UP.
  std::optional<std::string> locator;
};

// Seconds are whole and the tenths are a fixed 0, because the minutes' decimals are rounded to
// seconds first: 39.491 minutes is 39 minutes and 29.46 seconds, hence 39'29'0.
const std::string kTokyoPlot = "ORD=CLS\r\nORD=POI/ido=35'39'29'0/kei=139'44'28'0/col=14\r\n";
// The blank between date and time is the place of the weekday, which a sentence does not carry.
// The course keeps the first three characters of its field and is not rounded: 54.7 becomes "54.".
const std::string kTokyoItems[5] = {" N 035ﾟ39'29\"", " E 139ﾟ44'28\"", " UTC: 1995/06/12     12:35:19", " 000.5N",
                                    " 54.ﾟ"};

// NUL bytes inside: the literals are taken whole.
constexpr char kGarbage[] =
    "$GPRMC,1235\0"
    "19,A,35\0"
    "39.491,N,13944.47,E,0\x81,5\xFF"
    "4.7,120695,,*00";
// The literal is split after \0 because an octal escape takes up to three digits: written
// together, \0 and 1 would become the single byte \01. The \xFF in the sentence above needs its
// split for the same reason, since a hex escape would also swallow the 4 that follows.
constexpr char kGarbageTime[] =
    " UTC: 1995/06/12     12:35:\0"
    "1";
// Takes the array by reference so that its length N is known at compile time. A plain const char*
// would lose the length, and the text would end at the first NUL.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the terminating NUL of the literal, so one is taken off; the NUL bytes inside stay.
  // For kGarbage, a string built without a length would end after "$GPRMC,1235".
  return std::string(text, N - 1);
}

// A sentence is valid here when it has at least ten commas and an uppercase A as its status. The
// checksum may be wrong, lowercase or absent, and empty or unreadable fields do not make the
// sentence invalid; they are shown as far as they can be read.
TEST(RmcLineTest, SentencesOfTheShapesReceiversSend) {
  // The odd time texts come from the sentence's date and time being rearranged into the record's
  // field: year, month, day, the character 7, then the time. With both empty only the 7 is left
  // and lands in the year, giving "197//". Date xx and time ab make "xx7ab", shown as "19xx/7a/b".
  // Seconds are rounded with a carry: 39.9999 minutes is 39 minutes 59.994 seconds, which becomes
  // 40'00. Numbers are read up to the first unreadable byte, so a latitude of 35, NUL, 39.491
  // counts as 35 minutes.
  const RmcCase cases[] = {
      {"11 commas",
       "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A",
       1,
       {kTokyoItems[0], kTokyoItems[1], kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       kTokyoPlot,
       " PM95UP"},
      {"12 commas, mode indicator",
       "$GPRMC,123519.00,A,3539.4910,N,13944.4700,E,000.5,54.7,120695,,,A*6A",
       1,
       {kTokyoItems[0], kTokyoItems[1], kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       kTokyoPlot,
       " PM95UP"},
      {"13 commas, navigational status",
       "$GPRMC,123519.000,A,3539.49100,N,13944.47000,E,000.5,54.7,120695,3.1,W,A,S*1B",
       1,
       {kTokyoItems[0], kTokyoItems[1], kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       kTokyoPlot,
       " PM95UP"},
      {"ten commas count as complete",
       "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1*6A",
       1,
       {kTokyoItems[0], kTokyoItems[1], kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       kTokyoPlot,
       " PM95UP"},
      {"lowercase checksum",
       "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6a",
       1,
       {kTokyoItems[0], kTokyoItems[1], kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       kTokyoPlot,
       " PM95UP"},
      {"no checksum",
       "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W",
       1,
       {kTokyoItems[0], kTokyoItems[1], kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       kTokyoPlot,
       " PM95UP"},
      {"wrong checksum and line end",
       "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*00\r\n",
       1,
       {kTokyoItems[0], kTokyoItems[1], kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       kTokyoPlot,
       " PM95UP"},
      {"nine commas",
       "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695*6A",
       0,
       {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown},
       std::nullopt,
       std::nullopt},
      {"status V",
       "$GPRMC,123519,V,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A",
       0,
       {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown},
       std::nullopt,
       std::nullopt},
      {"status empty",
       "$GPRMC,123519,,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A",
       0,
       {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown},
       std::nullopt,
       std::nullopt},
      {"status a",
       "$GPRMC,123519,a,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A",
       0,
       {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown},
       std::nullopt,
       std::nullopt},
      {"empty fields with A",
       "$GPRMC,,A,,,,,,,,,",
       1,
       {"  000ﾟ00'00\"", "  000ﾟ00'00\"", " ???: 197//     ::", " N", " ﾟ"},
       "ORD=CLS\r\nORD=POI/ido=00'00'00'0/kei=000'00'00'0/col=14\r\n",
       " JJ00AA"},
      {"2 decimals",
       "$GPRMC,123519,A,3539.49,N,13944.47,E,000.5,54.7,120695,,*6A",
       1,
       {" N 035ﾟ39'29\"", kTokyoItems[1], kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       kTokyoPlot,
       " PM95UP"},
      {"4 decimals round up",
       "$GPRMC,123519,A,3539.4917,N,13944.4717,E,000.5,54.7,120695,,*6A",
       1,
       {" N 035ﾟ39'30\"", " E 139ﾟ44'28\"", kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       "ORD=CLS\r\nORD=POI/ido=35'39'30'0/kei=139'44'28'0/col=14\r\n",
       " PM95UP"},
      {"8 decimals",
       "$GPRMC,123519,A,3539.49166667,N,13944.47166666,E,000.5,54.7,120695,,*6A",
       1,
       {" N 035ﾟ39'30\"", " E 139ﾟ44'28\"", kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       "ORD=CLS\r\nORD=POI/ido=35'39'30'0/kei=139'44'28'0/col=14\r\n",
       " PM95UP"},
      {"second carries into minute",
       "$GPRMC,123519,A,3539.9999,N,13944.47,E,000.5,54.7,120695,,*6A",
       1,
       {" N 035ﾟ40'00\"", kTokyoItems[1], kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       "ORD=CLS\r\nORD=POI/ido=35'40'00'0/kei=139'44'28'0/col=14\r\n",
       " PM95UP"},
      {"second carries into degree",
       "$GPRMC,123519,A,3559.9999,N,13959.99999,E,000.5,54.7,120695,,*6A",
       1,
       {" N 036ﾟ00'00\"", " E 140ﾟ00'00\"", kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       "ORD=CLS\r\nORD=POI/ido=36'00'00'0/kei=140'00'00'0/col=14\r\n",
       " QM05AX"},
      {"south and west",
       "$GPRMC,123519,A,3539.491,S,13944.47,W,000.5,54.7,120695,003.1,E*6A",
       1,
       {" S 035ﾟ39'29\"", " W 139ﾟ44'28\"", kTokyoItems[2], kTokyoItems[3], kTokyoItems[4]},
       kTokyoPlot,
       " PM95UP"},
      {"garbage and NUL bytes",
       Bytes(kGarbage),
       1,
       {" N 000ﾟ35'00\"", kTokyoItems[1], Bytes(kGarbageTime), " 0\uFFFDN", " 5\uFFFD4ﾟ"},
       "ORD=CLS\r\nORD=POI/ido=00'35'00'0/kei=139'44'28'0/col=14\r\n",
       " PJ90UO"},
      {"letters for numbers",
       "$GPRMC,ab,A,N,N,E,E,fast,north,xx,,",
       1,
       {" N 000ﾟ00'00\"", " E 000ﾟ00'00\"", " ???: 19xx/7a/b     ::", " fastN", " norﾟ"},
       "ORD=CLS\r\nORD=POI/ido=00'00'00'0/kei=000'00'00'0/col=14\r\n",
       " JJ00AA"},
      {"the mark alone", "$GPRMC", 0, {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown}, std::nullopt, std::nullopt},
  };
  for (const RmcCase& c : cases) {
    // Default settings hide the data of invalid sentences and clear the map before a plot. A fresh
    // context for each row keeps a time from an earlier row from adding a label to the clipboard
    // text.
    const LineResult result = DecodeRmcLine(ParsePlayedLine(c.sentence), Settings{}, DecodeContext(kYear));
    EXPECT_EQ(result.valid, c.valid) << c.name;
    // Items 0, 1, 2, 4 and 5 are the sentence's; the altitude and the status window's stay empty.
    const DisplayItems expected{c.items[0], c.items[1], c.items[2], "", c.items[3], c.items[4]};
    EXPECT_EQ(result.items, expected) << c.name;
    EXPECT_EQ(result.clipboard, c.clipboard) << c.name;
    EXPECT_EQ(result.locator, c.locator) << c.name;
  }
}

// Colours are part of the state carried from line to line, so the fix colours start from a value
// that the decoder has to replace in most places. The fourth, the altitude's, ends dark green even
// for a valid sentence, as the sentence has no altitude.
TEST(RmcLineTest, ColoursAndSatelliteWindow) {
  const std::string valid = "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A";
  const std::string invalid = "$GPRMC,123519,V,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A";
  struct Case {
    const char* name;
    // A reference to one of the two strings above, which must outlive the table.
    const std::string& sentence;
    int showErrorData;
    forms::Color before;
    std::array<forms::Color, 6> after;
  };
  const Case cases[] = {
      {"valid",
       valid,
       0,
       shade::kDarkGreen,
       {shade::kGreen, shade::kGreen, shade::kGreen, shade::kDarkGreen, shade::kGreen, shade::kGreen}},
      {"valid, shown",
       valid,
       1,
       shade::kGreen,
       {shade::kGreen, shade::kGreen, shade::kGreen, shade::kDarkGreen, shade::kGreen, shade::kGreen}},
      {"invalid",
       invalid,
       0,
       shade::kGreen,
       {shade::kDarkGreen, shade::kDarkGreen, shade::kDarkGreen, shade::kDarkGreen, shade::kDarkGreen,
        shade::kDarkGreen}},
      {"invalid, shown",
       invalid,
       1,
       shade::kGreen,
       {shade::kGreen, shade::kGreen, shade::kGreen, shade::kDarkGreen, shade::kGreen, shade::kGreen}},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.ShowErrorData = c.showErrorData;
    DecodeContext context(kYear);
    // In the first row the start is dark green and five items must turn green; in the others it is
    // green and the altitude must turn dark green. A decoder that left the colours alone would
    // fail either way.
    context.colours.fix.fill(c.before);
    context.colours.channels.fill(shade::kRed);  // left by an IPS-3000 record
    const LineResult result = DecodeRmcLine(ParsePlayedLine(c.sentence), settings, context);
    EXPECT_EQ(result.colours.fix, c.after) << c.name;
    // The channel colours belong to the satellite window, so they must come back as they went in.
    for (const forms::Color& colour : result.colours.channels) EXPECT_EQ(colour, shade::kRed) << c.name;
    EXPECT_EQ(result.satellites, SatelliteTexts{}) << c.name;
  }
}

// Showing error data fills the items of an invalid sentence but does not reach the map: no
// clipboard text and no locator in any of the four combinations. RmcMapCommand alone would still
// give a position part when error data is shown, so DecodeRmcLine has to hold it back.
TEST(RmcLineTest, InvalidSentencesLeaveTheClipboardWhateverTheSettings) {
  const std::string invalid = "$GPRMC,123519,V,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A";
  for (int show : {0, 1}) {
    for (int clear : {0, 1}) {
      Settings settings;
      settings.ShowErrorData = show;
      settings.MapClearEachFix = clear;
      const LineResult result = DecodeRmcLine(ParsePlayedLine(invalid), settings, DecodeContext(kYear));
      EXPECT_FALSE(result.clipboard) << show << clear;
      EXPECT_FALSE(result.locator) << show << clear;
    }
  }
}

// Follows three lines in order and carries the state between them by hand. 15:00:00 UTC on 31
// December is midnight in Japan on 1 January, so the date, the year and the weekday change as
// well.
TEST(RmcLineTest, TrackModeAndTimeLabels) {
  Settings settings;
  // Without clearing, the clipboard text loses its leading ORD=CLS line and earlier plots stay on
  // the map.
  settings.MapClearEachFix = 0;
  settings.JstDisplay = 1;
  settings.PlotTimeLabels = 1;
  settings.SetPcClock = 1;
  DecodeContext context(1999);
  const std::string sentence = "$GPRMC,150000,A,3539.491,N,13944.47,E,000.5,54.7,311299,,*6A";
  const LineResult first = DecodeRmcLine(ParsePlayedLine(sentence), settings, context);
  EXPECT_EQ(first.items[2], " JST: 2000/01/01 (土曜日) 00:00:00");
  EXPECT_EQ(first.clipboard, "ORD=POI/ido=35'39'29'0/kei=139'44'28'0/col=14\r\n");  // no time yet
  EXPECT_EQ(first.LastJstTime, (forms::DateTime{2000, 1, 1, 0, 0, 0}));
  EXPECT_EQ(first.clockSetting, forms::ToSysSeconds({1999, 12, 31, 15, 0, 0}));  // the instant, UTC

  // The label uses the time that the line before left; the clock was set
  // in this hour already.
  context.LastJstTime = first.LastJstTime;
  context.lastClockSetting = first.clockSetting;
  // This line's own time, 00:00:01 in Japan, is not a whole minute and would give no label. The
  // 00:00 in the text therefore proves that the label comes from the context and not from the line
  // being decoded.
  const LineResult second = DecodeRmcLine(
      ParsePlayedLine("$GPRMC,150001.25,A,3539.491,N,13944.47,E,000.5,54.7,311299,,*6A"), settings, context);
  EXPECT_EQ(second.clipboard, "ORD=POI/ido=35'39'29'0/kei=139'44'28'0/tex=00:00/col=14\r\n");
  EXPECT_FALSE(second.clockSetting);
  // The one change before the same sentence is decoded again, so the new clock setting can come
  // only from the missing last setting.
  context.lastClockSetting.reset();
  EXPECT_EQ(DecodeRmcLine(ParsePlayedLine("$GPRMC,150001.25,A,3539.491,N,13944.47,E,000.5,54.7,311299,,*6A"), settings,
                          context)
                .clockSetting,
            ClockInstant{forms::ToSysSeconds({1999, 12, 31, 15, 0, 1})} + std::chrono::milliseconds{250})
      << "not set yet this hour: the second second sets it, with its fraction";
  // The kept time has whole seconds: the .25 goes into the clock setting but not into LastJstTime.
  EXPECT_EQ(second.LastJstTime, (forms::DateTime{2000, 1, 1, 0, 0, 1}));

  // An invalid sentence converts nothing and keeps the time.
  context.LastJstTime = second.LastJstTime;
  const LineResult third =
      DecodeRmcLine(ParsePlayedLine("$GPRMC,150002,V,3539.491,N,13944.47,E,000.5,54.7,311299,,*6A"), settings, context);
  EXPECT_EQ(third.LastJstTime, second.LastJstTime);
}

}  // namespace
}  // namespace monitor

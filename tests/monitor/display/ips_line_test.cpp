/*
 * Builds satellite records with IpsRecord, changes a field or a channel group, and checks what
 * DecodeIpsLine makes of the line. Settings says what the user switched on, while DecodeContext
 * brings in what earlier lines left behind, such as colours and the last Japan time. The
 * LineResult holds the texts, the colours, the map command, the locator and the clock setting.
 * Each test decodes from a context of its own making, so an expected colour or time comes either
 * from the record or from a value the test put there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ips_test_record.h"
#include "monitor/display/line_decisions.h"
#include "monitor/state/ips_record.h"

namespace monitor {
namespace {

using testing::IpsRecord;

// With this year in the context, the record's two-digit year 95 comes out as 1995.
constexpr int kYear = 1999;
// Only the position part of the map command. The tests put the clear line before it and the colour
// with CR LF after it, and a time label goes between position and colour.
const std::string kPlot = "ORD=POI/ido=35'39'29'5/kei=139'44'28'3";

// Gives all fix colours one known starting value, so a test can tell a colour that decoding set
// from one it left alone.
DecodeContext ContextWithFix(forms::Color colour) {
  DecodeContext context(kYear);
  context.colours.fix.fill(colour);
  return context;
}

TEST(IpsLineTest, AValidRecordEndToEnd) {
  const LineResult result = DecodeIpsLine(IpsRecord().Str(), Settings{}, DecodeContext(kYear));
  EXPECT_EQ(result.valid, 1);
  // The order here is the index that the later tables use: 0 is the latitude, 2 the fix time, 3
  // the altitude, 7 the DOP class, 10 the oscillator and 12 the firmware version.
  const DisplayItems expected = {
      " N 035ﾟ39'29.5\"",
      " E 139ﾟ44'28.3\"",
      " GPS: 1995/06/12 (MON) 03:04:05",
      " 00123m",
      " 045km/h",
      " 090ﾟ",
      " GPS: 1995/06/12 (MON) 03:04:06",
      "5 ",
      " 5 SATELLITES",
      " TOKYO",
      " + 600Hz",
      " DMS",
      " 01",
  };
  EXPECT_EQ(result.items, expected);
  EXPECT_EQ(result.clipboard, "ORD=CLS\r\n" + kPlot + "/col=14\r\n");
  EXPECT_EQ(result.locator, " PM95UP");
  EXPECT_EQ(result.lineText, IpsRecord().Str());
  for (const forms::Color& c : result.colours.fix) EXPECT_EQ(c, shade::kGreen);
  for (const forms::Color& c : result.colours.channels) EXPECT_EQ(c, shade::kGreen);  // all channels "AAAFA"
  EXPECT_FALSE(result.LastJstTime);
  EXPECT_FALSE(result.clockSetting);
}

// Only a capital N makes the fix valid. A small n shows the same latitude text but counts as
// invalid, and S is invalid in either case.
TEST(IpsLineTest, FixStateDecidesColoursClipboardAndLocator) {
  struct Case {
    const char* name;
    const char* hemisphere;
    int showErrorData;
    int mapClear;
    forms::Color before;
    int valid;
    std::string latitude;
    forms::Color after;
    std::string clipboard;
    bool locator;
  };
  // MapClearEachFix puts the clear line in front. An invalid fix is plotted with /col=12 only when
  // ShowErrorData is 1; otherwise the colour stands alone. The starting colour differs from the
  // expected one where decoding must set it. Invalid fixes that are shown keep theirs, which is
  // why "n shown" stays green and "n shown dark" stays dark green.
  const Case cases[] = {
      {"N", "N", 0, 1, shade::kDarkGreen, 1, " N 035ﾟ39'29.5\"", shade::kGreen, "ORD=CLS\r\n" + kPlot + "/col=14\r\n",
       true},
      {"N track", "N", 0, 0, shade::kDarkGreen, 1, " N 035ﾟ39'29.5\"", shade::kGreen, kPlot + "/col=14\r\n", true},
      {"N shown", "N", 1, 1, shade::kDarkGreen, 1, " N 035ﾟ39'29.5\"", shade::kGreen,
       "ORD=CLS\r\n" + kPlot + "/col=14\r\n", true},
      {"n", "n", 0, 1, shade::kGreen, 0, " N 035ﾟ39'29.5\"", shade::kDarkGreen, "ORD=CLS\r\n/col=12\r\n", false},
      {"n track", "n", 0, 0, shade::kGreen, 0, " N 035ﾟ39'29.5\"", shade::kDarkGreen, "/col=12\r\n", false},
      {"n shown", "n", 1, 1, shade::kGreen, 0, " N 035ﾟ39'29.5\"", shade::kGreen, "ORD=CLS\r\n" + kPlot + "/col=12\r\n",
       false},
      {"n shown dark", "n", 1, 0, shade::kDarkGreen, 0, " N 035ﾟ39'29.5\"", shade::kDarkGreen, kPlot + "/col=12\r\n",
       false},
      {"S", "S", 0, 1, shade::kGreen, 0, " S 035ﾟ39'29.5\"", shade::kDarkGreen, "ORD=CLS\r\n/col=12\r\n", false},
      {"s", "s", 0, 1, shade::kGreen, 0, " S 035ﾟ39'29.5\"", shade::kDarkGreen, "ORD=CLS\r\n/col=12\r\n", false},
      {"S shown", "S", 1, 1, shade::kGreen, 0, " S 035ﾟ39'29.5\"", shade::kGreen, "ORD=CLS\r\n" + kPlot + "/col=12\r\n",
       false},
      {"other", "X", 0, 1, shade::kGreen, 0, "  035ﾟ39'29.5\"", shade::kDarkGreen, "ORD=CLS\r\n/col=12\r\n", false},
      {"blank", " ", 0, 1, shade::kGreen, 0, "  035ﾟ39'29.5\"", shade::kDarkGreen, "ORD=CLS\r\n/col=12\r\n", false},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.ShowErrorData = c.showErrorData;
    settings.MapClearEachFix = c.mapClear;
    const std::string record = IpsRecord().Set(ips::kLatitudeHemisphere, c.hemisphere).Str();
    const LineResult result = DecodeIpsLine(record, settings, ContextWithFix(c.before));
    EXPECT_EQ(result.valid, c.valid) << c.name;
    EXPECT_EQ(result.items[0], c.latitude) << c.name;
    for (const forms::Color& colour : result.colours.fix) EXPECT_EQ(colour, c.after) << c.name;
    EXPECT_EQ(result.clipboard, c.clipboard) << c.name;
    EXPECT_EQ(result.locator.has_value(), c.locator) << c.name;
  }
}

TEST(IpsLineTest, LiveAndPlayedBackRecordsDecodeAlike) {
  const std::string record = IpsRecord().Str();
  Settings settings;
  settings.JstDisplay = 1;
  const LineResult played = DecodeIpsLine(record, settings, DecodeContext(kYear));
  // A live line still carries its CR LF. That may change nothing but lineText, which keeps the
  // line exactly as it came.
  const LineResult live = DecodeIpsLine(record + "\r\n", settings, DecodeContext(kYear));
  EXPECT_EQ(live.valid, played.valid);
  EXPECT_EQ(live.items, played.items);
  EXPECT_EQ(live.satellites, played.satellites);
  EXPECT_EQ(live.colours, played.colours);
  EXPECT_EQ(live.clipboard, played.clipboard);
  EXPECT_EQ(live.locator, played.locator);
  EXPECT_EQ(live.LastJstTime, played.LastJstTime);
  EXPECT_EQ(live.lineText, record + "\r\n");
}

TEST(IpsLineTest, CodesInsideAndOutsideTheirTables) {
  struct Case {
    ips::FieldPos field;
    std::string code;
    int item;
    std::string text;
  };
  // The rows sit on both sides of each table's edge: '@' comes just before 'A', 'R' just after the
  // last DOP class 'Q', and '[' just after 'Z'. Oscillator letters count in steps of 200 Hz, so Z,
  // the 26th, gives 5200. Bytes above 0x7F must compare as unsigned: 0xA1 lies above '9' and gives
  // DMS, where a negative char would give DMD. An unknown seventh character in a time costs the
  // label and the weekday, but not the date and clock.
  const Case cases[] = {
      {ips::kDopClass, "A", 7, "1 "},
      {ips::kDopClass, "K", 7, "11～12 "},
      {ips::kDopClass, "Q", 7, "100～ "},
      {ips::kDopClass, "R", 7, "?????? "},
      {ips::kDopClass, "a", 7, "?????? "},
      {ips::kDopClass, "@", 7, "?????? "},
      {ips::kDopClass, "\xFF", 7, "?????? "},
      {ips::kDatum, "A", 9, " WGS-84"},
      {ips::kDatum, "Z", 9, " CORREGO ALEGRE"},
      {ips::kDatum, "[", 9, " ??????"},
      {ips::kDatum, "b", 9, " ??????"},
      {ips::kTcxoStatus, "_", 10, " UNLOCK"},
      {ips::kTcxoStatus, "A", 10, " + 200Hz"},
      {ips::kTcxoStatus, "Z", 10, " + 5200Hz"},
      {ips::kTcxoStatus, "a", 10, " - 200Hz"},
      {ips::kTcxoStatus, "z", 10, " - 5200Hz"},
      {ips::kTcxoStatus, "0", 10, " "},
      {ips::kTcxoStatus, "\xDF", 10, " "},
      {ips::kDisplayMode, "0", 11, " DMD"},
      {ips::kDisplayMode, "9", 11, " DMD"},
      {ips::kDisplayMode, ":", 11, " DMS"},
      {ips::kDisplayMode, "S", 11, " DMS"},
      {ips::kDisplayMode, " ", 11, " DMD"},
      {ips::kDisplayMode, "\xA1", 11, " DMS"},
      {ips::kSatellitesUsed, "8", 8, " 8 SATELLITES"},
      {ips::kAltitude, "  -12", 3, "   -12m"},
      {ips::kAltitude, "\xB1\xB2\x88\x9F\x81", 3, " ｱｲ亜\uFFFDm"},  // code page 932 shown as such
      {ips::kHeading, "\x81\x60 ", 5, " ～ ﾟ"},
      {ips::kFirmwareVersion, "\"\\", 12, " \"\\"},
      {ips::kFixTime, "950612Z030405", 2, " ???: 1995/06/12     03:04:05"},
  };
  for (const Case& c : cases) {
    const std::string record = IpsRecord().Set(c.field, c.code).Str();
    const LineResult result = DecodeIpsLine(record, Settings{}, DecodeContext(kYear));
    EXPECT_EQ(result.items[c.item], c.text) << "field at " << c.field.pos << " code " << c.code;
  }
}

TEST(IpsLineTest, ChannelGroupsFillTheSatelliteTable) {
  struct Case {
    std::string group;
    ChannelTexts texts;
    forms::Color colour;
  };
  // The five characters of a group are number, elevation, azimuth, status and signal. In "hjrEZ",
  // h is satellite 32, j and r are the last negative bands, E is unhealthy and red, and Z is
  // signal 25. Numbers run from A for 1 to X for 24, then from a for 25 to h for 32, so Y and i
  // leave the number empty while the other rows still fill. K as elevation and S as azimuth are
  // likewise beyond their bands.
  const Case cases[] = {
      {"AAAFA", {"SV  1", "  0ﾟ～+ 5ﾟ", "  0ﾟ～±5ﾟ", "衛星使用中", " 0 "}, shade::kGreen},
      {"hjrEZ", {"SV 32", "-86ﾟ～-90ﾟ", "±175ﾟ～180ﾟ", "衛星不健康", " 25 "}, shade::kRed},
      {"JBBAB", {"SV 10", " +6ﾟ～+15ﾟ", "+ 6ﾟ～+15ﾟ", "衛星探査中", " 1 "}, shade::kWhite},
      {"XbaBC", {"SV 24", "- 6ﾟ～-15ﾟ", "- 6ﾟ～-15ﾟ", "衛星同期中", " 2 "}, shade::kYellow},
      {"aJRCD", {"SV 25", "+86ﾟ～+90ﾟ", "+166ﾟ～+175ﾟ", "計測可能", " 3 "}, shade::kCyan},
      {"AKSDE", {"SV  1", "", "", "電波遮断", " 4 "}, shade::kLightGrey},
      {"YksAA", {"", "", "", "衛星探査中", " 0 "}, shade::kWhite},
      {"iAAAA", {"", "  0ﾟ～+ 5ﾟ", "  0ﾟ～±5ﾟ", "衛星探査中", " 0 "}, shade::kWhite},
  };
  for (const Case& c : cases) {
    const std::string record = IpsRecord().Channel(3, c.group).Str();
    const LineResult result = DecodeIpsLine(record, Settings{}, DecodeContext(kYear));
    EXPECT_EQ(result.satellites[3], c.texts) << c.group;
    EXPECT_EQ(result.colours.channels[3], c.colour) << c.group;
    EXPECT_EQ(result.satellites[2][kNumberRow], "SV  1") << c.group;  // its neighbours unchanged
    EXPECT_EQ(result.satellites[4][kNumberRow], "SV  1") << c.group;
  }
}

TEST(IpsLineTest, UnknownChannelStatusKeepsTheChannelColour) {
  // The last literal is in two pieces because a hex escape takes in every hex digit after it:
  // "\xFFA" would be one escape, not the byte 0xFF and the letter A.
  for (const std::string group : {"AAAGA", "AAA@A", "AAAfA",
                                  "AAA\xFF"
                                  "A"}) {
    DecodeContext context(kYear);
    context.colours.channels.fill(shade::kRed);
    const LineResult result = DecodeIpsLine(IpsRecord().Channel(5, group).Str(), Settings{}, context);
    EXPECT_EQ(result.satellites[5][kStatusRow], "??????");
    EXPECT_EQ(result.colours.channels[5], shade::kRed);
    // The neighbour has a known status, so its red from the context is overwritten. This shows
    // that only the unknown status keeps the old colour.
    EXPECT_EQ(result.colours.channels[4], shade::kGreen);
  }
  // The signal is the byte's distance from 'A' with no lower limit: '0' is 48 and 'A' is 65, which
  // gives -17.
  const LineResult low = DecodeIpsLine(IpsRecord().Channel(0, "AAAF0").Str(), Settings{}, DecodeContext(kYear));
  EXPECT_EQ(low.satellites[0][kSignalRow], "-17 ");
}

TEST(IpsLineTest, EachChannelReadsItsOwnGroup) {
  IpsRecord record;
  // Different letters for each channel, so a group read from the wrong offset gives a wrong number
  // and a wrong signal.
  const char* groups[] = {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE", "FFFFF", "GGGGG", "HHHHH"};
  for (int k = 0; k < 8; ++k) record.Channel(k, groups[k]);
  const LineResult result = DecodeIpsLine(record.Str(), Settings{}, DecodeContext(kYear));
  const char* numbers[] = {"SV  1", "SV  2", "SV  3", "SV  4", "SV  5", "SV  6", "SV  7", "SV  8"};
  const char* signals[] = {" 0 ", " 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", " 7 "};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(result.satellites[k][kNumberRow], numbers[k]) << k;
    EXPECT_EQ(result.satellites[k][kSignalRow], signals[k]) << k;
  }
  EXPECT_EQ(result.colours.channels[5], shade::kGreen);
  EXPECT_EQ(result.colours.channels[6], shade::kLightGrey);  // "G": no status, design colour kept
}

TEST(IpsLineTest, JapanTimeClockAndTimeLabel) {
  Settings settings;
  settings.JstDisplay = 1;
  settings.SetPcClock = 1;
  settings.PlotTimeLabels = 1;
  DecodeContext context(kYear);
  context.LastJstTime = forms::DateTime{1995, 6, 12, 12, 34, 0};  // left by the line before
  // The two times lie on either side of midnight in Japan: 14:59:59 plus nine hours is 23:59:59 on
  // the same day, and 15:00:00 is 00:00:00 on the 13th.
  const std::string record =
      IpsRecord().Set(ips::kFixTime, "9506127145959").Set(ips::kComputationTime, "9506127150000").Str();
  const LineResult result = DecodeIpsLine(record, settings, context);
  EXPECT_EQ(result.items[2], " JST: 1995/06/12 (月曜日) 23:59:59");
  EXPECT_EQ(result.items[6], " JST: 1995/06/13 (火曜日) 00:00:00");
  EXPECT_EQ(result.LastJstTime, (forms::DateTime{1995, 6, 13, 0, 0, 0}));        // the second time is kept
  EXPECT_EQ(result.clockSetting, forms::ToSysSeconds({1995, 6, 12, 15, 0, 0}));  // the instant, UTC
  // The label is 12:34, the time the context brought from the line before, not a time of this
  // record.
  EXPECT_EQ(result.clipboard, "ORD=CLS\r\n" + kPlot + "/tex=12:34/col=14\r\n");
  EXPECT_EQ(result.locator, " PM95UP");

  // With playback active the same record gives no clock setting, so playing back a recording does
  // not set the PC clock to an old time.
  context.PlaybackActive = 1;
  EXPECT_FALSE(DecodeIpsLine(record, settings, context).clockSetting);

  // A computation time that is no time leaves the fix time's conversion.
  const std::string broken =
      IpsRecord().Set(ips::kFixTime, "9506127150000").Set(ips::kComputationTime, "95061271500xx").Str();
  // Playback must be off again, or the clock setting checked below would be missing whatever the
  // record holds.
  context.PlaybackActive = 0;
  const LineResult partly = DecodeIpsLine(broken, settings, context);
  EXPECT_EQ(partly.items[6], " JST: ??????");
  EXPECT_EQ(partly.LastJstTime, (forms::DateTime{1995, 6, 13, 0, 0, 0}));
  EXPECT_EQ(partly.clockSetting, forms::ToSysSeconds({1995, 6, 12, 15, 0, 0}));
}

TEST(IpsLineTest, ShortAndDamagedLinesStaySafe) {
  // The handlers only see 108 or 110 bytes, but nothing must read beyond a line.
  const std::string record = IpsRecord().Str();
  // The result turns valid at 20 bytes and not at 19, so the hemisphere letter is the twentieth
  // byte. Fields beyond the cut may be missing without making the fix invalid.
  for (std::size_t length : {0u, 1u, 19u, 20u, 27u, 63u, 70u, 103u, 106u, 107u}) {
    const LineResult result = DecodeIpsLine(record.substr(0, length), Settings{}, DecodeContext(kYear));
    EXPECT_EQ(result.valid, length >= 20 ? 1 : 0) << length;
  }
  // A record of full length passes any length check, so here the zero bytes themselves reach the
  // table lookups.
  std::string zeros(ips::kRecordLength, '\0');
  const LineResult result = DecodeIpsLine(zeros, Settings{}, DecodeContext(kYear));
  EXPECT_EQ(result.valid, 0);
  EXPECT_EQ(result.items[7], "?????? ");
}

}  // namespace
}  // namespace monitor

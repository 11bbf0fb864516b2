// GGA, GSA and GSV into the receiver's view, and the view into the texts
// of the windows.
#include "monitor/display/receiver_sentences.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ips_test_record.h"
#include "monitor/display/receiver_texts.h"
#include "monitor/tables/lookup_tables.h"
#include "nmea_test_sentence.h"

namespace monitor {
namespace {

using monitor::testing::NmeaSentence;

// A receiver's sentences handed over one after another, as the handlers do.
class Receiver {
 public:
  // Memory and view carry over from one call to the next, so the order of the sentences is part of
  // each test. `now` is the time of day in seconds.
  SentenceEffect Send(const std::string& line, double now = 0) {
    texts_.push_back(line);  // the parsed line's views live as long as its text
    return ApplySentence(ParsePlayedLine(texts_.back()), now, memory, view);
  }
  // NmeaSentence makes a full line with its checksum from the bare body. Damaged lines go through
  // Send instead, which takes the text as it is.
  SentenceEffect SendBody(const std::string& body, double now = 0) { return Send(NmeaSentence(body), now); }
  // The satellites in view as "talker prn", in the view's order.
  std::vector<std::string> Sky() const {
    // No sky yet and a sky without satellites both give an empty list. A test that must tell them
    // apart has to look at view.sky itself.
    std::vector<std::string> out;
    if (!view.sky) return out;
    for (const SkySatellite& s : *view.sky)
      out.push_back(std::string(s.talker.begin(), s.talker.end()) + " " + std::to_string(s.prn));
    return out;
  }
  SentenceMemory memory;
  ReceiverView view;

 private:
  // A deque leaves its elements in place when one is added at the end. A vector could move its
  // strings as it grows, and views into short strings would then point at freed memory.
  std::deque<std::string> texts_;
};

TEST(ReceiverSentencesTest, GgaGivesAltitudeSatellitesAndHdopOfAnyTalker) {
  struct Row {
    std::string body;
    std::optional<double> altitude, geoid;
    std::optional<int> used;
    std::optional<double> hdop;
    std::optional<FixMode> mode;
  };
  // The fix mode follows from quality and altitude: quality 1 or 2 with an altitude is 3D, quality
  // 1 without one is 2D, quality 0 is no fix, and an empty quality leaves the mode unknown. Empty
  // fields stay empty rather than turning into zero.
  const Row rows[] = {
      {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", 545.4, 46.9, 8, 0.9, FixMode::ThreeD},
      {"GNGGA,123519.00,3539.4917,N,13944.4717,E,2,12,0.62,-12.3,M,39.0,M,1.0,0000", -12.3, 39.0, 12, 0.62,
       FixMode::ThreeD},
      {"BDGGA,123519,3539.4917,N,13944.4717,E,1,05,1.8,,M,,M,,", std::nullopt, std::nullopt, 5, 1.8, FixMode::TwoD},
      {"GPGGA,,,,,,0,00,99.99,,,,,,", std::nullopt, std::nullopt, 0, 99.99, FixMode::None},
      {"GPGGA,123519,,,,,,,,,,,,,", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Row& r : rows) {
    // A new receiver for each row, because an RMC or a value remembered from an earlier sentence
    // would change the result.
    Receiver rx;
    const SentenceEffect effect = rx.SendBody(r.body);
    EXPECT_TRUE(effect.used) << r.body;
    EXPECT_TRUE(effect.cycleEnd) << r.body << ": a receiver without RMC ends its cycle at GGA";
    EXPECT_EQ(rx.view.altitudeM, r.altitude) << r.body;
    EXPECT_EQ(rx.view.geoidSeparationM, r.geoid) << r.body;
    EXPECT_EQ(rx.view.satellitesUsed, r.used) << r.body;
    EXPECT_EQ(rx.view.hdop, r.hdop) << r.body;
    EXPECT_EQ(rx.view.fixMode, r.mode) << r.body;
    EXPECT_TRUE(rx.memory.fillsWindows) << r.body;
  }
}

TEST(ReceiverSentencesTest, AWrongOrMissingChecksumLeavesTheViewAlone) {
  const std::string good = NmeaSentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
  // Four kinds of damage: the checksum cut off, the checksum replaced by 00, a GSV cut after 25
  // characters with a false ending, and a GSA whose satellite 09 becomes 07 at index 12 while its
  // checksum stays as it was.
  for (const std::string& bad : {good.substr(0, good.size() - 3), good.substr(0, good.size() - 2) + "00",
                                 NmeaSentence("GPGSV,1,1,01,09,88,089,31").substr(0, 25) + "X*00",
                                 NmeaSentence("GPGSA,A,3,09,,,,,,,,,,,,1.0,1.0,1.0").replace(12, 1, "7")}) {
    Receiver rx;
    EXPECT_FALSE(rx.Send(bad).used) << bad;
    EXPECT_EQ(rx.view, ReceiverView{}) << bad;
    EXPECT_FALSE(rx.memory.fillsWindows) << bad;
  }
  // RMC keeps its own rule: it ends the cycle whatever its checksum.
  Receiver rx;
  // The checksum 00 is wrong here, yet the cycle ends. The same receiver then gets the GGA, so
  // what the RMC left in memory decides the second result.
  EXPECT_TRUE(rx.Send("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00").cycleEnd);
  EXPECT_FALSE(rx.memory.fillsWindows) << "an RMC alone fills no window";
  EXPECT_FALSE(rx.SendBody("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,").cycleEnd)
      << "after an RMC the GGA ends no cycle";
}

TEST(ReceiverSentencesTest, GsaOfOneCycleAreMergedPerSystem) {
  Receiver rx;
  // The SNRs are 31, 25 and 20, and the Galileo satellite that follows has 33. Number 11 occurs
  // under both talkers, so a GSA that matched by number alone would mark the wrong one too.
  rx.SendBody("GPGSV,1,1,03,09,88,089,31,65,40,120,25,11,30,200,20");  // GP 9, GP 65 (GLONASS numbers), GP 11
  rx.SendBody("GAGSV,1,1,01,11,45,300,33");
  // NMEA 4.1: one GSA for each system, told by its last field.
  rx.SendBody("GNGSA,A,3,09,,,,,,,,,,,,1.8,1.0,1.5,1");
  rx.SendBody("GNGSA,A,3,11,,,,,,,,,,,,1.8,1.0,1.5,3");
  EXPECT_EQ(rx.Sky(), (std::vector<std::string>{"GA 11", "GP 9", "GP 65", "GP 11"}))
      << "used first (GPS 9 and Galileo 11, not GPS 11), then by SNR";
  EXPECT_EQ(rx.view.fixMode, FixMode::ThreeD);
  EXPECT_EQ(rx.view.pdop, 1.8);
  EXPECT_EQ(rx.view.hdop, 1.0);
  EXPECT_EQ(rx.view.vdop, 1.5);
  // Without a system id the numbers tell: 65..96 are GLONASS.
  rx.SendBody("GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
  // The RMC closed the earlier set, so only 65 counts as used and moves to the front. The others
  // fall back to the order of their SNR: 33, 31 and 20.
  rx.SendBody("GNGSA,A,2,65,,,,,,,,,,,,2.5,2.0,1.5");
  EXPECT_EQ(rx.Sky(), (std::vector<std::string>{"GP 65", "GA 11", "GP 9", "GP 11"}))
      << "a GSA after another sentence begins a new set";
  EXPECT_EQ(rx.view.fixMode, FixMode::TwoD);
  // A system without a fix in the same cycle does not lower the mode.
  rx.SendBody("GNGSA,A,1,,,,,,,,,,,,,2.5,2.0,1.5,3");
  EXPECT_EQ(rx.view.fixMode, FixMode::TwoD);
}

// A GSV names the number of messages in its cycle, its own place among them and the satellites in
// view. The sky takes over a cycle only once all its messages have come in order.
TEST(ReceiverSentencesTest, AGsvCycleIsShownWhenWholeAndPerTalker) {
  struct Row {
    const char* name;
    std::vector<std::string> bodies;
    std::vector<std::string> sky;  // empty: no sky yet
  };
  // Without a GSA the order is by SNR, and satellites without one come last: 68 has 45, 65 has 42,
  // 66 has 38, 67 has 30, and 69 has none. In the last row satellite 1 counts with its stronger
  // 40, not 20, and so comes before satellite 2 with 25. The second signal's cycle must not remove
  // satellite 2, which it doesn't list.
  const Row rows[] = {
      {"one message", {"GPGSV,1,1,02,09,88,089,31,12,12,300,"}, {"GP 9", "GP 12"}},
      {"two messages",
       {"GLGSV,2,1,05,65,45,123,42,66,30,045,38,67,12,300,30,68,67,200,45", "GLGSV,2,2,05,69,05,010,"},
       {"GL 68", "GL 65", "GL 66", "GL 67", "GL 69"}},
      {"cut short: the first message again", {"GPGSV,2,1,05,01,45,123,42", "GPGSV,2,1,05,02,45,123,42"}, {}},
      {"out of order", {"GPGSV,2,2,05,01,45,123,42", "GPGSV,2,1,05,02,45,123,42"}, {}},
      {"a message lost", {"GPGSV,3,1,09,01,45,123,42", "GPGSV,3,3,09,02,45,123,42"}, {}},
      {"a cut cycle, then a whole one", {"GPGSV,2,1,05,01,45,123,42", "GPGSV,1,1,01,03,10,100,20"}, {"GP 3"}},
      {"none in view", {"GPGSV,1,1,00"}, {}},
      {"talkers kept apart",
       {"GPGSV,1,1,01,01,10,100,20", "GAGSV,1,1,01,01,10,100,30", "GBGSV,1,1,01,23,10,100,25",
        "BDGSV,1,1,01,24,10,100,10", "GQGSV,1,1,01,02,10,100,,", "QZGSV,1,1,01,03,10,100,"},
       {"GA 1", "GB 23", "GP 1", "BD 24", "GQ 2", "QZ 3"}},
      {"a talker's new cycle replaces its old one",
       {"GPGSV,1,1,01,01,10,100,20", "GLGSV,1,1,01,70,10,100,20", "GPGSV,1,1,01,02,10,100,20"},
       {"GP 2", "GL 70"}},
      {"NMEA 4.1: a cycle for each signal, one satellite once at its strongest",
       {"GPGSV,1,1,02,01,10,100,20,02,20,200,25,1", "GPGSV,1,1,01,01,10,100,40,8"},
       {"GP 1", "GP 2"}},
  };
  for (const Row& r : rows) {
    Receiver rx;
    for (const std::string& body : r.bodies) rx.SendBody(body);
    // An empty expected list means that no sky may exist at all. "none in view" is the exception,
    // being a whole cycle that lists nothing, so it goes on to the comparison of the lists.
    if (r.sky.empty() && r.name != std::string("none in view")) {
      EXPECT_FALSE(rx.view.sky) << r.name;
      continue;
    }
    EXPECT_EQ(rx.Sky(), r.sky) << r.name;
  }
  // Mid-cycle nothing shown changes: the windows are left alone.
  Receiver cycle;
  EXPECT_TRUE(cycle.SendBody("GPGGA,123519,,,,,0,00,,,,,,,").viewChanged);
  // The first of two messages is only collected. The change is reported with the second, when the
  // cycle is whole.
  EXPECT_FALSE(cycle.SendBody("GPGSV,2,1,05,01,45,123,42").viewChanged);
  EXPECT_TRUE(cycle.SendBody("GPGSV,2,2,05,02,45,123,42").viewChanged);
  EXPECT_TRUE(Receiver().SendBody("GPGSV,2,1,05,01,45,123,42").viewChanged) << "the first: the windows fill";

  // Empty fields are unknown, not zero.
  Receiver rx;
  rx.SendBody("GPGSV,1,1,02,09,,,31,12,12,300,");
  ASSERT_TRUE(rx.view.sky);
  const SkySatellite& first = (*rx.view.sky)[0];
  EXPECT_EQ(first.elevation, std::nullopt);
  EXPECT_EQ(first.azimuth, std::nullopt);
  EXPECT_EQ(first.snr, 31);
  EXPECT_EQ((*rx.view.sky)[1].snr, std::nullopt);
  // With no GSA to mark satellites as used, the SNR alone decides the status: none means
  // searching, any value here means measurable.
  EXPECT_EQ((*rx.view.sky)[1].status, SatelliteStatus::Searching);
  EXPECT_EQ(first.status, SatelliteStatus::Measurable);
}

TEST(ReceiverSentencesTest, ATalkerNotHeardForFiveSecondsLeavesTheSky) {
  Receiver rx;
  // The clock restarts at midnight, so the age has to be counted across it: from 86398 to 1 is 2 +
  // 1 = 3 seconds, not a negative time. Both talkers are still within the limit at the next GGA.
  rx.SendBody("GPGSV,1,1,01,01,10,100,20", 86398.0);  // two seconds before midnight
  rx.SendBody("GLGSV,1,1,01,70,10,100,25", 86399.0);
  rx.SendBody("GPGGA,235959,,,,,0,00,,,,,,,", 1.0);  // three seconds later, across midnight
  EXPECT_EQ(rx.Sky(), (std::vector<std::string>{"GL 70", "GP 1"}));
  rx.SendBody("GLGSV,1,1,01,70,10,100,25", 3.0);
  rx.SendBody("GPGGA,000004,,,,,0,00,,,,,,,", 3.5);  // GP last heard 5.5 s ago
  EXPECT_EQ(rx.Sky(), (std::vector<std::string>{"GL 70"}));
  // GLONASS was last heard at 3.0, six seconds ago. When the last talker goes, the sky becomes
  // unset and not an empty list.
  rx.SendBody("GPGGA,000010,,,,,0,00,,,,,,,", 9.0);
  EXPECT_FALSE(rx.view.sky) << "no talker left";
}

TEST(ReceiverSentencesTest, TheWindowsShowEightOfTheSkyInTheRecordsForms) {
  Receiver rx;
  rx.SendBody("GNGGA,123519,3539.4917,N,13944.4717,E,1,04,1.4,40.4,M,39.0,M,,");
  // Ten GPS satellites in three messages, and four more from other systems below, make 14 for
  // eight places. The SNRs are spread so that both the choice and the order can be checked.
  rx.SendBody("GPGSV,3,1,10,09,88,089,31,12,-3,300,,17,67,200,45,25,30,045,");
  rx.SendBody("GPGSV,3,2,10,31,12,120,22,04,45,123,42,05,6,180,11,06,20,350,");
  rx.SendBody("GPGSV,3,3,10,07,10,010,09,08,5,011,08");
  rx.SendBody("GLGSV,1,1,01,65,40,120,25");
  rx.SendBody("GAGSV,1,1,01,11,45,300,33");
  rx.SendBody("BDGSV,1,1,01,23,20,355,19");
  rx.SendBody("GQGSV,1,1,01,02,80,010,44");
  // This GSA has no system id, so 09 is matched to GPS and 65 to GLONASS by number. The next two
  // carry ids 3 and 4, since 11 and 23 alone would read as GPS numbers.
  rx.SendBody("GNGSA,A,3,09,65,,,,,,,,,,,1.8,1.4,1.1");  // GPS and GLONASS told by their numbers
  rx.SendBody("GNGSA,A,3,11,,,,,,,,,,,,1.8,1.4,1.1,3");  // Galileo
  rx.SendBody("GNGSA,A,3,23,,,,,,,,,,,,1.8,1.4,1.1,4");  // BeiDou
  const ReceiverTexts t = NmeaReceiverTexts(rx.view, rx.memory, Settings{}, DecodeContext(1995));
  EXPECT_EQ(t.altitude, " 00040m");
  EXPECT_EQ(t.altitudeColour, shade::kGreen) << "3D";
  EXPECT_EQ(t.status[0], "") << "no RMC yet: no date to show the time with";
  EXPECT_EQ(t.status[1], "1 ") << "HDOP 1.4 in the record's DOP classes";
  EXPECT_EQ(t.status[2], " 4 SATELLITES");
  EXPECT_EQ(t.status[3], " WGS-84");
  EXPECT_EQ(t.status[4], "") << "NMEA tells no oscillator";
  EXPECT_EQ(t.status[5], " DMD");
  EXPECT_EQ(t.status[6], "") << "nor a ROM version";
  struct Channel {
    std::string number, elevation, azimuth, status, signal;
    forms::Color colour;
  };
  // Used satellites come first with SNR 33, 31, 25 and 19, ahead of an unused one with 45. An
  // azimuth above 180 is shown as west: 300 - 360 = -60 lies in the band from -56 to -65, and 200
  // becomes -160. Talker GQ is shown as QZ. Satellites 5, 7 and 8 are too weak for a place, and 6,
  // 12 and 25 have no SNR.
  const Channel channels[] = {
      // Used, by SNR; then the strongest in view; the rest left out.
      {"GA 11", "+36ﾟ～+45ﾟ", "-56ﾟ～-65ﾟ", "衛星使用中", " 33 ", shade::kGreen},
      {"SV  9", "+86ﾟ～+90ﾟ", "+86ﾟ～+95ﾟ", "衛星使用中", " 31 ", shade::kGreen},
      {"GL 65", "+36ﾟ～+45ﾟ", "+116ﾟ～+125ﾟ", "衛星使用中", " 25 ", shade::kGreen},
      {"BD 23", "+16ﾟ～+25ﾟ", "  0ﾟ～±5ﾟ", "衛星使用中", " 19 ", shade::kGreen},  // 355: 5 west
      {"SV 17", "+66ﾟ～+75ﾟ", "-156ﾟ～-165ﾟ", "計測可能", " 45 ", shade::kCyan},
      {"QZ 02", "+76ﾟ～+85ﾟ", "+ 6ﾟ～+15ﾟ", "計測可能", " 44 ", shade::kCyan},
      {"SV  4", "+36ﾟ～+45ﾟ", "+116ﾟ～+125ﾟ", "計測可能", " 42 ", shade::kCyan},
      {"SV 31", " +6ﾟ～+15ﾟ", "+116ﾟ～+125ﾟ", "計測可能", " 22 ", shade::kCyan},
  };
  for (std::size_t k = 0; k < std::size(channels); ++k) {
    const ChannelTexts& texts = t.satellites[k];
    EXPECT_EQ(texts[kNumberRow], channels[k].number) << k;
    EXPECT_EQ(texts[kElevationRow], channels[k].elevation) << k;
    EXPECT_EQ(texts[kAzimuthRow], channels[k].azimuth) << k;
    EXPECT_EQ(texts[kStatusRow], channels[k].status) << k;
    EXPECT_EQ(texts[kSignalRow], channels[k].signal) << k;
    EXPECT_EQ(t.channels[k], channels[k].colour) << k;
  }
  ASSERT_TRUE(rx.view.sky);
  EXPECT_EQ(rx.view.sky->size(), 14u) << "the view keeps every satellite in view";
  // With the date of an RMC the GGA's time shows as the time item does.
  rx.SendBody("GNRMC,123520,A,3539.4917,N,13944.4717,E,000.5,54.7,120695,,,A");
  Settings jst;
  jst.JstDisplay = 1;
  // The time is the GGA's 12:35:19 and not the RMC's 12:35:20; the RMC gives only the date,
  // 120695. Japan time adds nine hours, which makes 21:35:19.
  EXPECT_EQ(NmeaReceiverTexts(rx.view, rx.memory, Settings{}, DecodeContext(1995)).status[0],
            " UTC: 1995/06/12     12:35:19");
  EXPECT_EQ(NmeaReceiverTexts(rx.view, rx.memory, jst, DecodeContext(1995)).status[0],
            " JST: 1995/06/12 (月曜日) 21:35:19");

  // In view without SNR: white; fewer than eight: the rest empty and grey.
  Receiver few;
  // Only the number is known here. Empty elevation, azimuth and SNR must give empty texts, not the
  // band around zero.
  few.SendBody("GPGSV,1,1,01,05,,,");
  const ReceiverTexts f = NmeaReceiverTexts(few.view, few.memory, Settings{}, DecodeContext(1995));
  EXPECT_EQ(f.satellites[0], (ChannelTexts{"SV  5", "", "", "衛星探査中", ""}));
  EXPECT_EQ(f.channels[0], shade::kWhite);
  EXPECT_EQ(f.satellites[1], ChannelTexts{});
  EXPECT_EQ(f.channels[1], shade::kLightGrey);
  EXPECT_EQ(f.altitude, "");
  EXPECT_EQ(f.altitudeColour, shade::kDarkGreen);
}

TEST(ReceiverSentencesTest, AltitudeAndDopTextsInTheRecordsForm) {
  // Altitudes are rounded to whole metres, so 40.4 gives 40 and 40.5 gives 41. The number takes
  // five places with the sign counted among them, as in -0012, and 123456 is held at 99999 to fit.
  const std::pair<std::optional<double>, std::string> altitudes[] = {
      {40.4, " 00040m"}, {40.5, " 00041m"}, {-12.3, " -0012m"}, {123456.0, " 99999m"}, {std::nullopt, ""}};
  for (const auto& [metres, text] : altitudes) EXPECT_EQ(AltitudeText(metres), text) << text;
  // DopClass gives an index into CountRangeTexts. The DOP is rounded first: 1.4 is class 1 and 1.5
  // is class 2, while 99.99 becomes 100 and leaves the class 51～99. The lowest class is 1, so 0.4
  // does not end up at zero.
  const std::pair<double, std::string_view> dops[] = {{0.4, "1"},       {1.4, "1"},       {1.5, "2"},      {10.4, "10"},
                                                      {12.0, "11～12"}, {99.0, "51～99"}, {99.99, "100～"}};
  for (const auto& [dop, text] : dops) EXPECT_EQ(CountRangeTexts[static_cast<std::size_t>(DopClass(dop))], text) << dop;
}

TEST(ReceiverSentencesTest, AnIpsRecordsChannelsAtTheMiddleOfTheirBands) {
  const std::string record = testing::IpsRecord()
                                 .Channel(0, "AAAFA")
                                 .Channel(1, "hjrEZ")
                                 .Channel(2, "JEaCK")
                                 .Channel(3,
                                          "Y"
                                          "AAFA")
                                 .Str();
  const ReceiverView view = IpsReceiverView(record);
  EXPECT_EQ(view.altitudeM, 123);
  EXPECT_EQ(view.satellitesUsed, 5);
  ASSERT_TRUE(view.sky);
  // Eight channels less the one with Y. The four that the test leaves unset carry the record's own
  // groups and count too.
  ASSERT_EQ(view.sky->size(), 7u) << "the channel of letter Y names no satellite";
  const SkySatellite& used = (*view.sky)[0];
  EXPECT_TRUE(used.used);
  EXPECT_EQ(used.status, SatelliteStatus::Used);
  for (const SkySatellite& s : *view.sky) {
    if (s.prn == 32) {
      // Group "hjrEZ": j stands for -86 to -90 with its middle at -88, r is the band around south
      // with its middle at 180, and Z is signal 25.
      EXPECT_EQ(s.elevation, -88);
      EXPECT_EQ(s.azimuth, 180);
      EXPECT_EQ(s.snr, 25);
      EXPECT_EQ(s.status, SatelliteStatus::Unhealthy);
    }
    if (s.prn == 10) {
      // Group "JEaCK": E is +36 to +45 and gives 40, a is 6 to 15 degrees west and gives 360 - 10
      // = 350, and K is signal 10.
      EXPECT_EQ(s.elevation, 40);
      EXPECT_EQ(s.azimuth, 350);
      EXPECT_EQ(s.status, SatelliteStatus::Measurable);
      EXPECT_EQ(s.snr, 10);
    }
  }
  // The band of each middle is its own band again.
  for (unsigned char c = 'A'; c <= 'J'; ++c) EXPECT_EQ(ElevationCodeOf(*ElevationOfCode(c)), c);
  // Going from letter to middle and back must give the same letter, or a satellite would be shown
  // in a neighbouring band. The loops stop at the last letter with a band, because the result is
  // dereferenced without a check.
  for (unsigned char c = 'a'; c <= 'j'; ++c) EXPECT_EQ(ElevationCodeOf(*ElevationOfCode(c)), c);
  for (unsigned char c = 'A'; c <= 'R'; ++c) EXPECT_EQ(AzimuthCodeOf(*AzimuthOfCode(c)), c);
  for (unsigned char c = 'a'; c <= 'r'; ++c) EXPECT_EQ(AzimuthCodeOf(*AzimuthOfCode(c)), c);
  // K and s are the first letters past the bands: they give no value, so a caller has to test the
  // result before using it.
  EXPECT_FALSE(ElevationOfCode('K'));
  EXPECT_FALSE(AzimuthOfCode('s'));
}

}  // namespace
}  // namespace monitor

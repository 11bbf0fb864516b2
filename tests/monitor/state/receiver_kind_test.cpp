/*
 * Pins how a line is told apart by its first characters and its length, which receiver a speed
 * setting stands for, and when a sentence's checksum counts as good. Lines are classified in two
 * forms: as played, without a line end, and as received, with CR LF still on. The three tests
 * share only the sample record, and none depends on another.
 */
#include "monitor/state/receiver_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace monitor {
namespace {

// The four-character mark and 104 filler characters make 108, the full length of a record without
// its line end; the filler shows that the classifier looks at nothing else.
const std::string kRecord = "SONY" + std::string(104, 'x');

TEST(ReceiverKind, ClassifiesLinesOfEveryTalkerAndLength) {
  struct Row {
    const char* name;
    std::string text;
    LineKind played;    // without the line end
    LineKind received;  // the same text with CR LF
  };
  // A sentence needs "$", two upper-case letters other than a leading P, and a known three-letter
  // type. No comma is needed after the type, as "$XYRMC" shows, and nothing may stand before the
  // "$".
  const Row rows[] = {
      {"IPS-3000 record", kRecord, LineKind::Ips, LineKind::Ips},
      {"record one short", kRecord.substr(1), LineKind::Other, LineKind::Other},
      {"record one long", kRecord + "x", LineKind::Other, LineKind::Other},
      {"lower-case mark", "sony" + kRecord.substr(4), LineKind::Other, LineKind::Other},
      {"GPS talker", "$GPRMC,123519,A", LineKind::Rmc, LineKind::Rmc},
      {"multi-GNSS talker", "$GNRMC,123519,A", LineKind::Rmc, LineKind::Rmc},
      {"GLONASS", "$GLRMC,", LineKind::Rmc, LineKind::Rmc},
      {"Galileo", "$GARMC,", LineKind::Rmc, LineKind::Rmc},
      {"BeiDou GB", "$GBRMC,", LineKind::Rmc, LineKind::Rmc},
      {"BeiDou BD", "$BDRMC,", LineKind::Rmc, LineKind::Rmc},
      {"QZSS GQ", "$GQRMC,", LineKind::Rmc, LineKind::Rmc},
      {"QZSS QZ", "$QZRMC,", LineKind::Rmc, LineKind::Rmc},
      {"any two upper-case letters", "$XYRMC", LineKind::Rmc, LineKind::Rmc},
      {"lower-case talker", "$gpRMC,", LineKind::Other, LineKind::Other},
      {"digit in the talker", "$G1RMC,", LineKind::Other, LineKind::Other},
      {"proprietary", "$PRMC,", LineKind::Other, LineKind::Other},
      // A maker's own sentence that ends in RMC: "$P", the maker, its name.
      {"proprietary PGRMC", "$PGRMC,,2,,,,,,,,,,,,*37", LineKind::Other, LineKind::Other},
      {"proprietary PXRMC", "$PXRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", LineKind::Other,
       LineKind::Other},
      {"other sentence", "$GPVTG,054.7,T", LineKind::Other, LineKind::Other},
      {"fix data", "$GNGGA,123519", LineKind::Gga, LineKind::Gga},
      {"DOP and satellites used", "$GPGSA,A,3", LineKind::Gsa, LineKind::Gsa},
      {"satellites in view", "$BDGSV,1,1,00", LineKind::Gsv, LineKind::Gsv},
      {"proprietary GSV", "$PGGSV,1", LineKind::Other, LineKind::Other},
      {"RMB is not RMC", "$GPRMB,A", LineKind::Other, LineKind::Other},
      {"mark cut short", "$GPRM", LineKind::Other, LineKind::Other},
      {"blank first", " $GPRMC,", LineKind::Other, LineKind::Other},
      {"empty", "", LineKind::Other, LineKind::Other},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ClassifyLine(r.text), r.played) << r.name;
    // CR LF is added here, so a record is 110 characters long as received.
    EXPECT_EQ(ClassifyReceivedLine(r.text + "\r\n"), r.received) << r.name;
  }
  // A received record counts its line end: the 108 characters alone are not one.
  EXPECT_EQ(ClassifyReceivedLine(kRecord), LineKind::Other);
}

TEST(ReceiverKind, TheSpeedSettingNamesTheReceiver) {
  EXPECT_EQ(SelectedReceiver("9600"), ReceiverKind::Ips3000);
  EXPECT_EQ(SelectedReceiver("4800"), ReceiverKind::Nmea);
  // A speed that belongs to neither receiver gives no kind instead of falling back to one of them.
  EXPECT_EQ(SelectedReceiver("38400"), std::nullopt);
  EXPECT_TRUE(NmeaReceiverSelected("4800"));
  EXPECT_FALSE(NmeaReceiverSelected("9600"));
  EXPECT_FALSE(NmeaReceiverSelected(""));
}

TEST(ReceiverKind, TellsSentencesWithAGoodChecksum) {
  struct Row {
    const char* name;
    std::string line;
    bool good;
  };
  // The checksum is the XOR of the characters between "$" and "*": for "GPGGA,1" that is 4B.
  // Changing the last W of the long sentence to E moves its sum from 6A to 78, so the old digits
  // no longer match. "GPRMC,123519" does sum to 6A, so the rows with trailing bytes and without a
  // dollar are refused for their form alone.
  const Row rows[] = {
      {"RMC with CR LF", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n", true},
      {"without the line end", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", true},
      {"short sentence", "$GPGGA,1*4B\r\n", true},
      {"lower-case hex taken too", "$GPGGA,1*4b\r\n", true},
      {"one character changed", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,E*6A\r\n", false},
      {"no checksum", "$GPRMC,123519,A,4807.038,N\r\n", false},
      {"one hex digit", "$GPRMC,1*6\r\n", false},
      {"not hex", "$GPRMC,1*6G\r\n", false},
      {"bytes after the checksum", "$GPRMC,123519*6A x\r\n", false},
      {"no dollar", "GPRMC,123519*6A\r\n", false},
      {"empty", "", false},
  };
  // The line end is optional, but nothing else may follow the two hex digits.
  for (const Row& r : rows) EXPECT_EQ(HasGoodChecksum(r.line), r.good) << r.name;
}

}  // namespace
}  // namespace monitor

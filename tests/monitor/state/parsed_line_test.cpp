#include "monitor/state/parsed_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace monitor {
namespace {

TEST(ParsedLineTest, CutsEveryFieldUpToTheChecksum) {
  struct Row {
    std::string line;
    std::string talker, type;
    std::vector<std::string> fields;  // from field 1
    int commas;
    nmea::Checksum checksum;
  };
  const Row rows[] = {
      {"$GPGGA,1*4B\r\n", "GP", "GGA", {"$GPGGA", "1"}, 1, nmea::Checksum::Good},
      {"$GPGGA,1*4C", "GP", "GGA", {"$GPGGA", "1"}, 1, nmea::Checksum::Bad},
      {"$GPGGA,1*4", "GP", "GGA", {"$GPGGA", "1*4"}, 1, nmea::Checksum::Absent},
      // A "*" without two hex digits after it is no checksum's room: the
      // text stays in its field, and a comma in it still cuts one.
      {"$GPGGA,1*4G", "GP", "GGA", {"$GPGGA", "1*4G"}, 1, nmea::Checksum::Bad},
      {"$GPRMC,A*6,", "GP", "RMC", {"$GPRMC", "A*6", ""}, 2, nmea::Checksum::Bad},
      {"$GNGSA,A,3,,,*", "GN", "GSA", {"$GNGSA", "A", "3", "", "", "*"}, 5, nmea::Checksum::Absent},
      {"$GLGSV,1,1,00", "GL", "GSV", {"$GLGSV", "1", "1", "00"}, 3, nmea::Checksum::Absent},
      {"$GPRMC,,", "GP", "RMC", {"$GPRMC", "", ""}, 2, nmea::Checksum::Absent},
      {"$G", "", "", {"$G"}, 0, nmea::Checksum::Absent},
      {"", "", "", {""}, 0, nmea::Checksum::Absent},
  };
  for (const Row& r : rows) {
    const nmea::Sentence s = nmea::Parse(r.line);
    EXPECT_EQ(s.talker, r.talker) << r.line;
    EXPECT_EQ(s.type, r.type) << r.line;
    EXPECT_EQ(s.commas, r.commas) << r.line;
    EXPECT_EQ(s.checksum, r.checksum) << r.line;
    ASSERT_EQ(s.count, static_cast<int>(r.fields.size())) << r.line;
    for (int k = 1; k <= s.count; ++k) EXPECT_EQ(s[k], r.fields[static_cast<std::size_t>(k - 1)]) << r.line << " " << k;
    EXPECT_EQ(s[s.count + 1], "") << r.line;
  }
  // More fields than are kept: the last kept one ends at its comma.
  std::string many = "$GPGSV";
  for (int i = 0; i < 50; ++i) many += "," + std::to_string(i);
  const nmea::Sentence s = nmea::Parse(many);
  EXPECT_EQ(s.count, nmea::kMaxFields);
  EXPECT_EQ(s[nmea::kMaxFields], std::to_string(nmea::kMaxFields - 2));
}

TEST(ParsedLineTest, KindAndChecksumRuleComeFromTheTable) {
  struct Row {
    std::string line;
    LineKind kind;
    bool accepted;
  };
  const Row rows[] = {
      // RMC keeps its own rule: the checksum is not looked at.
      {"$GPRMC,1,A,,,,,,,,,*00\r\n", LineKind::Rmc, true},
      {"$GNRMC,1,A,,,,,,,,,\r\n", LineKind::Rmc, true},
      {"$PGRMC,1\r\n", LineKind::Other, false},
      {"SONY" + std::string(104, 'x') + "\r\n", LineKind::Ips, true},
      {"SONY" + std::string(104, 'x'), LineKind::Other, false},  // received without its line end
      {"$GPVTG,1*00\r\n", LineKind::Other, false},
  };
  for (const Row& r : rows) {
    const ParsedLine line = ParseReceivedLine(r.line);
    EXPECT_EQ(line.kind, r.kind) << r.line;
    EXPECT_EQ(line.ChecksumAccepted(), r.accepted) << r.line;
    EXPECT_EQ(line.text, r.line);
  }
  EXPECT_EQ(ParsePlayedLine("SONY" + std::string(104, 'x')).kind, LineKind::Ips);
  EXPECT_EQ(ParsePlayedLine("$GARMC,1").sentence[2], "1");
}

}  // namespace
}  // namespace monitor

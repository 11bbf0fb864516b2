#include "monitor/state/receiver_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace monitor {
namespace {

const std::string kRecord = "SONY" + std::string(104, 'x');

TEST(ReceiverKind, ClassifiesLinesOfEveryTalkerAndLength) {
  struct Row {
    const char* name;
    std::string text;
    LineKind played;    // without the line end
    LineKind received;  // the same text with CR LF
  };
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
      {"other sentence", "$GPGGA,123519", LineKind::Other, LineKind::Other},
      {"RMB is not RMC", "$GPRMB,A", LineKind::Other, LineKind::Other},
      {"mark cut short", "$GPRM", LineKind::Other, LineKind::Other},
      {"blank first", " $GPRMC,", LineKind::Other, LineKind::Other},
      {"empty", "", LineKind::Other, LineKind::Other},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ClassifyLine(r.text), r.played) << r.name;
    EXPECT_EQ(ClassifyReceivedLine(r.text + "\r\n"), r.received) << r.name;
  }
  // A received record counts its line end: the 108 characters alone are not one.
  EXPECT_EQ(ClassifyReceivedLine(kRecord), LineKind::Other);
}

}  // namespace
}  // namespace monitor

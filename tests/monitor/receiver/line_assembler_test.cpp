// Whole lines from blocks cut anywhere: every line once, in order; only the
// line under way when the stream was joined is dropped.
#include "monitor/receiver/line_assembler.h"
#include "monitor/state/receiver_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace monitor {
namespace {

const std::string kRecordLine = "SONY" + std::string(104, '0') + "\r\n";
const std::string kRmc = "$GNRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A\r\n";
const std::string kGga = "$GPGGA,123519,3539.491,N,13944.47,E,1,05,1.5,12.0,M,,,,*00\r\n";

std::vector<std::string> Drain(LineAssembler& a) {
  std::vector<std::string> out;
  while (auto line = a.Take()) out.push_back(*line);
  return out;
}

// Joined at the start of a line, as after the pause between two outputs.
LineAssembler Joined() {
  LineAssembler a;
  a.Feed(kGga);
  a.Take();
  return a;
}

// The first whole line handed on from a block that follows an earlier line,
// and the kind the receiver-kind table gives it: a line ends at the byte
// after its first CR, so a block without that byte holds no line yet.
TEST(LineAssemblerTest, TheFirstWholeLineOfABlockAndItsKind) {
  struct Case {
    const char* name;
    std::string block;
    std::string line;  // empty: none yet
    LineKind kind;
  };
  const std::string record = kRecordLine.substr(0, 108);
  const std::string rmc = kRmc.substr(0, kRmc.size() - 2);
  const Case cases[] = {
      {"record", kRecordLine, kRecordLine, LineKind::Ips},
      {"record and 40 of the next", kRecordLine + record.substr(0, 40), kRecordLine, LineKind::Ips},
      {"record one short", record.substr(1) + "\r\n", record.substr(1) + "\r\n", LineKind::Other},
      {"record with CR only", record + "\r", "", LineKind::Other},
      {"record ended by CR CR", record + "\r\r\n", record + "\r\r", LineKind::Ips},
      {"sentence and the start of another", rmc + "\r\n$GPGGA,1", rmc + "\r\n", LineKind::Rmc},
      {"sentence without LF", rmc + "\r", "", LineKind::Other},
      {"bare $GPRMC", "$GPRMC\r\n", "$GPRMC\r\n", LineKind::Rmc},
      {"tail of a sentence first", ",W*6A\r\n" + rmc + "\r\n", ",W*6A\r\n", LineKind::Other},
      {"no CR at all", rmc, "", LineKind::Other},
      {"lone CR", "\r", "", LineKind::Other},
      {"CR first", "\r\nSONY", "\r\n", LineKind::Other},
      {"NUL before the CR", std::string("$GPRMC\0,\r\n", 10), std::string("$GPRMC\0,\r\n", 10), LineKind::Rmc},
      {"other sentence", "$GPGGA,1\r\n", "$GPGGA,1\r\n", LineKind::Gga},
      {"lower-case mark", "sony" + kRecordLine.substr(4), "sony" + kRecordLine.substr(4), LineKind::Other},
  };
  for (const Case& c : cases) {
    LineAssembler a = Joined();
    a.Feed(c.block);
    const std::string line = a.Take().value_or("");
    EXPECT_EQ(line, c.line) << c.name;
    if (!line.empty()) {
      EXPECT_EQ(ClassifyReceivedLine(line), c.kind) << c.name;
    }
  }
}

TEST(LineAssemblerTest, EveryLineOnceInOrderWhereverTheBlocksAreCut) {
  const std::vector<std::string> lines = {kRmc, kRecordLine, kGga, "\r\n", std::string("$GPTXT,\0,x\r\n", 12)};
  std::string stream;
  for (const std::string& l : lines) stream += l;
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    LineAssembler a = Joined();
    a.Feed(stream.substr(0, cut));
    std::vector<std::string> got = Drain(a);
    a.Feed(stream.substr(cut));
    for (std::string& l : Drain(a)) got.push_back(l);
    EXPECT_EQ(got, lines) << "cut at byte " << cut;
  }
  // Byte by byte, and all in one block.
  LineAssembler bytes = Joined();
  for (char c : stream) bytes.Feed(std::string_view(&c, 1));
  EXPECT_EQ(Drain(bytes), lines);
}

TEST(LineAssemblerTest, TenLinesInOneBlockWaitUntilTaken) {
  LineAssembler a = Joined();
  std::string block;
  for (int i = 0; i < 10; ++i) block += "$GPGSV,3," + std::to_string(i) + "*00\r\n";
  a.Feed(block + "$GPRMC,1");  // and the start of the eleventh
  EXPECT_EQ(a.Waiting(), 10u);
  EXPECT_EQ(*a.Take(), "$GPGSV,3,0*00\r\n");
  // More arrives while the first is handled: it queues behind the rest.
  a.Feed(",2\r\n");
  std::vector<std::string> rest = Drain(a);
  ASSERT_EQ(rest.size(), 10u);
  EXPECT_EQ(rest[8], "$GPGSV,3,9*00\r\n");
  EXPECT_EQ(rest[9], "$GPRMC,1,2\r\n");
}

TEST(LineAssemblerTest, TheLineUnderWayWhenJoinedIsDropped) {
  struct Case {
    const char* name;
    std::string first;  // what arrives first after the stream is joined
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"tail of a sentence", kRmc.substr(20) + kGga, {kGga}},
      {"tail of a record", kRecordLine.substr(1) + kRecordLine, {kRecordLine}},
      {"a line end alone", "\n" + kRmc, {kRmc}},
      {"joined at a sentence's start", kRmc + kGga, {kRmc, kGga}},
      {"joined at a record's start", kRecordLine, {kRecordLine}},
      {"joined at a CR", "\r\n" + kRmc, {kRmc}},
  };
  for (const Case& c : cases) {
    LineAssembler fresh;  // as the port opens
    fresh.Feed(c.first);
    EXPECT_EQ(Drain(fresh), c.lines) << "at open: " << c.name;

    LineAssembler a = Joined();
    a.Feed(kRmc.substr(0, 30));  // a line error then loses bytes of this one
    a.Rejoin();
    a.Feed(c.first);
    EXPECT_EQ(Drain(a), c.lines) << "after a line error: " << c.name;
  }
  // Whole lines already waiting stay.
  LineAssembler a = Joined();
  a.Feed(kRmc + kGga.substr(0, 10));
  a.Rejoin();
  a.Feed(kGga.substr(10) + kRmc);
  EXPECT_EQ(Drain(a), (std::vector<std::string>{kRmc, kRmc}));
}

TEST(LineAssemblerTest, ALineWithoutEndIsCutAtItsLongestAndAFloodIsBounded) {
  LineAssembler a = Joined();
  a.Feed(std::string(LineAssembler::kLongestLine + 10, 'x') + "\r\n");
  std::vector<std::string> got = Drain(a);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::string(LineAssembler::kLongestLine, 'x'));
  EXPECT_EQ(got[1], std::string(10, 'x') + "\r\n");
  // A CR as the last byte that fits ends the line there.
  a.Feed(std::string(LineAssembler::kLongestLine - 1, 'y') + "\r" + kRmc);
  got = Drain(a);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].size(), LineAssembler::kLongestLine);
  EXPECT_EQ(got[1], kRmc);

  // Nothing takes the lines: what does not fit is dropped, and the stream
  // is joined again after it; the lines kept are whole.
  std::size_t fed = 0;
  while (fed < 4 * LineAssembler::kMostWaiting) {
    a.Feed(kRmc);
    fed += kRmc.size();
  }
  EXPECT_LE(a.Waiting() * kRmc.size(), LineAssembler::kMostWaiting);
  EXPECT_GT(a.Waiting() * kRmc.size(), LineAssembler::kMostWaiting - 2 * kRmc.size());
  for (auto line = a.Take(); line; line = a.Take()) ASSERT_EQ(*line, kRmc);
  a.Feed(kGga);
  EXPECT_EQ(Drain(a), std::vector<std::string>{kGga}) << "room again once taken";

  a.Clear();
  a.Feed(kRmc.substr(5) + kGga);
  EXPECT_EQ(Drain(a), std::vector<std::string>{kGga}) << "a cleared stream is joined anew";
}

}  // namespace
}  // namespace monitor

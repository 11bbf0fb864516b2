// Whole lines from blocks cut anywhere: every line once, in order, from its
// mark to its line end; what came before a mark without a line end, and the
// line under way when the stream was joined, are dropped.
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

// A line as handed out: its bytes before the line end, then CR LF.
std::string Handed(const std::string& line) { return line.substr(0, line.find_first_of("\r\n")) + "\r\n"; }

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

// Feeds `stream` as two blocks cut at `cut` and takes every line.
std::vector<std::string> CutAt(LineAssembler& a, const std::string& stream, std::size_t cut) {
  a.Feed(stream.substr(0, cut));
  std::vector<std::string> got = Drain(a);
  a.Feed(stream.substr(cut));
  for (std::string& l : Drain(a)) got.push_back(l);
  return got;
}

// The first whole line handed on from a block that follows an earlier line,
// and the kind the receiver-kind table gives it: a line ends at its first CR
// or LF, at once.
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
      {"record one short", record.substr(0, 107) + "\r\n", record.substr(0, 107) + "\r\n", LineKind::Other},
      {"record with CR only", record + "\r", kRecordLine, LineKind::Ips},
      {"record with LF only", record + "\n", kRecordLine, LineKind::Ips},
      {"record ended by CR CR LF", record + "\r\r\n", kRecordLine, LineKind::Ips},
      {"sentence and the start of another", rmc + "\r\n$GPGGA,1", kRmc, LineKind::Rmc},
      {"sentence with CR only", rmc + "\r", kRmc, LineKind::Rmc},
      {"sentence with LF only", rmc + "\n", kRmc, LineKind::Rmc},
      {"bare $GPRMC", "$GPRMC\r\n", "$GPRMC\r\n", LineKind::Rmc},
      {"tail of a sentence first, with its line end", ",W*6A\r\n" + kRmc, ",W*6A\r\n", LineKind::Other},
      {"no line end at all", rmc, "", LineKind::Other},
      {"lone CR", "\r", "", LineKind::Other},
      {"empty lines are none", "\r\n\n\r\r\nSONY", "", LineKind::Other},
      {"NUL inside", std::string("$GPRMC\0,\r\n", 10), std::string("$GPRMC\0,\r\n", 10), LineKind::Rmc},
      {"other sentence", "$GPGGA,1\r\n", "$GPGGA,1\r\n", LineKind::Gga},
      {"encapsulated sentence", "!AIVDM,1\r\n", "!AIVDM,1\r\n", LineKind::Other},
      {"lower-case mark", "sony" + kRecordLine.substr(4), "sony" + kRecordLine.substr(4), LineKind::Other},
      {"a noise byte before a sentence", "\x7f" + kRmc, kRmc, LineKind::Rmc},
      {"a cut sentence before a record", "$GPGSV,3,1" + kRecordLine, kRecordLine, LineKind::Ips},
      {"a cut record before a sentence", record.substr(0, 60) + kRmc, kRmc, LineKind::Rmc},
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

// Every receiver's line end, mixed in one stream, cut into two blocks at
// every byte, and byte by byte.
TEST(LineAssemblerTest, EveryLineOnceInOrderWhereverTheBlocksAreCut) {
  const std::vector<std::string> sent = {kRmc,
                                         kRecordLine.substr(0, 108) + "\n",
                                         kGga.substr(0, 58) + "\r",
                                         "\r\n",
                                         std::string("$GPTXT,\0,x\n", 11),
                                         kRecordLine,
                                         kRmc + "\r",
                                         kGga};
  std::vector<std::string> lines;
  std::string stream;
  for (const std::string& l : sent) {
    stream += l;
    if (l.find_first_of("\r\n") != 0) lines.push_back(Handed(l));
  }
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    LineAssembler a = Joined();
    EXPECT_EQ(CutAt(a, stream, cut), lines) << "cut at byte " << cut;
    EXPECT_EQ(a.Fragments(), 0u) << "cut at byte " << cut;
  }
  LineAssembler bytes = Joined();
  for (char c : stream) bytes.Feed(std::string_view(&c, 1));
  EXPECT_EQ(Drain(bytes), lines);
}

// A line is handed out at its CR, before the LF has come; the LF after it
// then ends nothing, in the same block or the next.
TEST(LineAssemblerTest, ALineEndsAtItsCrWithoutWaitingForTheNextByte) {
  LineAssembler a = Joined();
  a.Feed(kRmc.substr(0, kRmc.size() - 1));
  EXPECT_EQ(Drain(a), std::vector<std::string>{kRmc});
  a.Feed("\n");
  EXPECT_EQ(a.Waiting(), 0u) << "the LF of the CR LF";
  a.Feed("\n" + kGga);
  EXPECT_EQ(Drain(a), std::vector<std::string>{kGga}) << "a second LF ends an empty line, which is none";
}

// Noise, or a line cut short, without a line end before a receiver's line:
// dropped and counted, never joined to it, wherever the blocks are cut.
TEST(LineAssemblerTest, AFragmentBeforeALineIsDroppedAtEveryOffset) {
  struct Case {
    const char* name;
    std::string fragment;
  };
  std::vector<Case> cases = {{"a noise byte", "\xff"},
                             {"an S", "S"},
                             {"SON", "SON"},
                             {"a lone mark", "$"},
                             {"a whole record's bytes", kRecordLine.substr(0, 108)}};
  std::vector<std::string> prefixes;  // every cut of a sentence and of a record
  for (std::size_t n = 1; n + 2 < kRmc.size(); ++n) prefixes.push_back(kRmc.substr(0, n));
  for (std::size_t n = 1; n <= 108; n += 7) prefixes.push_back(kRecordLine.substr(0, n));
  for (const std::string& p : prefixes) cases.push_back({"a cut line", p});

  for (const std::string& line : {kRmc, kRecordLine, std::string("!AIVDM,1,1,,A,13aG*5C\n")}) {
    for (const Case& c : cases) {
      const std::string stream = c.fragment + line;
      for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        LineAssembler a = Joined();
        const std::vector<std::string> got = CutAt(a, stream, cut);
        ASSERT_EQ(got, std::vector<std::string>{Handed(line)})
            << c.name << " '" << c.fragment << "' before " << line.substr(0, 6) << ", cut at byte " << cut;
        ASSERT_EQ(a.Fragments(), 1u) << c.name << " '" << c.fragment << "', cut at byte " << cut;
      }
    }
  }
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
    unsigned fragments;
  };
  const Case cases[] = {
      {"tail of a sentence", kRmc.substr(20) + kGga, {kGga}, 1},
      {"tail of a sentence, LF only", kRmc.substr(20, kRmc.size() - 21) + "\n" + kGga, {kGga}, 1},
      {"tail of a record", kRecordLine.substr(1) + kRecordLine, {kRecordLine}, 1},
      {"tail of a record without its line end", kRecordLine.substr(1, 100) + kRecordLine, {kRecordLine}, 1},
      {"a line end alone", "\n" + kRmc, {kRmc}, 0},
      {"joined at a sentence's start", kRmc + kGga, {kRmc, kGga}, 0},
      {"joined at a record's start", kRecordLine, {kRecordLine}, 0},
      {"joined at a CR", "\r\n" + kRmc, {kRmc}, 0},
  };
  for (const Case& c : cases) {
    LineAssembler fresh;  // as the port opens
    fresh.Feed(c.first);
    EXPECT_EQ(Drain(fresh), c.lines) << "at open: " << c.name;
    EXPECT_EQ(fresh.Fragments(), c.fragments) << "at open: " << c.name;

    LineAssembler a = Joined();
    a.Feed(kRmc.substr(0, 30));  // a line error then loses bytes of this one
    a.Rejoin();
    a.Feed(c.first);
    EXPECT_EQ(Drain(a), c.lines) << "after a line error: " << c.name;
    EXPECT_EQ(a.Fragments(), c.fragments + 1) << "after a line error: " << c.name;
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
  // Exactly the longest, then its line end: the line end ends nothing more.
  a.Feed(std::string(LineAssembler::kLongestLine, 'y') + "\r" + kRmc);
  got = Drain(a);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::string(LineAssembler::kLongestLine, 'y'));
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

/*
 * Feeds numbered lines to a fault planner and compares the pieces it returns with the text that
 * went in. Each test calls Plan with an index that starts at 0 and rises by one, because faults
 * are placed by line count and a burst collects lines held back by earlier calls. Lengths and cut
 * points that may vary with the seed are checked by bounds, while clean lines and bursts are
 * checked by exact text.
 */
#include "tools/sim/faults.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// The index makes every line distinct, so a burst in the wrong order shows up. The padding leaves
// room for a cut: Out(7) is 36 bytes with its line end.
std::string Out(int i) { return "SONY-record-" + std::to_string(i) + "-" + std::string(20, 'x') + "\r\n"; }
const std::string kTwoLines = "$GPRMC,first,line*00\r\n$GPGGA,second*00\r\n";

std::string Joined(const std::vector<Piece>& pieces) {
  std::string s;
  for (const auto& p : pieces) s += p.bytes;
  return s;
}

TEST(Faults, CleanLineIsOnePacedPiece) {
  FaultPlanner planner(FaultOptions{}, 1);
  for (int i = 0; i < 20; ++i) {
    const auto pieces = planner.Plan(i, Out(i));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].bytes, Out(i));
    EXPECT_TRUE(pieces[0].paced);
    EXPECT_EQ(pieces[0].pauseAfterMs, 0);
  }
  EXPECT_TRUE(planner.Plan(20, "").empty()) << "nothing to send at a speed without output";
}

TEST(Faults, EachKindOnlyOnItsLines) {
  struct Row {
    const char* what;
    FaultOptions options;
    int every;
    // Checks the pieces of an affected line.
    void (*check)(const std::vector<Piece>&, const std::string& original);
  };
  const Row rows[] = {
      {"garbage",
       {.garbageEvery = 3},
       3,
       [](const std::vector<Piece>& p, const std::string& o) {
         ASSERT_EQ(p.size(), 1u);
         const std::string s = p[0].bytes;
         // The noise is 3 to 32 bytes long. Its content is not checked, only that the original
         // line is the tail of the piece.
         EXPECT_GE(s.size(), o.size() + 3);
         EXPECT_LE(s.size(), o.size() + 32);
         EXPECT_EQ(s.substr(s.size() - o.size()), o) << "the line itself follows the noise intact";
       }},
      {"partial",
       {.partialEvery = 2},
       2,
       [](const std::vector<Piece>& p, const std::string& o) {
         ASSERT_EQ(p.size(), 1u);
         const std::string s = p[0].bytes;
         EXPECT_GT(s.size(), 0u);
         // Subtracting 2 leaves out the CR LF, so at least one character of the text itself must
         // be missing too.
         EXPECT_LT(s.size(), o.size() - 2);
         EXPECT_EQ(o.substr(0, s.size()), s);
         EXPECT_EQ(s.find('\r'), std::string::npos) << "a cut line has no line end";
       }},
      {"split",
       {.splitEvery = 4, .splitPauseMs = 700},
       4,
       [](const std::vector<Piece>& p, const std::string& o) {
         ASSERT_EQ(p.size(), 2u);
         EXPECT_EQ(p[0].bytes + p[1].bytes, o);
         EXPECT_GT(p[0].bytes.size(), 0u);
         EXPECT_LT(p[0].bytes.size(), o.size() - 2) << "the pause falls inside the line";
         EXPECT_EQ(p[0].pauseAfterMs, 700);
         EXPECT_EQ(p[1].pauseAfterMs, 0);
       }},
  };
  for (const Row& r : rows) {
    FaultPlanner planner(r.options, 3);
    for (int i = 0; i < 40; ++i) {
      const auto pieces = planner.Plan(i, Out(i));
      // The index counts from 0 but faults count from 1: with every = 3 the affected indexes are
      // 2, 5, 8 and so on.
      if ((i + 1) % r.every == 0) {
        SCOPED_TRACE(std::string(r.what) + " line " + std::to_string(i));
        r.check(pieces, Out(i));
      } else {
        EXPECT_EQ(Joined(pieces), Out(i)) << r.what << " line " << i;
      }
    }
  }
}

TEST(Faults, PartialLineIsFollowedByTheRestOfTheSecond) {
  FaultPlanner planner(FaultOptions{.partialEvery = 1}, 9);
  for (int i = 0; i < 30; ++i) {
    const std::string s = Joined(planner.Plan(i, kTwoLines));
    const std::string second = "$GPGGA,second*00\r\n";
    // Must stop the test on failure, since the subtractions below are unsigned and would wrap if
    // the result were shorter than the second line.
    ASSERT_GT(s.size(), second.size());
    EXPECT_EQ(s.substr(s.size() - second.size()), second);
    EXPECT_EQ(kTwoLines.substr(0, s.size() - second.size()), s.substr(0, s.size() - second.size()));
    // What remains of the first line is 1 to 19 characters, because its CR stands at index 20.
    EXPECT_LT(s.size() - second.size(), kTwoLines.find('\r'));
  }
}

TEST(Faults, BurstBringsTheHeldBackLinesAtOnce) {
  FaultPlanner planner(FaultOptions{.burstEvery = 5, .burstSize = 3}, 1);
  for (int i = 0; i < 15; ++i) {
    const auto pieces = planner.Plan(i, Out(i));
    const int pos = (i + 1) % 5;  // lines 2, 3 held, line 4 the burst
    if (pos == 3 || pos == 4) {
      EXPECT_TRUE(pieces.empty()) << i;
    } else if (pos == 0) {
      ASSERT_EQ(pieces.size(), 1u) << i;
      // With burstSize 3 the two lines before each fifth one are held, then all three leave in one
      // piece, oldest first.
      EXPECT_EQ(pieces[0].bytes, Out(i - 2) + Out(i - 1) + Out(i));
      EXPECT_FALSE(pieces[0].paced);
    } else {
      EXPECT_EQ(Joined(pieces), Out(i)) << i;
    }
  }
}

TEST(Faults, SameSeedSameFaults) {
  const FaultOptions o{.garbageEvery = 2, .partialEvery = 3, .splitEvery = 5};
  FaultPlanner a(o, 77), b(o, 77), c(o, 78);
  bool differs = false;
  for (int i = 0; i < 30; ++i) {
    // Splitting does not change the joined text, so only garbage and partial lines can make two
    // seeds differ here.
    const std::string pa = Joined(a.Plan(i, Out(i)));
    EXPECT_EQ(pa, Joined(b.Plan(i, Out(i))));
    differs = differs || pa != Joined(c.Plan(i, Out(i)));
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace sim

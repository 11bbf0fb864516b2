// When output held on an RTS/CTS line is dropped and told, on a clock of
// the test's own.

#include "platform/comm/output_stall.h"

#include <gtest/gtest.h>

#include <vector>

namespace comm {
namespace {

using namespace std::chrono_literals;
using Verdict = OutputStall::Verdict;

// One call of Look: the offset from the case's start, the two flags passed in, and the verdict
// expected back.
struct Step {
  std::chrono::milliseconds at;
  bool waiting;
  bool moved;
  Verdict verdict;
};

TEST(OutputStall, DropsAfterTheTimeoutWithoutProgressAndTellsOncePerStall) {
  const struct {
    const char* name;
    std::chrono::milliseconds timeout;
    std::vector<Step> steps;
  } cases[] = {
      {"held past the timeout",
       30ms,
       {{0ms, true, false, Verdict::Wait},
        {29ms, true, false, Verdict::Wait},
        {30ms, true, false, Verdict::DropAndTell}}},
      {"progress starts the time again",
       30ms,
       {{0ms, true, false, Verdict::Wait},
        {25ms, true, true, Verdict::Wait},
        {50ms, true, false, Verdict::Wait},
        {55ms, true, false, Verdict::DropAndTell}}},
      {"nothing waiting is no stall",
       30ms,
       {{0ms, true, false, Verdict::Wait},
        {10ms, false, false, Verdict::Wait},
        {35ms, true, false, Verdict::Wait},
        {64ms, true, false, Verdict::Wait}}},
      {"still held: dropped again untold",
       30ms,
       {{0ms, true, false, Verdict::Wait},
        {30ms, true, false, Verdict::DropAndTell},
        {40ms, true, false, Verdict::Wait},
        {70ms, true, false, Verdict::Drop}}},
      {"moved after a stall: the next is told",
       30ms,
       {{0ms, true, false, Verdict::Wait},
        {30ms, true, false, Verdict::DropAndTell},
        {40ms, true, true, Verdict::Wait},
        {70ms, true, false, Verdict::DropAndTell}}},
      {"timeout 0 waits for ever", 0ms, {{0ms, true, false, Verdict::Wait}, {60000ms, true, false, Verdict::Wait}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OutputStall stall;
    stall.SetTimeout(c.timeout);
    const OutputStall::Clock::time_point start{};
    for (const Step& step : c.steps)
      EXPECT_EQ(stall.Look(step.waiting, step.moved, start + step.at), step.verdict)
          << "at " << step.at.count() << " ms";
  }
}

TEST(OutputStall, KnowsWhenToLookAndWhetherTheLineIsHeld) {
  OutputStall stall;
  stall.SetTimeout(30ms);
  const OutputStall::Clock::time_point start{};
  EXPECT_FALSE(stall.Due());
  stall.Look(true, false, start);
  EXPECT_EQ(stall.Due(), start + 30ms);
  EXPECT_FALSE(stall.Held());
  stall.Look(true, false, start + 30ms);
  EXPECT_FALSE(stall.Due()) << "the output went: nothing to watch";
  // Dropping the output ends the watch but not the hold. The line counts as held until a later
  // Look reports movement, which is why a second drop in the same hold goes untold.
  EXPECT_TRUE(stall.Held());
  stall.Look(false, true, start + 40ms);
  EXPECT_FALSE(stall.Held()) << "the line took output again";
}

}  // namespace
}  // namespace comm

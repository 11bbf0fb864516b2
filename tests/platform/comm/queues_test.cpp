#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/comm/byte_ring.h"
#include "platform/comm/notify_trigger.h"
#include "platform/comm/receive_queue.h"

namespace comm {
namespace {

// The string is sized from the ring before Pop, so the one call empties it whatever it held.
std::string PopAll(ByteRing& ring) {
  std::string out(ring.size(), '\0');
  ring.Pop(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
  return out;
}

// Returns how many bytes the ring took, which is less than the string's length when room runs out.
std::size_t Push(ByteRing& ring, const std::string& s) {
  return ring.Push(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// Popping "abc" from the 8 byte ring leaves "de" and room for 6, so "fghijk" goes in and "lm" is
// refused. A push takes the front part that fits, not all or nothing.
TEST(ByteRing, KeepsOrderAcrossTheWrapAndRefusesWhatDoesNotFit) {
  ByteRing ring(8);
  EXPECT_EQ(Push(ring, "abcde"), 5u);
  std::string front(3, '\0');
  ring.Pop(reinterpret_cast<std::uint8_t*>(front.data()), 3);
  EXPECT_EQ(front, "abc");
  EXPECT_EQ(Push(ring, "fghijklm"), 6u);  // room for 6: the tail wraps to the start
  EXPECT_EQ(ring.size(), 8u);
  EXPECT_EQ(Push(ring, "x"), 0u);

  std::string peeked(4, '\0');
  EXPECT_EQ(ring.Peek(reinterpret_cast<std::uint8_t*>(peeked.data()), 4), 4u);
  EXPECT_EQ(peeked, "defg");
  // Peek left its bytes in place, so this removes "de" and the rest starts at "f".
  ring.Drop(2);
  EXPECT_EQ(PopAll(ring), "fghijk");
  EXPECT_TRUE(ring.empty());
}

// Reads against the places where bytes were lost: each read stops at the
// next loss and says so; losses with nothing taken in between are one.
TEST(ReceiveQueue, AReadStopsAtEachLossAndReportsReachingIt) {
  ReceiveQueue queue(8);
  auto push = [&](const std::string& s) {
    return queue.Push(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  auto pop = [&](std::size_t n) {
    std::string out(n, '\0');
    const ReceiveQueue::Taken taken = queue.Pop(reinterpret_cast<std::uint8_t*>(out.data()), n);
    out.resize(taken.count);
    return out + (taken.reachedLoss ? "|" : "");
  };
  EXPECT_EQ(push("abcdefghij"), 8u);  // "ij" lost after "h"
  EXPECT_EQ(push("k"), 0u);           // the same place
  EXPECT_EQ(pop(3), "abc");
  EXPECT_EQ(push("lmn"), 3u);
  EXPECT_EQ(push("op"), 0u);  // a second place, after "n"
  EXPECT_EQ(pop(100), "defgh|");
  EXPECT_EQ(pop(2), "lm");
  EXPECT_EQ(pop(100), "n|");
  EXPECT_EQ(push("qr"), 2u);
  EXPECT_EQ(pop(100), "qr") << "no loss left";

  EXPECT_EQ(push("stuvwxyz!"), 8u);
  queue.Clear();  // the bytes and the place of their loss go together
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(push("12"), 2u);
  EXPECT_EQ(pop(100), "12");
}

// One step of a queue's life: the count it reaches, and whether that came
// from the program reading.
struct Step {
  std::size_t count;
  bool read;
  bool notified;
};

// A trigger's settings and the counts fed to it in turn. The capacity matters because a threshold
// beyond it is brought down to it: 5000 on a queue of 1024 notifies at 1024.
struct TriggerCase {
  const char* name;
  int threshold;
  std::size_t capacity;
  std::vector<Step> steps;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class ReceiveTriggerTest : public testing::TestWithParam<TriggerCase> {};

TEST_P(ReceiveTriggerTest, NotifiesOncePerCrossingAndAfterEachRead) {
  const TriggerCase& c = GetParam();
  ReceiveTrigger trigger;
  trigger.Reset(c.threshold, c.capacity);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    // The read is reported before the count it left. That order lets 476 bytes remaining after a
    // read notify again, although the count never fell below 110.
    if (s.read) trigger.OnRead();
    EXPECT_EQ(trigger.OnCount(s.count), s.notified) << c.name << ", step " << i << " (count " << s.count << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiveTriggerTest,
    testing::Values(
        TriggerCase{"crossing once, no repeat while nobody reads",
                    110,
                    2048,
                    {{50, false, false}, {110, false, true}, {1500, false, false}}},
        // 1500 queued, the program reads 1024: 476 still reach 110.
        TriggerCase{
            "a partial read announces the rest",
            110,
            2048,
            {{1500, false, true}, {476, true, true}, {0, true, false}, {109, false, false}, {110, false, true}}},
        TriggerCase{"a read below the threshold waits for more",
                    110,
                    2048,
                    {{120, false, true}, {20, true, false}, {100, false, false}, {130, false, true}}},
        TriggerCase{"falling below without a read re-arms (a flush)",
                    10,
                    64,
                    {{10, false, true}, {0, false, false}, {10, false, true}}},
        TriggerCase{"negative threshold: never", -1, 64, {{1, false, false}, {64, false, false}, {64, true, false}}},
        TriggerCase{"threshold 0 counts as 1", 0, 64, {{0, false, false}, {1, false, true}}},
        TriggerCase{"threshold above the queue: the full queue notifies",
                    5000,
                    1024,
                    {{1023, false, false}, {1024, false, true}}}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(QuietDelivery, WaitsFourCharactersOfTheLineAndHoldsBackOnlyBelowTheThreshold) {
  using std::chrono::microseconds;
  EXPECT_EQ(QuietInterval(1200), microseconds(33333));
  EXPECT_EQ(QuietInterval(4800), microseconds(20000)) << "not under the floor";
  EXPECT_EQ(QuietInterval(115200), microseconds(20000)) << "not under the floor";
  EXPECT_EQ(QuietInterval(0), microseconds(20000)) << "unknown speed";

  // A line end is due at once; other bytes after the quiet time, counted
  // from the last arrival.
  QuietDelivery quiet;
  quiet.SetInterval(QuietInterval(9600));
  const QuietDelivery::Clock::time_point t0{};
  EXPECT_FALSE(quiet.Due());
  quiet.OnArrival(t0, false);
  EXPECT_EQ(quiet.Due(), t0 + QuietInterval(9600));
  quiet.OnArrival(t0 + microseconds(5000), true);
  EXPECT_EQ(quiet.Due(), t0 + microseconds(5000)) << "a line end waits for nothing";
  quiet.OnArrival(t0 + microseconds(6000), false);
  EXPECT_EQ(quiet.Due(), t0 + microseconds(6000) + QuietInterval(9600)) << "bytes after it: quiet again";
  quiet.Delivered();
  EXPECT_FALSE(quiet.Due());
  quiet.Rearm();
  EXPECT_EQ(quiet.Due(), t0 + microseconds(6000) + QuietInterval(9600));

  // Receivers end lines with CR LF, LF alone or CR alone: each ends one.
  const struct {
    const char* bytes;
    bool ends;
  } ends[] = {{"$GPRMC,1*00\r\n", true}, {"$GPRMC,1*00\n", true}, {"$GPRMC,1*00\r", true}, {"$GPRMC,1*00", false}};
  for (const auto& e : ends) {
    EXPECT_EQ(EndsALine(reinterpret_cast<const unsigned char*>(e.bytes), std::strlen(e.bytes)), e.ends) << e.bytes;
  }

  ReceiveTrigger trigger;
  trigger.Reset(110, 2048);
  EXPECT_FALSE(trigger.HoldsBack(0));
  EXPECT_TRUE(trigger.HoldsBack(109));
  EXPECT_FALSE(trigger.HoldsBack(110)) << "the threshold announces these";
  trigger.Reset(-1, 2048);
  EXPECT_FALSE(trigger.HoldsBack(5)) << "no receive notices asked: none when quiet either";
}

TEST(InputThrottle, StopsAtTheRoomLeftAndResumesAtTheOnLimit) {
  const struct {
    const char* name;
    std::size_t capacity, xonLim, xoffLim;
    std::vector<std::pair<std::size_t, bool>> counts;  // count, held after it
  } rows[] = {
      {"the monitor's limits on 256 bytes",
       256,
       100,
       100,
       {{155, false}, {156, true}, {120, true}, {101, true}, {100, false}, {155, false}}},
      {"room above half the queue is narrowed", 64, 10, 100, {{31, false}, {32, true}, {11, true}, {10, false}}},
      {"an on limit above the stop point", 100, 90, 40, {{60, true}, {59, false}, {60, true}}},
      {"no limits: read until full", 16, 0, 0, {{15, false}, {16, true}, {1, true}, {0, false}}},
  };
  for (const auto& row : rows) {
    InputThrottle throttle;
    throttle.SetLimits(row.capacity, row.xonLim, row.xoffLim);
    for (const auto& [count, held] : row.counts)
      EXPECT_EQ(throttle.Update(count), held) << row.name << ", count " << count;
  }
}

// Falling below 10 counts only after the queue has held at least 10. The count 10 itself is not
// below, 9 notifies, and 0 stays silent until the queue has filled again. A negative threshold
// turns the notice off.
TEST(TransmitTrigger, NotifiesWhenTheQueueFallsBelowAfterHoldingEnough) {
  TransmitTrigger trigger;
  trigger.Reset(10);
  EXPECT_FALSE(trigger.OnCount(0));   // never was full enough
  EXPECT_FALSE(trigger.OnCount(20));  // written
  EXPECT_FALSE(trigger.OnCount(10));
  EXPECT_TRUE(trigger.OnCount(9));
  EXPECT_FALSE(trigger.OnCount(0));
  trigger.Reset(-1);
  EXPECT_FALSE(trigger.OnCount(20));
  EXPECT_FALSE(trigger.OnCount(0));
}

}  // namespace
}  // namespace comm

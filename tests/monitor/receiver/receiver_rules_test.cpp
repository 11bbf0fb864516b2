/*
 * Checks the timing, error and command rules of the receiver code by calling its functions
 * directly, with no port or window. The waits run on substitute clocks, so that midnight and a
 * clock set back can be played through without real delay. Port errors are checked as a table that
 * maps a code and an optional link to the exact message and the ordered list of serial requests.
 * The last test pins the bytes of the initialisation command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/receiver/port_errors.h"
#include "monitor/receiver/receiver_command.h"
#include "monitor/run_state/serial_requests.h"
#include "monitor/receiver/clock_wait.h"
#include "tests/support/test_services.h"

namespace monitor {
namespace {

// A clock put back by the user while the wait runs.
class SteppedClock final : public forms::Clock {
 public:
  explicit SteppedClock(std::vector<double> readings) : readings_(std::move(readings)) {}
  // Gives one reading per call and repeats the last when they run out: a, b, c, c, c. The list
  // must hold at least one reading; with none, the index wraps and at() throws.
  double SecondsSinceMidnight() override { return readings_.at(next_ < readings_.size() ? next_++ : next_ - 1); }
  forms::DateTime Now() override { return {}; }
  // Only counts. Time moves through the list of readings, not through pausing.
  void Pause(double) override { ++pauses; }
  int pauses = 0;

 private:
  std::vector<double> readings_;
  std::size_t next_ = 0;
};

// Seconds since midnight fall back to 0 during the wait when it starts at 86399.5, so a plain
// difference from the start would turn negative. The total time paused must be the same as at
// midday.
TEST(StartupWaitTest, EndsAfterTheWaitAlsoAcrossMidnight) {
  struct Case {
    const char* name;
    forms::DateTime start;
    double fraction;
  };
  const Case cases[] = {
      {"midday", {1995, 6, 12, 12, 0, 0}, 0.0},
      {"half a second before midnight", {1995, 6, 12, 23, 59, 59}, 0.5},
      {"the last instant of the day", {1995, 6, 12, 23, 59, 59}, 0.999},
  };
  for (const Case& c : cases) {
    forms::TestClock clock;
    clock.Set(c.start, c.fraction);
    WaitOnClock(clock, kStartupWaitSeconds);
    EXPECT_NEAR(clock.Paused(), kStartupWaitSeconds, 1e-6) << c.name;
    EXPECT_GT(clock.Pauses(), 10) << c.name << ": polled in short pauses";
  }
}

TEST(StartupWaitTest, RunsTheGivenWorkBetweenPollsOnly) {
  forms::TestClock clock;
  int runs = 0;
  WaitOnClock(clock, 0.05, [&] { ++runs; });
  // The work runs once for each pause, so it adds no run before the first check or after the last
  // one.
  EXPECT_EQ(runs, clock.Pauses());
  EXPECT_GT(runs, 1);
  runs = 0;
  WaitOnClock(clock, 0, [&] { ++runs; });
  EXPECT_EQ(runs, 0) << "nothing when the time is already up";
}

TEST(StartupWaitTest, AClockPutBackEndsTheWait) {
  // Start, half a second later, then 3200 s before the start. The wait must end at that third
  // reading, after a single pause, and not last until the clock has climbed back.
  SteppedClock clock({43200.0, 43200.5, 40000.0});
  WaitOnClock(clock, kStartupWaitSeconds);
  EXPECT_EQ(clock.pauses, 1);
}

// A negative code is a failed open and begins its requests with an extra REQ_ERR_CLEAR; codes 0, 8
// and 16384 get the three clears without it. The order of the requests is part of the comparison.
TEST(PortErrorTest, MessageAndRequestsByErrorCode) {
  struct Case {
    int code;
    std::string message;
    std::vector<std::string_view> requests;
    std::string_view link = {};
  };
  const std::string gone = "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 16384\n\rgpsd: ";
  // The code is matched by its bits: 16384 | 1 gets the same lost-connection text as 16384, but
  // the message shows the whole number, 16385. Code 8 gains no gpsd text even on a gpsd link. For
  // -11 and 16384 the wording depends on whether the link names a device.
  const Case cases[] = {
      {-2, "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -2", {REQ_ERR_CLEAR, REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}},
      {-4,
       "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -4\n\r他のﾌﾟﾛｸﾞﾗﾑ (gpsd や、このﾓﾆﾀのもう一つのｺﾋﾟｰなど) がﾎﾟｰﾄを使っています"
       "\n\rgpsd なら: ﾎﾟｰﾄのﾘﾝｸを gpsd:// にするか、gpsd を止めてください",
       {REQ_ERR_CLEAR, REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}},
      {8, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 8", {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}},
      {16384, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 16384", {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}},
      {0, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 0", {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}},
      // A device link's messages stay as they are; a gpsd link's name gpsd and the device.
      {-1, "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -1", {REQ_ERR_CLEAR, REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR},
       "/dev/ttyUSB0"},
      {-1,
       "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -1\n\rgpsd: gpsd:\n\rgpsd が応答しません (起動していないか、ﾎｽﾄ・ﾎﾟｰﾄが違います)",
       {REQ_ERR_CLEAR, REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}, "gpsd:"},
      {-11,
       "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -11\n\rgpsd: gpsd://h:2947/dev/ttyUSB9\n\rgpsd に装置 /dev/ttyUSB9 がありません",
       {REQ_ERR_CLEAR, REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}, "gpsd://h:2947/dev/ttyUSB9"},
      {-11, "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -11\n\rgpsd: gpsd://h\n\rgpsd に受信機がありません",
       {REQ_ERR_CLEAR, REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}, "gpsd://h"},
      {16384, gone + "gpsd://h/dev/gps0\n\rgpsd との接続か gpsd の装置 /dev/gps0 がなくなりました (戻れば自動で再接続します)",
       {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}, "gpsd://h/dev/gps0"},
      {16384 | 1, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 16385\n\rgpsd: gpsd:\n\rgpsd との接続か gpsd の受信機がなくなりました (戻れば自動で再接続します)",
       {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}, "gpsd:"},
      {8, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 8", {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}, "gpsd:"},
      // Back after it went away: said, and nothing received since is dropped.
      {2048, "gpsd と再び接続しました\n\rgpsd: gpsd://h/dev/gps0", {REQ_ERR_CLEAR}, "gpsd://h/dev/gps0"},
  };
  for (const Case& c : cases) {
    const PortErrorResponse response = RespondToPortError(c.code, c.link);
    EXPECT_EQ(response.message, c.message) << c.code << " " << c.link;
    EXPECT_EQ(response.requests, c.requests) << c.code << " " << c.link;
  }
  EXPECT_EQ(kPortErrorFlags, 16);
}

TEST(ReceiverCommandTest, DmsThenLfCr) {
  // The line end is LF then CR, the reverse of the usual CR LF.
  EXPECT_EQ(InitialisationCommand(), std::string("@DMS\n\r"));
}

}  // namespace
}  // namespace monitor

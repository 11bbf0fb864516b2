#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/receiver/port_errors.h"
#include "monitor/receiver/receiver_command.h"
#include "monitor/shared/serial_requests.h"
#include "monitor/receiver/clock_wait.h"
#include "platform/forms/services/test_services.h"

namespace monitor {
namespace {

// A clock put back by the user while the wait runs.
class SteppedClock final : public forms::Clock {
 public:
  explicit SteppedClock(std::vector<double> readings) : readings_(std::move(readings)) {}
  double SecondsSinceMidnight() override { return readings_.at(next_ < readings_.size() ? next_++ : next_ - 1); }
  forms::DateTime Now() override { return {}; }
  void Pause(double) override { ++pauses; }
  int pauses = 0;

 private:
  std::vector<double> readings_;
  std::size_t next_ = 0;
};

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
  EXPECT_EQ(runs, clock.Pauses());
  EXPECT_GT(runs, 1);
  runs = 0;
  WaitOnClock(clock, 0, [&] { ++runs; });
  EXPECT_EQ(runs, 0) << "nothing when the time is already up";
}

TEST(StartupWaitTest, AClockPutBackEndsTheWait) {
  SteppedClock clock({43200.0, 43200.5, 40000.0});
  WaitOnClock(clock, kStartupWaitSeconds);
  EXPECT_EQ(clock.pauses, 1);
}

TEST(PortErrorTest, MessageAndRequestsByErrorCode) {
  struct Case {
    int code;
    std::string message;
    std::vector<std::string_view> requests;
  };
  const Case cases[] = {
      {-2, "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -2", {REQ_ERR_CLEAR, REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}},
      {-4,
       "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -4\n\r他のﾌﾟﾛｸﾞﾗﾑ (gpsd や、このﾓﾆﾀのもう一つのｺﾋﾟｰなど) がﾎﾟｰﾄを使っています"
       "\n\rgpsd なら: ﾎﾟｰﾄのﾘﾝｸを gpsd:// にするか、gpsd を止めてください",
       {REQ_ERR_CLEAR, REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}},
      {8, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 8", {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}},
      {16384, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 16384", {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}},
      {0, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 0", {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR}},
  };
  for (const Case& c : cases) {
    const PortErrorResponse response = RespondToPortError(c.code);
    EXPECT_EQ(response.message, c.message) << c.code;
    EXPECT_EQ(response.requests, c.requests) << c.code;
  }
  EXPECT_EQ(kPortErrorFlags, 16);
}

TEST(ReceiverCommandTest, DmsThenLfCr) {
  EXPECT_EQ(InitialisationCommand(), std::string("@DMS\n\r"));
}

}  // namespace
}  // namespace monitor

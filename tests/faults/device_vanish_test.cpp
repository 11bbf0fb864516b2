// The receiver's device vanishes while records stream in: the user is told
// once, the program stays responsive and idle, and reception comes back
// through the settings window once the device is back.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <string>

#include "line_feeder.h"
#include "monitor/run_state/run_state.h"
#include "process_probe.h"
#include "tests/monitor/receiver/live_monitor.h"

namespace faults {
namespace {

using namespace std::chrono_literals;
using monitor_test::LiveMonitor;

const std::string kRecordLine =
    "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0\r\n";
// The same receiver a minute later.
const std::string kBackLine =
    "SONY01950612b030505N3539295E1394428300123045090950612b030506E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0\r\n";
const std::string kGone = "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 16384";                     // vanished while open
const std::string kNoReopen = "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -1";  // vanished during a line

// The IPS-3000 line carries 960 bytes a second. Ten times that keeps the
// test short and still leaves the monitor 100 ms per line before its
// 1024-byte queue would overflow (a flood is another test's).
constexpr double kTenTimesTheLine = 9600;

std::int64_t Received() { return monitor::RunState().LineCounters[monitor::kLinesReceived]; }

struct IdleSecond {
  double cpuSeconds;
  int timerTicks;
};

// Runs the event loop for one second with a 50 ms timer: what it cost and
// how often the timer came.
IdleSecond RunOneSecond() {
  IdleSecond idle{0, 0};
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++idle.timerTicks; });
  ticker.start(50);
  QEventLoop loop;
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  const double before = CpuSeconds();
  loop.exec();
  idle.cpuSeconds = CpuSeconds() - before;
  return idle;
}

// The line is cut at many points of the stream: inside a record and between
// records, while the port is open and while a line is being handled.
TEST(DeviceVanishes, MidStreamIsToldOnce) {
  constexpr int kRounds = 40;
  int gone = 0, noReopen = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    LiveMonitor m;
    ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
    m.Start();
    ASSERT_EQ(m.services.messageBox.Log().size(), 0u);
    LineFeeder feeder(m.line, kRecordLine, kTenTimesTheLine);
    const std::int64_t before = 1 + round % 5;
    ASSERT_TRUE(m.RunUntil([&] { return Received() >= before; }));
    feeder.Vanish();
    ASSERT_TRUE(m.RunUntil([&] { return !m.services.messageBox.Log().empty(); }));
    m.RunUntil([] { return false; }, 200ms);  // late notifications have their chance
    const auto& shown = m.services.messageBox.Log();
    std::string all;
    for (const auto& b : shown) all += "[" + b.text + "] ";
    for (const auto& r : m.log->requests) all += r + " ";
    ASSERT_EQ(shown.size(), 1u) << all;
    EXPECT_TRUE(shown[0].text == kGone || shown[0].text == kNoReopen) << shown[0].text;
    EXPECT_EQ(shown[0].flags, 16);
    (shown[0].text == kGone ? gone : noReopen)++;
    EXPECT_EQ(m.Form1().Label3.Caption(), " " + std::to_string(Received()));
  }
  // A device that goes while a line is handled is rare here; the receiver's
  // own tests place it there.
  std::printf("vanished while open: %d, during a line: %d, of %d\n", gone, noReopen, kRounds);
}

TEST(DeviceVanishes, AfterwardsTheProgramIsIdleAndItsTimersRun) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  m.Start();
  {
    LineFeeder feeder(m.line, kRecordLine, kTenTimesTheLine);
    ASSERT_TRUE(m.RunUntil([&] { return Received() >= 20; }));
    feeder.Vanish();
    ASSERT_TRUE(m.RunUntil([&] { return !m.services.messageBox.Log().empty(); }));
  }
  const std::int64_t counted = Received();
  const IdleSecond idle = RunOneSecond();
  std::printf("after the loss: %.4f s of processor in one second, %d timer ticks\n", idle.cpuSeconds, idle.timerTicks);
  EXPECT_LT(idle.cpuSeconds, 0.01) << "under 1 % of one processor";
  EXPECT_GE(idle.timerTicks, 15) << "the event loop runs timers";
  EXPECT_EQ(Received(), counted);
  EXPECT_EQ(m.services.messageBox.Log().size(), 1u);
  m.Form1().gldisp.Click();
  EXPECT_TRUE(m.windows->form6.Visible()) << "menus answer";
}

// After the loss has been told the user plugs the device back in (a new
// terminal linked as COM1) and leaves the settings window either way.
TEST(DeviceVanishes, TheSettingsWindowResumesReceptionOnTheDeviceBack) {
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "confirm" : "cancel");
    LiveMonitor m;
    ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
    m.Start();
    {
      LineFeeder feeder(m.line, kRecordLine, kTenTimesTheLine);
      ASSERT_TRUE(m.RunUntil([&] { return Received() >= 3; }));
      feeder.Vanish();
      ASSERT_TRUE(m.RunUntil([&] { return !m.services.messageBox.Log().empty(); }));
    }
    comm::test::PtyLine back;
    m.config.Link(1, back.SlavePath());
    const std::int64_t before = Received();
    back.Write(kRecordLine);
    m.RunUntil([] { return false; }, 200ms);
    EXPECT_EQ(Received(), before) << "nothing is read before the user reopens";

    m.Form1().setope.Click();
    if (confirm)
      m.windows->form2.Command1.Click();
    else
      m.windows->form2.Command2.Click();
    EXPECT_FALSE(m.windows->form2.Loaded());
    ASSERT_EQ(m.Form1().Rs232c1.Property("Status"), 0) << "ErrorCode " << m.Form1().Rs232c1.Property("ErrorCode");
    for (int i = 1; i <= 3; ++i) {
      back.Write(kBackLine);
      ASSERT_TRUE(m.RunUntil([&] { return Received() == before + i; })) << "line " << i;
    }
    EXPECT_EQ(m.Form1().Text1.Text(), kBackLine) << "the new device's record is shown";
    EXPECT_EQ(m.services.messageBox.Log().size(), 1u) << "the loss alone was told";
  }
}

}  // namespace
}  // namespace faults

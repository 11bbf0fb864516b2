// The computer's clock cannot be set (the program lacks the right): the real
// clock setter meets a refusing system call. The user is told once, and the
// run goes exactly as it goes where the clock can be set. The real
// clock_settime is never called here.
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

#include "monitor/shared/run_state.h"
#include "platform/forms/services/clock_setter.h"
#include "tests/monitor/receiver/live_monitor.h"

namespace faults {
namespace {

using monitor_test::LiveMonitor;

// A record at `hhmmss` UTC (positions 14-19).
std::string RecordAt(const std::string& hhmmss) {
  std::string r =
      "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0";
  r.replace(13, 6, hhmmss);
  return r + "\r\n";
}

// Everything a line and the settings leave behind that the user sees.
std::string Snapshot(LiveMonitor& m) {
  monitor::Form1& f = m.form1();
  std::string s = f.Text1.text() + "|" + f.Label3.caption() + "|" + f.Label6.caption() + "|";
  for (int i = 0; i < 6; ++i) {
    const forms::Color c = f.Label15(i).backColor();
    s += f.Label15(i).caption() + "/" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
         std::to_string(c.blue) + "|";
  }
  s += m.windows->form6.Label8.caption() + "|" + forms::services().clipboard->text() + "|";
  const monitor::Settings& set = monitor::settings();
  s += std::to_string(set.JstDisplay) + std::to_string(set.SetPcClock) + "|";
  return s;
}

// Japan time with the clock option, records across two hours, a confirm of
// the settings with a time known; the snapshots after each step.
std::vector<std::string> RunTheDay(LiveMonitor& m) {
  std::vector<std::string> snapshots;
  m.Start();
  m.form1().setope.click();
  m.windows->form2.Option11.setValue(true);
  m.windows->form2.Check5.setValue(1);
  m.windows->form2.Command1.click();
  snapshots.push_back(Snapshot(m));
  // 06:00:00 UTC is 15:00:00 JST: on the hour.
  for (const char* t : {"055959", "060000", "060001", "070000", "070000"}) {
    EXPECT_TRUE(m.Receive(RecordAt(t))) << t;
    snapshots.push_back(Snapshot(m));
  }
  m.form1().setope.click();
  m.windows->form2.Command1.click();  // sets the clock at once from the last time
  snapshots.push_back(Snapshot(m));
  EXPECT_TRUE(m.Receive(RecordAt("080000")));
  snapshots.push_back(Snapshot(m));
  return snapshots;
}

TEST(ClockRefusal, IsToldOnceAndChangesNothingElse) {
  std::vector<std::string> granted;
  std::vector<forms::DateTime> grantedCalls;
  {
    LiveMonitor m;
    ASSERT_TRUE(m.loadError().empty()) << m.loadError();
    granted = RunTheDay(m);
    grantedCalls = m.services.clockSetter.calls();
    EXPECT_TRUE(m.services.messageBox.shown().empty());
  }
  ASSERT_EQ(grantedCalls.size(), 5u) << "15:00, 16:00 twice, the confirm at 16:00, 17:00";

  LiveMonitor m;
  ASSERT_TRUE(m.loadError().empty()) << m.loadError();
  std::vector<timespec> asked;
  forms::SystemClockSetter refusing([&](clockid_t, const timespec* when) {
    asked.push_back(*when);
    errno = EPERM;
    return -1;
  });
  forms::services().clockSetter = &refusing;
  const std::vector<std::string> refused = RunTheDay(m);

  ASSERT_EQ(m.services.messageBox.shown().size(), 1u);
  EXPECT_EQ(m.services.messageBox.shown()[0].text.rfind("パソコンの時計を合わせられませんでした。", 0), 0u);
  EXPECT_NE(m.services.messageBox.shown()[0].text.find("sudo setcap cap_sys_time+ep "), std::string::npos);
  EXPECT_EQ(m.services.messageBox.shown()[0].flags, forms::kClockRefusalFlags);
  EXPECT_EQ(asked.size(), grantedCalls.size()) << "every setting is still tried, the refusal told once";
  for (std::size_t i = 0; i < asked.size() && i < grantedCalls.size(); ++i) {
    const forms::DateTime& t = grantedCalls[i];
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    local.tm_isdst = -1;
    EXPECT_EQ(asked[i].tv_sec, mktime(&local)) << "the same times are asked for, setting " << i;
  }
  ASSERT_EQ(refused.size(), granted.size());
  for (std::size_t i = 0; i < refused.size(); ++i) EXPECT_EQ(refused[i], granted[i]) << "after step " << i;
}

}  // namespace
}  // namespace faults

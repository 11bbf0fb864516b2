// The computer's clock cannot be set (the program lacks the right): the real
// clock setter meets a refusing system call. The user is told once, and the
// run goes exactly as it goes where the clock can be set. The real
// clock_settime is never called here.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "monitor/run_state/run_state.h"
#include "platform/base/date_time.h"
#include "platform/forms/services/system/clock_setter.h"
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
  monitor::Form1& f = m.Form1();
  std::string s = f.Text1.Text() + "|" + f.Label3.Caption() + "|" + f.Label6.Caption() + "|";
  for (int i = 0; i < 6; ++i) {
    const forms::Color c = f.Label15(i).BackColor();
    s += f.Label15(i).Caption() + "/" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
         std::to_string(c.blue) + "|";
  }
  s += m.windows->form6.Label8.Caption() + "|" + forms::GetServices().clipboard->Text() + "|";
  const monitor::Settings& set = monitor::RunSettings();
  s += std::to_string(set.JstDisplay) + std::to_string(set.SetPcClock) + "|";
  return s;
}

// Japan time with the clock option, records across two hours, a confirm of
// the settings with a time known; the snapshots after each step.
std::vector<std::string> RunTheDay(LiveMonitor& m) {
  std::vector<std::string> snapshots;
  m.Start();
  m.Form1().setope.Click();
  m.windows->form2.Option11.SetValue(true);
  m.windows->form2.Check5.SetValue(1);
  m.windows->form2.Command1.Click();
  snapshots.push_back(Snapshot(m));
  // 06:00:00 UTC is 15:00:00 JST: on the hour.
  for (const char* t : {"055959", "060000", "060001", "070000", "070000"}) {
    EXPECT_TRUE(m.Receive(RecordAt(t))) << t;
    snapshots.push_back(Snapshot(m));
  }
  m.Form1().setope.Click();
  m.windows->form2.Command1.Click();  // sets the clock at once from the last time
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
    ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
    granted = RunTheDay(m);
    grantedCalls = m.services.clockSetter.Log();
    EXPECT_TRUE(m.services.messageBox.Log().empty());
  }
  ASSERT_EQ(grantedCalls.size(), 4u) << "15:00, 16:00 once (its second record leaves it), the confirm, 17:00";

  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  std::vector<timespec> asked;
  forms::SystemClockSetter refusing([&](clockid_t, const timespec* when) {
    asked.push_back(*when);
    errno = EPERM;
    return -1;
  });
  forms::GetServices().clockSetter = &refusing;
  const std::vector<std::string> refused = RunTheDay(m);

  ASSERT_EQ(m.services.messageBox.Log().size(), 1u);
  EXPECT_EQ(m.services.messageBox.Log()[0].text.rfind("パソコンの時計を合わせられませんでした。", 0), 0u);
  EXPECT_NE(m.services.messageBox.Log()[0].text.find("EPERM (1)"), std::string::npos);
  EXPECT_EQ(m.services.messageBox.Log()[0].flags, forms::kClockRefusalFlags);
  EXPECT_EQ(asked.size(), grantedCalls.size()) << "every setting is still tried, the refusal told once";
  for (std::size_t i = 0; i < asked.size() && i < grantedCalls.size(); ++i) {
    EXPECT_EQ(asked[i].tv_sec, forms::ToSysSeconds(grantedCalls[i]).time_since_epoch().count())
        << "the same instants are asked for, setting " << i;
  }
  ASSERT_EQ(refused.size(), granted.size());
  for (std::size_t i = 0; i < refused.size(); ++i) EXPECT_EQ(refused[i], granted[i]) << "after step " << i;
}

// The machine's time zone for one scope; the previous one comes back after.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  std::optional<std::string> previous_;
};

// The receiver's Japan time means one instant, and that instant reaches the
// system call wherever the machine is, summer time included: through the
// live line handlers and the settings' confirm to the real clock setter,
// whose system call only records.
TEST(ClockSetting, EveryTimeZoneSetsTheSameInstant) {
  const auto utc = [](int h, int m, int s) {
    return forms::ToSysSeconds({1995, 6, 12, h, m, s}).time_since_epoch().count();
  };
  // 15:00, 16:00 and 17:00 JST on the hour, once each, and the confirm,
  // which takes the record's second time (03:04:06 UTC, kept as LastJstTime).
  const std::vector<time_t> expected = {utc(6, 0, 0), utc(7, 0, 0), utc(3, 4, 6), utc(8, 0, 0)};
  struct Zone {
    const char* name;
    long offsetInJune;  // seconds east of UTC, to tell that the zone is in force
  };
  for (const Zone& zone :
       {Zone{"UTC", 0}, Zone{"Europe/Berlin", 7200}, Zone{"America/New_York", -14400}, Zone{"Asia/Tokyo", 32400}}) {
    SCOPED_TRACE(zone.name);
    ZoneScope inZone(zone.name);
    const time_t probe = expected.front();
    std::tm local{};
    ASSERT_NE(localtime_r(&probe, &local), nullptr);
    ASSERT_EQ(local.tm_gmtoff, zone.offsetInJune) << "zone data missing (package tzdata)?";

    LiveMonitor m;
    ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
    std::vector<time_t> asked;
    forms::SystemClockSetter recording([&](clockid_t clock, const timespec* when) {
      EXPECT_EQ(clock, CLOCK_REALTIME);
      asked.push_back(when->tv_sec);
      return 0;
    });
    forms::GetServices().clockSetter = &recording;
    RunTheDay(m);
    EXPECT_EQ(asked, expected);
    EXPECT_TRUE(m.services.messageBox.Log().empty());
  }
}

}  // namespace
}  // namespace faults

// The settings as the window shows them, and what a confirm makes of them.
#include "monitor/settings/settings_panel.h"
#include "tests/support/settings_printer.h"

#include <gtest/gtest.h>

namespace monitor {
namespace {

// Port and speed appear as positions here: port 0 is COM1: and nmea false is 9600. The value texts
// carry a leading space, so 10 becomes " 10".
TEST(SettingsPanel, FreshStartShowsTheDefaults) {
  const SettingsPanel p = PanelFromSettings(Settings{});
  EXPECT_EQ(p.port, 0);
  EXPECT_EQ(p.nmea, false);
  EXPECT_TRUE(p.currentPositionMode);  // current-position mode
  EXPECT_TRUE(p.utc);                  // UTC
  EXPECT_EQ(p.sendInitialisation + p.iconizeOnRun + p.showErrorData + p.plotTimeLabels + p.setPcClock, 0);
  EXPECT_EQ(ScrollValueText(0), " 0");
  EXPECT_EQ(ScrollValueText(10), " 10");
  EXPECT_EQ(ScrollValueText(499), " 499");
}

// Takes settings to the panel and back. The confirm begins from its second argument and lays the
// panel's values over it, so the expected skip interval and playback speed are the defaults 0 and
// 1, not the 7 and 4 set here.
TEST(SettingsPanel, EverySettingComesBackFromItsControl) {
  Settings s;
  s.SelectedPort = "COM3:";
  s.SelectedSpeed = "4800";
  s.InitPending = 1;
  s.IconizeOnRun = 1;
  s.ShowErrorData = 1;
  s.MapClearEachFix = 0;
  s.JstDisplay = 1;
  s.PlotTimeLabels = 1;
  s.SetPcClock = 1;
  s.SkipInterval = 7;
  s.PlaybackSpeed = 4;
  const SettingsPanel p = PanelFromSettings(s);
  EXPECT_EQ(p.port, 2);
  EXPECT_EQ(p.nmea, true);
  EXPECT_FALSE(p.currentPositionMode);
  EXPECT_FALSE(p.utc);
  // The scroll bars' settings (the last two) are not the panel's.
  EXPECT_EQ(ConfirmedSettings(p, Settings{}), (Settings{"COM3:", "4800", 1, 1, 1, 0, 1, 1, 1, 0, 1}));
  // The other way round, the panel wins over the settings it is laid on: the default panel turns
  // COM3: into COM1:.
  EXPECT_EQ(ConfirmedSettings(PanelFromSettings(Settings{}), s).SelectedPort, "COM1:");
}

// When no option button matches, the panel holds no choice for that group, and a confirm passes
// the old text through. Without this, merely confirming would replace COM4: with one of the listed
// ports.
TEST(SettingsPanel, UnknownPortOrSpeedLeavesTheirGroupsAlone) {
  Settings s;
  s.SelectedPort = "COM4:";
  s.SelectedSpeed = "19200";
  const SettingsPanel p = PanelFromSettings(s);
  EXPECT_FALSE(p.port);
  EXPECT_FALSE(p.nmea);
  const Settings back = ConfirmedSettings(p, s);
  EXPECT_EQ(back.SelectedPort, "COM4:");
  EXPECT_EQ(back.SelectedSpeed, "19200");
  EXPECT_FALSE(BaudRateFor("19200"));
  EXPECT_EQ(BaudRateFor("4800"), 2);
  EXPECT_EQ(BaudRateFor("9600"), 3);
  EXPECT_EQ(PortIndex("COM2:"), 1);
  // The colon is part of the name, so the text has to match in full.
  EXPECT_FALSE(PortIndex("COM2"));
}

TEST(SettingsPanel, InitialisationOnlyForTheIps3000) {
  Settings s;
  s.InitPending = 1;
  EXPECT_TRUE(SendsInitialisation(s));
  // InitPending is still 1, so the speed alone turns the answer to false.
  s.SelectedSpeed = "4800";
  EXPECT_FALSE(SendsInitialisation(s));
  s = Settings{};
  EXPECT_FALSE(SendsInitialisation(s));
}

// The first row meets all three conditions, and each later row takes one of them away.
TEST(SettingsPanel, ClockSettingNeedsTheOptionJstAndATime) {
  const forms::DateTime jst{2001, 3, 4, 5, 6, 7};
  struct Row {
    int setPcClock, jstDisplay;
    bool known;
    bool sets;
  };
  const Row rows[] = {
      {1, 1, true, true},
      {1, 1, false, false},
      {0, 1, true, false},
      {1, 0, true, false},
  };
  for (const Row& r : rows) {
    Settings s;
    s.SetPcClock = r.setPcClock;
    s.JstDisplay = r.jstDisplay;
    const auto set = ClockSettingOnConfirm(s, r.known ? std::optional<forms::DateTime>(jst) : std::nullopt);
    SCOPED_TRACE(testing::Message() << r.setPcClock << r.jstDisplay << r.known);
    ASSERT_EQ(set.has_value(), r.sets);
    // The whole year goes to the clock (a two-digit year text would not say
    // which century), as the instant: Japan time less nine hours.
    if (set) {
      // 05:06:07 on 4 March less nine hours is 20:06:07 on 3 March, so the day changes too.
      // Converting back to a DateTime makes a failure easy to read.
      EXPECT_EQ(forms::FromSysSeconds(*set), (forms::DateTime{2001, 3, 3, 20, 6, 7}));
    }
  }
}

}  // namespace
}  // namespace monitor

/*
 * Checks the way from Settings to kept key and value texts and back. KeptValuesOf leaves out the
 * clock option and the pending initialisation, and SettingsFromKept starts from the defaults and
 * lays the known keys over them. A value outside what the window can produce makes the whole
 * reading fail, with a problem text that names its key. The tests call these two functions
 * directly, without a store or a window.
 */
#include "monitor/settings/kept_settings.h"

#include <gtest/gtest.h>

namespace monitor {
namespace {

// Gives each kept setting a value that differs from its default, so that one lost on the way shows
// up. The time labels need JstDisplay 1, or reading back would refuse them; 499 and 10 are the
// highest values accepted.
Settings Changed() {
  Settings s;
  s.SelectedPort = "COM3:";
  s.SelectedSpeed = "4800";
  s.JstDisplay = 1;
  s.ShowErrorData = 1;
  s.MapClearEachFix = 0;
  s.PlotTimeLabels = 1;
  s.IconizeOnRun = 1;
  s.SkipInterval = 499;
  s.PlaybackSpeed = 10;
  return s;
}

// Compares all eleven fields, so a new field in Settings has to be added here too.
bool Same(const Settings& a, const Settings& b) {
  return a.SelectedPort == b.SelectedPort && a.SelectedSpeed == b.SelectedSpeed && a.InitPending == b.InitPending &&
         a.IconizeOnRun == b.IconizeOnRun && a.ShowErrorData == b.ShowErrorData &&
         a.MapClearEachFix == b.MapClearEachFix && a.JstDisplay == b.JstDisplay &&
         a.PlotTimeLabels == b.PlotTimeLabels && a.SetPcClock == b.SetPcClock && a.SkipInterval == b.SkipInterval &&
         a.PlaybackSpeed == b.PlaybackSpeed;
}

TEST(KeptSettings, EverySettingOfTheWindowComesBackButTheClockAndThePendingCommand) {
  Settings s = Changed();
  s.SetPcClock = 1;
  s.InitPending = 1;
  const KeptSettings kept = KeptValuesOf(s);
  // Eleven fields less SetPcClock and InitPending, which are set to 1 above so that their loss can
  // be seen.
  EXPECT_EQ(kept.size(), 9u);
  for (const auto& [key, value] : kept) {
    EXPECT_EQ(key.find("clock"), std::string::npos) << key;
    EXPECT_EQ(key.find("init"), std::string::npos) << key;
  }
  std::string problem;
  const auto back = SettingsFromKept(kept, problem);
  ASSERT_TRUE(back.has_value()) << problem;
  Settings expected = Changed();  // SetPcClock and InitPending 0
  EXPECT_TRUE(Same(*back, expected));
  EXPECT_EQ(back->SetPcClock, 0);
  EXPECT_EQ(back->InitPending, 0);
}

TEST(KeptSettings, MissingKeysKeepTheirDefaultsAndUnknownKeysArePassedOver) {
  std::string problem;
  const auto empty = SettingsFromKept({}, problem);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(Same(*empty, Settings{}));
  // Of these four keys just the speed is known. The others neither change a setting nor make the
  // reading fail.
  const auto some = SettingsFromKept(
      {{"receiver/speed", "4800"}, {"clock/set_pc_clock", "1"}, {"receiver/init_pending", "1"}, {"x/y", "z"}}, problem);
  ASSERT_TRUE(some.has_value()) << problem;
  Settings expected;
  expected.SelectedSpeed = "4800";
  EXPECT_TRUE(Same(*some, expected)) << "a clock option written in by hand is not taken";
}

TEST(KeptSettings, AValueTheWindowCouldNotHaveMadeGivesNothingAndNamesTheKey) {
  struct Row {
    const char* key;
    std::string value;
  };
  // Each row is read as the sole entry. That is why the last one fails: Japan time is missing,
  // stays at its default 0, and time labels are not allowed without it. The numbers 500, -1, 0 and
  // 11 lie one step outside their ranges.
  const Row rows[] = {
      {"receiver/port", "COM4:"},
      {"receiver/port", "/dev/sda"},
      {"receiver/port", ""},
      {"receiver/speed", "115200"},
      {"display/japan_time", "2"},
      {"display/japan_time", "yes"},
      {"display/show_error_data", "-1"},
      {"map/clear_each_fix", " 1"},
      {"window/iconize_on_run", "1x"},
      {"recording/skip_interval", "500"},
      {"recording/skip_interval", "-1"},
      {"recording/skip_interval", "99999999999"},
      {"recording/playback_speed", "0"},
      {"recording/playback_speed", "11"},
      {"recording/playback_speed", "\x01\n"},
      {"map/time_labels", "1"},  // without Japan time
  };
  for (const Row& r : rows) {
    std::string problem;
    EXPECT_FALSE(SettingsFromKept({{r.key, r.value}}, problem).has_value()) << r.key << " = " << r.value;
    EXPECT_NE(problem.find(r.key), std::string::npos) << problem;
    // The text goes out as one line on standard error, so a line break inside a value must not
    // reach it.
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line: " << problem;
  }
  std::string problem;
  SettingsFromKept({{"receiver/port", std::string(10000, 'A')}}, problem);
  EXPECT_LT(problem.size(), 120u) << "a hostile value is not copied whole into the message";
}

}  // namespace
}  // namespace monitor

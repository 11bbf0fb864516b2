// The settings kept between runs, through the monitor's own start-up and
// settings window: read after InitTables and before the port opens, written
// on confirm, and a store that fails costs nothing but the keeping.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "monitor/program/command_line.h"
#include "monitor/settings/kept_settings.h"
#include "monitor/run_state/run_state.h"
#include "platform/forms/services/system/settings_store.h"
#include "tests/monitor/receiver/live_monitor.h"
#include "tests/support/settings_printer.h"
#include "tests/support/temp_dir.h"

namespace {

using monitor_test::LiveMonitor;

// Time labels may be 1 here because Japan time is 1 as well. Speed, skip interval and playback
// speed also differ from the defaults, so a start that ignored the store would show.
const forms::KeptValues kNmeaInJapanTime = {
    {"receiver/port", "COM1:"},           {"receiver/speed", "4800"},          {"display/japan_time", "1"},
    {"display/show_error_data", "0"},     {"map/clear_each_fix", "0"},         {"map/time_labels", "1"},
    {"window/iconize_on_run", "0"},       {"recording/skip_interval", "7"},    {"recording/playback_speed", "4"},
};

// The program's own lines on standard error (not Qt's) during `step`.
template <class Step>
std::string ProgramErrors(Step step) {
  // The capture covers the whole step, and reading it back also ends it. Lines from Qt or others
  // are then dropped by the prefix test.
  testing::internal::CaptureStderr();
  step();
  std::istringstream all(testing::internal::GetCapturedStderr());
  std::string ours;
  for (std::string line; std::getline(all, line);) {
    // Searching backwards from position 0 can match at the start of the line alone, so this is a
    // prefix test.
    if (line.rfind("rovantis:", 0) == 0) ours += line + "\n";
  }
  return ours;
}

// Start runs inside the capture because the complaint about unusable kept settings is written
// while the monitor starts.
std::string StartCapturingErrors(LiveMonitor& m) {
  return ProgramErrors([&] { m.Start(); });
}

TEST(KeptSettingsLive, AStartTakesTheKeptSettingsToTheControlAndTheMainWindow) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  // The store is filled between construction and Start, since it is Start that reads it.
  m.services.settingsStore.kept = kNmeaInJapanTime;
  EXPECT_EQ(StartCapturingErrors(m), "");
  // The numbers follow the order of the fields: InitPending, IconizeOnRun, ShowErrorData,
  // MapClearEachFix, JstDisplay, PlotTimeLabels, SetPcClock, SkipInterval, PlaybackSpeed.
  // InitPending and SetPcClock have no kept key and stay 0.
  EXPECT_EQ(monitor::RunSettings(), (monitor::Settings{"COM1:", "4800", 0, 0, 0, 0, 1, 1, 0, 7, 4}));
  EXPECT_EQ(m.Form1().Rs232c1.Property("BaudRate"), 2) << "4800 bit/s before the port opened";
  EXPECT_EQ(m.Form1().Rs232c1.Property("Status"), 0) << "and the port is open";
  EXPECT_FALSE(m.Form1().ips3000disp.Enabled()) << "the NMEA receiver's menu";
  // The playback speed 4 gives 1000 / 4 = 250 ms between ticks.
  EXPECT_EQ(m.Form1().Timer1.Interval(), 250);
  EXPECT_EQ(monitor::RunState().LineCounters[monitor::kLinesSkipped], 7);
}

TEST(KeptSettingsLive, ConfirmingKeepsTheWindowsSettingsButNeverTheClockOption) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  m.Start();
  m.Form1().setope.Click();
  monitor::Form2& f = m.windows->form2;
  f.Option4.SetValue(true);   // COM2
  f.Option11.SetValue(true);  // JST
  f.Check5.SetValue(1);       // set the PC clock
  f.HScroll1.SetValue(33);
  f.Command1.Click();
  ASSERT_EQ(m.services.settingsStore.writes, 1);
  // This is a copy, because looking up a missing key with [] would add it, and the store itself
  // must not change. A key added that way would also fail the whole comparison below.
  forms::KeptValues kept = m.services.settingsStore.kept;
  EXPECT_EQ(kept[std::string(monitor::kept_key::kPort)], "COM2:");
  EXPECT_EQ(kept[std::string(monitor::kept_key::kJapanTime)], "1");
  EXPECT_EQ(kept[std::string(monitor::kept_key::kSkipInterval)], "33");
  EXPECT_EQ(kept, monitor::KeptValuesOf(monitor::RunSettings()));
  EXPECT_EQ(monitor::RunSettings().SetPcClock, 1) << "on for this run";

  m.Form1().setope.Click();
  m.windows->form2.Command2.Click();
  EXPECT_EQ(m.services.settingsStore.writes, 1) << "cancelling keeps nothing";
}

TEST(KeptSettingsLive, WithDefaultsTheKeptSettingsAreNotRead) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  // The choice between kept and default settings is an argument of the windows' constructor, so
  // they are built a second time with the other choice before Start.
  m.windows.reset();
  m.windows.emplace(monitor::StartSettings::Defaults);
  m.services.settingsStore.kept = kNmeaInJapanTime;
  EXPECT_EQ(StartCapturingErrors(m), "");
  EXPECT_EQ(monitor::RunSettings().SelectedSpeed, "9600");
  EXPECT_EQ(m.Form1().Rs232c1.Property("BaudRate"), 3);

  // The first entry is the program's name, which is why the count is 1 without an option and 2
  // with one.
  const char* none[] = {"rovantis"};
  const char* defaults[] = {"rovantis", "--defaults"};
  const char* other[] = {"rovantis", "--reset"};
  EXPECT_EQ(monitor::ReadCommandLine(1, none).start, monitor::StartSettings::Kept);
  EXPECT_EQ(monitor::ReadCommandLine(2, defaults).start, monitor::StartSettings::Defaults);
  EXPECT_EQ(monitor::ReadCommandLine(2, other).action, monitor::CommandLine::Action::Wrong);
}

// The first byte is zero, so the text cannot be handed on as a C string, which would end at once.
// Its user takes the length from sizeof, less the terminator that the compiler adds.
constexpr char kDamaged[] = "\x00\xff[receiver\nspeed=\x01\x02\n";

// The real store on real files: each fault gives the defaults, one line on
// standard error, and a monitor that runs with its port open.
TEST(KeptSettingsLive, AFileThatIsMissingUnreadableDamagedOrHostileGivesTheDefaults) {
  namespace fs = std::filesystem;
  const forms::testing::TempDir dir;
  const fs::path folder = dir.Path();
  const fs::path file = folder / "rovantis.conf";
  struct Row {
    const char* what;
    std::function<void()> make;
    bool told;
  };
  // Returns a function that writes the file later, when its row is reached. The bytes are captured
  // by copy because the argument is gone by then; the path outlives the table and is captured by
  // reference.
  const auto write = [&](const std::string& bytes) {
    return [&, bytes] { std::ofstream(file, std::ios::binary) << bytes; };
  };
  const Row rows[] = {
      {"missing", [] {}, false},
      {"a folder, not a file", [&] { fs::create_directories(file); }, true},
      {"too large", write(std::string(70 * 1024, ';')), true},
      {"damaged", write(std::string(kDamaged, sizeof kDamaged - 1)), true},
      {"hostile port", write("[receiver]\nport=../../dev/sda\n"), true},
      {"hostile speed", write("[receiver]\nspeed=9600\nspeed=1\n[recording]\nskip_interval=-5\n"), true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // One row leaves a folder where the file should be, and the next row could not write its file
    // there. Each row therefore starts from an empty folder.
    fs::remove_all(folder);
    fs::create_directories(folder);
    r.make();
    LiveMonitor m;
    ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
    forms::IniSettingsStore store(file.string());
    m.services.settingsStore.kept = kNmeaInJapanTime;  // not this one
    // The monitor's other services stay as they are; just the store pointer is exchanged. It has
    // to be installed before Start, which reads the settings.
    forms::Services set = forms::GetServices();
    set.settingsStore = &store;
    forms::InstallServices(set);
    const std::string told = StartCapturingErrors(m);
    if (r.told) {
      EXPECT_EQ(told.rfind("rovantis: starting with the default settings: ", 0), 0u) << told;
      EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    } else {
      EXPECT_EQ(told, "");
    }
    // One bad value gives up the whole file: the row with a bad port and the row with two bad
    // entries both end at the same full set of defaults.
    EXPECT_EQ(monitor::RunSettings(), (monitor::Settings{"COM1:", "9600", 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(m.Form1().Rs232c1.Property("Status"), 0) << "the port is open: the program runs";
    // The file store was made after the monitor and so is destroyed before it. Putting the first
    // store back keeps the installed pointer valid while the monitor closes.
    set.settingsStore = &m.services.settingsStore;
    forms::InstallServices(set);
  }
}

TEST(KeptSettingsLive, AStoreThatCannotBeWrittenLosesOnlyTheSaving) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  // Set before the confirm, this makes the write report a failure, and the text has to come out
  // unchanged at the end of the program's line.
  m.services.settingsStore.writeProblem = "/nowhere/rovantis.conf: Read-only file system";
  m.Start();
  m.Form1().setope.Click();
  m.windows->form2.Option8.SetValue(true);  // 4800 bit/s
  const std::string told = ProgramErrors([&] { m.windows->form2.Command1.Click(); });
  EXPECT_EQ(told, "rovantis: the settings are not kept: /nowhere/rovantis.conf: Read-only file system\n");
  EXPECT_EQ(monitor::RunSettings().SelectedSpeed, "4800") << "the confirm itself takes effect";
  EXPECT_EQ(m.Form1().Rs232c1.Property("BaudRate"), 2);
  EXPECT_EQ(m.Form1().Rs232c1.Property("Status"), 0);
}

}  // namespace

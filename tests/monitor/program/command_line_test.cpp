/*
 * Puts command lines through ReadCommandLine and compares the action, start settings, device,
 * record file and window-system words that come back, then checks the usage and version texts.
 * Cases list only what a user types, because Read adds the program's name in front.
 */
#include "monitor/program/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = monitor::CommandLine::Action;

// Takes the words by value, since it inserts the name at index 0, where argv holds it. The count
// includes that name, so Read({}) passes 1.
monitor::CommandLine Read(std::vector<const char*> words) {
  words.insert(words.begin(), "rovantis");
  return monitor::ReadCommandLine(static_cast<int>(words.size()), words.data());
}

// Help wins over version in either order. After "--" even "--help" is a record file, and so is a
// lone "-". An empty word, a second record file and an option lacking its value are Wrong.
TEST(CommandLine, EachOptionAndTheRecordFile) {
  struct Row {
    std::vector<const char*> words;
    Action action;
    monitor::StartSettings start;
    std::string device, recordFile;
  } const rows[] = {
      {{}, Action::Run, monitor::StartSettings::Kept, "", ""},
      {{"--help"}, Action::Help, monitor::StartSettings::Kept, "", ""},
      {{"-h"}, Action::Help, monitor::StartSettings::Kept, "", ""},
      {{"--version"}, Action::Version, monitor::StartSettings::Kept, "", ""},
      {{"--version", "--help"}, Action::Help, monitor::StartSettings::Kept, "", ""},
      {{"--help", "--version"}, Action::Help, monitor::StartSettings::Kept, "", ""},
      {{"--defaults"}, Action::Run, monitor::StartSettings::Defaults, "", ""},
      {{"--device", "/dev/ttyACM0"}, Action::Run, monitor::StartSettings::Kept, "/dev/ttyACM0", ""},
      {{"--device=gpsd:"}, Action::Run, monitor::StartSettings::Kept, "gpsd:", ""},
      {{"TRIP.IPS"}, Action::Run, monitor::StartSettings::Kept, "", "TRIP.IPS"},
      {{"--defaults", "a b.NME", "--device", "x"}, Action::Run, monitor::StartSettings::Defaults, "x", "a b.NME"},
      {{"--", "--help"}, Action::Run, monitor::StartSettings::Kept, "", "--help"},
      {{"-"}, Action::Run, monitor::StartSettings::Kept, "", "-"},
      {{"--device"}, Action::Wrong, monitor::StartSettings::Kept, "", ""},
      {{"--device="}, Action::Wrong, monitor::StartSettings::Kept, "", ""},
      {{"--reset"}, Action::Wrong, monitor::StartSettings::Kept, "", ""},
      {{"--help=x"}, Action::Wrong, monitor::StartSettings::Kept, "", ""},
      {{"A.IPS", "B.IPS"}, Action::Wrong, monitor::StartSettings::Kept, "", ""},
      {{""}, Action::Wrong, monitor::StartSettings::Kept, "", ""},
      {{"-platform"}, Action::Wrong, monitor::StartSettings::Kept, "", ""},
  };
  for (const Row& row : rows) {
    // Brackets keep an empty word visible in a failure message: the row {""} shows as " []".
    std::string shown;
    for (const char* word : row.words) shown += std::string(" [") + word + "]";
    const monitor::CommandLine line = Read(row.words);
    EXPECT_EQ(line.action, row.action) << shown << ": " << line.wrong;
    if (row.action == Action::Wrong) {
      EXPECT_FALSE(line.wrong.empty()) << shown;
      continue;
    }
    EXPECT_EQ(line.start, row.start) << shown;
    EXPECT_EQ(line.device, row.device) << shown;
    EXPECT_EQ(line.recordFile, row.recordFile) << shown;
  }
}

// The window system's options pass on with their values, in order; they are
// no record file.
TEST(CommandLine, TheWindowSystemsOptionsPassOn) {
  const monitor::CommandLine line = Read({"-platform", "offscreen", "TRIP.IPS", "-reverse", "-display", ":3"});
  ASSERT_EQ(line.action, Action::Run) << line.wrong;
  EXPECT_EQ(line.recordFile, "TRIP.IPS");
  // "-reverse" takes no value, so "-display" after it is still an option, with ":3" as its value.
  // The record file is taken out from between them.
  EXPECT_EQ(line.windowSystem,
            (std::vector<std::string>{"rovantis", "-platform", "offscreen", "-reverse", "-display", ":3"}));
  EXPECT_EQ(Read({}).windowSystem, std::vector<std::string>{"rovantis"});
}

TEST(CommandLine, UsageNamesEveryOptionAndVersionTheProgram) {
  const std::string usage = monitor::kUsage;
  EXPECT_TRUE(usage.starts_with("usage: rovantis ")) << usage;
  for (const char* option : {"--device PATH", "--defaults", "--help", "-h", "--version", "RECORD-FILE"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  EXPECT_EQ(usage.back(), '\n');
  // Measures each line without its line feed: `from` is the byte after the previous one. Text
  // after the last line feed would go unmeasured, but the check above rules that out.
  for (std::size_t from = 0, to; (to = usage.find('\n', from)) != std::string::npos; from = to + 1)
    EXPECT_LE(to - from, 79u) << usage.substr(from, to - from);
  EXPECT_TRUE(monitor::VersionText().starts_with("rovantis 0.")) << monitor::VersionText();
}

}  // namespace

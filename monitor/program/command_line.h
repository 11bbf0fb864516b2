#pragma once
// The monitor's command line, read before the window system is started, so
// that --help and --version answer without a display.

#include <string>
#include <vector>

#include "monitor/app/monitor.h"

namespace monitor {

struct CommandLine {
  enum class Action { Run, Help, Version, Wrong };
  Action action = Action::Run;
  StartSettings start = StartSettings::Kept;
  std::string device;      // COM1 for this run, when not empty
  std::string recordFile;  // played back once the monitor runs, when not empty
  std::string wrong;       // what was wrong, for Action::Wrong
  // The window system's own options (-platform NAME, -reverse, ...), in
  // their order, with the program's name first: for the application.
  std::vector<std::string> windowSystem;
};

CommandLine ReadCommandLine(int argc, const char* const* argv);

// Starts with "usage:"; names every option.
extern const char* const kUsage;
// "rovantis VERSION".
std::string VersionText();

}  // namespace monitor

/*
 * Turns the program's arguments into a CommandLine in one pass from left to right. Each word is
 * taken as a record file, one of the monitor's own options, or a word kept for the window system.
 * The first mistake ends the reading through Wrong, and main prints its text with kUsage. Nothing
 * is opened or started here.
 */
#include "monitor/program/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace monitor {
namespace {

// The window system's options that take a value (its flags, such as
// -reverse, take none). Every other single-dash word is also left to it.
constexpr std::array<std::string_view, 15> kWindowSystemValued = {"-platform",
                                                                  "-platformpluginpath",
                                                                  "-platformtheme",
                                                                  "-plugin",
                                                                  "-qwindowgeometry",
                                                                  "-qwindowicon",
                                                                  "-qwindowtitle",
                                                                  "-session",
                                                                  "-display",
                                                                  "-geometry",
                                                                  "-name",
                                                                  "-title",
                                                                  "-visual",
                                                                  "-style",
                                                                  "-stylesheet"};

// Starts from a fresh CommandLine, so nothing read before the mistake reaches the caller.
CommandLine Wrong(std::string what) {
  CommandLine line;
  line.action = CommandLine::Action::Wrong;
  line.wrong = std::move(what);
  return line;
}

}  // namespace

// --language stands here although ReadCommandLine would call it unknown: main has it taken out of
// the arguments beforehand.
const char* const kUsage =
    "usage: rovantis [OPTION]... [RECORD-FILE]\n"
    "Shows what a GPS receiver on a serial port reports; with RECORD-FILE, plays\n"
    "that record file back (as File > Playback does).\n"
    "\n"
    "  --device PATH  use PATH (a serial device or a gpsd:// link) as COM1 for\n"
    "                 this run; the kept link is unchanged\n"
    "  --defaults     start with the default settings, not those kept from the\n"
    "                 last run\n"
    "  --language ja|en\n"
    "                 show the windows in Japanese or English for this run\n"
    "                 (else: Japanese for a ja*, C or POSIX locale, English for\n"
    "                 any other language)\n"
    "  --help, -h     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "The window system's own options (-platform NAME, -display NAME, ...) are\n"
    "passed on to it.\n";

std::string VersionText() { return std::string("rovantis ") + ROVANTIS_VERSION + "\n"; }

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  line.windowSystem.emplace_back(argc > 0 && argv[0] != nullptr ? argv[0] : "rovantis");
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An empty word and a lone - count as file names too. After --, so does every word: -- -log
    // names the file -log.
    if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
      // An empty recordFile means none was given yet, which is why an empty name is refused below:
      // a second name could otherwise follow it.
      if (!line.recordFile.empty()) return Wrong("one record file at most");
      if (arg.empty()) return Wrong("an empty record file name");
      line.recordFile = arg;
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      // Reading goes on, so a later mistake still wins over the help; help wins over --version in
      // either order.
      line.action = CommandLine::Action::Help;
    } else if (arg == "--version") {
      if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
    } else if (arg == "--defaults") {
      line.start = StartSettings::Defaults;
    } else if (arg == "--device" || arg.starts_with("--device=")) {
      std::string_view value;
      if (arg == "--device") {
        if (i + 1 >= argc) return Wrong("--device needs a device");
        // Takes the next word whatever it looks like, even one that starts with a dash.
        value = argv[++i];
      } else {
        value = arg.substr(std::string_view("--device=").size());
      }
      if (value.empty()) return Wrong("--device needs a device");
      line.device = value;
    } else if (arg.starts_with("--")) {
      return Wrong("unknown option " + std::string(arg));
    } else {
      line.windowSystem.emplace_back(arg);
      const bool valued =
          std::find(kWindowSystemValued.begin(), kWindowSystemValued.end(), arg) != kWindowSystemValued.end();
      // The value must be taken together with its option: in -style fusion the word fusion would
      // otherwise be read as the record file. The match is on the whole word, so -style=fusion
      // goes through alone.
      if (valued) {
        if (i + 1 >= argc) return Wrong(std::string(arg) + " needs a value");
        line.windowSystem.emplace_back(argv[++i]);
      }
    }
  }
  return line;
}

}  // namespace monitor

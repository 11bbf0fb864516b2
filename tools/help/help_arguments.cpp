#include "tools/help/help_arguments.h"

namespace help {

const std::string_view kHelpUsage =
    "usage: rovantis-help [--] FILE [--language ja|en]\n"
    "Shows a help file of the monitor (ROVANTIS.HLP) in a window: its contents,\n"
    "index, search and the links between its topics.\n"
    "  -h, --help          show this text and end\n"
    "  --language ja|en    the viewer's own texts in Japanese or English (else:\n"
    "                      as the locale says)\n"
    "Alt+Left goes back to the topic shown before; Ctrl+Q ends the viewer.\n";

HelpArguments ParseHelpArguments(const std::vector<std::string_view>& args) {
  HelpArguments parsed;
  std::vector<std::string_view> files;
  bool options = true;
  for (const std::string_view arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      return HelpArguments{true, {}, {}};
    } else if (options && arg.size() > 1 && arg.front() == '-') {
      if (parsed.error.empty()) parsed.error = "unknown option \"" + std::string(arg) + "\"";
    } else {
      files.push_back(arg);
    }
  }
  if (parsed.error.empty() && files.size() != 1)
    parsed.error = files.empty() ? "no help file named" : "more than one help file named";
  if (parsed.error.empty()) parsed.file = std::string(files.front());
  return parsed;
}

}  // namespace help

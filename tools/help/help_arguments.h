// The viewer's command line:  rovantis-help [--help] [--] FILE
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace help {

struct HelpArguments {
  bool usage = false;  // --help or -h: print the usage and end
  std::string file;    // the help file, when there is no error
  std::string error;   // what is wrong, for the user
};

// `args` without the program's name. "--" ends the options, so a file whose
// name starts with "-" can still be named.
HelpArguments ParseHelpArguments(const std::vector<std::string_view>& args);

extern const std::string_view kHelpUsage;

}  // namespace help

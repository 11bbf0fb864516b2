#pragma once
// Which help file the help menu opens: the one in the current folder, as
// ever, when there is one; otherwise the one installed with the programs
// (<prefix>/share/rovantis, found from the program's own folder <prefix>/bin,
// which the build tree mirrors).

#include <string>
#include <string_view>

namespace monitor {

inline constexpr std::string_view kHelpFileName = "ROVANTIS.HLP";

std::string HelpFileFor(bool currentFolderHasOne, const std::string& programDirectory);

}  // namespace monitor

#pragma once
// Which help file the help menu opens: the one in the current folder, as
// ever, when there is one; otherwise the one installed with the programs
// (<prefix>/share/rovantis, found from the program's own folder <prefix>/bin,
// which the build tree mirrors). Each language has its own file, with the
// same topics and links.

#include <string>
#include <string_view>

#include "platform/forms/services/language.h"

namespace monitor {

inline constexpr std::string_view kHelpFileName = "ROVANTIS.HLP";
inline constexpr std::string_view kEnglishHelpFileName = "ROVANTIS_EN.HLP";

std::string_view HelpFileName(forms::Language language);

std::string HelpFileFor(bool currentFolderHasOne, const std::string& programDirectory,
                        forms::Language language = forms::Language::Japanese);

}  // namespace monitor

/*
 * Builds the help file's path from the language and the caller's flag; nothing here looks at the
 * disk, so the caller checks the current folder.
 */
#include "monitor/windows/help_file.h"

namespace monitor {

std::string_view HelpFileName(forms::Language language) {
  return language == forms::Language::English ? kEnglishHelpFileName : kHelpFileName;
}

std::string HelpFileFor(bool currentFolderHasOne, const std::string& programDirectory, forms::Language language) {
  const std::string name(HelpFileName(language));
  if (currentFolderHasOne) return "./" + name;
  return programDirectory + "/../share/rovantis/" + name;
}

}  // namespace monitor

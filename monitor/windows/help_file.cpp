/*
 * Builds the help file's path from what the caller found; it does not look at the disk itself.
 */
#include "monitor/windows/help_file.h"

namespace monitor {

std::string HelpFileFor(bool currentFolderHasOne, const std::string& programDirectory) {
  if (currentFolderHasOne) return "./" + std::string(kHelpFileName);
  return programDirectory + "/../share/rovantis/" + std::string(kHelpFileName);
}

}  // namespace monitor

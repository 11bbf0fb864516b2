#pragma once
// What the file, directory and drive lists show, decided without widgets.

#include <string>
#include <string_view>
#include <vector>

namespace forms {

// "*.IPS; *.NME" -> {"*.IPS", "*.NME"}: split at ";", blanks around each
// pattern dropped, empty patterns skipped.
std::vector<std::string> SplitPatterns(std::string_view patternList);

// Wildcard match, letters compared without case: "*" any run, "?" any one
// character. A pattern ending in ".*" also matches names without a dot, so
// "*.*" matches every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);
bool MatchesAnyPattern(std::string_view name, std::string_view patternList);

// Names of the regular files in `folder` matching the pattern list, sorted
// without case; hidden names (leading ".") are left out. Empty when the
// folder cannot be read.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view patternList);

// Names of the subfolders of `folder`, sorted without case, hidden ones left out.
std::vector<std::string> ListSubfolders(const std::string& folder);

// The folders from the root down to `path` itself: "/a/b" -> {"/", "/a", "/a/b"}.
std::vector<std::string> OpenFolders(const std::string& path);

// `folder` made absolute and normal, without a trailing "/" (except the root).
std::string NormalFolder(std::string_view folder);

// The drives: "/" first, then the mount points of removable media (under
// /media, /run/media and /mnt) found in a mount table in /proc/self/mounts
// form, in table order.
std::vector<std::string> DrivesFromMountTable(std::string_view mountTable);
std::vector<std::string> CurrentDrives();  // from /proc/self/mounts

// The drive that holds `path`: the longest drive that is a folder prefix.
std::string DriveOf(const std::vector<std::string>& drives, std::string_view path);

}  // namespace forms

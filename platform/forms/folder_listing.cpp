/*
 * Lists folders and files, filters file names by wildcard patterns, and finds the drives a path
 * can lie on, for a Unix-style tree rooted at "/". Names are read from disk, filtered and sorted
 * by one shared routine, and matching and sorting fold names the same way, so both ignore the case
 * of ASCII letters. Drives come from the mount table text, parsed apart from reading it. Nothing
 * is kept between calls, and a folder or table that cannot be read gives a short or empty result,
 * not an error.
 */
#include "platform/forms/folder_listing.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace forms {
namespace {

namespace fs = std::filesystem;

// Code points of UTF-8 text, ASCII letters folded to lower case; a byte that
// does not start a valid sequence stands for itself.
std::u32string FoldedCodePoints(std::string_view text) {
  auto continuation = [&](size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
  };
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    for (int k = 1; k <= extra; ++k) {
      // A missing continuation byte sets extra to 0, which ends this loop and makes the lead byte
      // stand alone; the bytes after it are then decoded afresh.
      if (!continuation(i + k)) extra = 0;
    }
    // The mask keeps the lead byte's payload: for C3 A9, extra is 1, C3 & 1F gives 3, and the next
    // line makes 3 * 64 + 0x29 = 0xE9.
    char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
    out.push_back(cp);
    i += 1 + static_cast<size_t>(extra);
  }
  return out;
}

bool WildcardMatch(const std::u32string& name, const std::u32string& pattern) {
  size_t n = 0, p = 0, starP = std::u32string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == U'*') {
      starP = p++, starN = n;
    } else if (starP != std::u32string::npos) {
      // On a mismatch the last star takes one more character and matching resumes after it. With
      // "*.gz" and "a.tar.gz", the first dot matches, "t" fails against "g", and the star grows to
      // cover "a.".
      p = starP + 1, n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

bool LessWithoutCase(const std::string& a, const std::string& b) {
  auto fa = FoldedCodePoints(a), fb = FoldedCodePoints(b);
  // Names equal but for case fall back to byte order, so the result does not depend on the order
  // the disk gives them.
  return fa != fb ? fa < fb : a < b;
}

bool IsHidden(const fs::path& entry) { return entry.filename().string().starts_with('.'); }

std::vector<std::string> ListEntries(const std::string& folder, bool folders) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code forms do not throw on a failing folder: one that cannot be opened gives no
  // names, and a failure midway keeps those already read.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsHidden(it->path())) continue;
    // Kept apart from ec, so that one entry whose type cannot be read is skipped without ending
    // the loop. Links are followed: a link to a folder counts as a folder.
    std::error_code typeError;
    bool isFolder = it->is_directory(typeError);
    bool isFile = it->is_regular_file(typeError);
    if (folders ? isFolder : isFile) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end(), LessWithoutCase);
  return names;
}

// /proc/self/mounts writes blanks and a few other bytes as \ooo.
std::string UnescapeMountField(std::string_view field) {
  auto octal = [&](size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      // For example \040 gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
      out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

bool IsRemovableMountPoint(const std::string& mountPoint) {
  return mountPoint == "/mnt" || mountPoint.starts_with("/mnt/") || mountPoint.starts_with("/media/") ||
         mountPoint.starts_with("/run/media/");
}

}  // namespace

std::vector<std::string> SplitPatterns(std::string_view patternList) {
  std::vector<std::string> patterns;
  while (!patternList.empty()) {
    size_t end = patternList.find(';');
    std::string_view one = patternList.substr(0, end);
    size_t first = one.find_first_not_of(" \t");
    size_t last = one.find_last_not_of(" \t");
    // A piece of blanks only is dropped, so "*.txt; ;*.log" gives two patterns.
    if (first != std::string_view::npos) patterns.emplace_back(one.substr(first, last - first + 1));
    if (end == std::string_view::npos) break;
    patternList.remove_prefix(end + 1);
  }
  return patterns;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  auto foldedName = FoldedCodePoints(name);
  auto foldedPattern = FoldedCodePoints(pattern);
  if (WildcardMatch(foldedName, foldedPattern)) return true;
  // "*.*" also matches a name with no dot: for "README" the ending is cut off and "*" is tried.
  if (pattern.ends_with(".*") && name.find('.') == std::string_view::npos) {
    return WildcardMatch(foldedName, foldedPattern.substr(0, foldedPattern.size() - 2));
  }
  return false;
}

bool MatchesAnyPattern(std::string_view name, std::string_view patternList) {
  auto patterns = SplitPatterns(patternList);
  return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return MatchesPattern(name, p); });
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view patternList) {
  std::vector<std::string> names = ListEntries(folder, false);
  std::erase_if(names, [&](const std::string& n) { return !MatchesAnyPattern(n, patternList); });
  return names;
}

std::vector<std::string> ListSubfolders(const std::string& folder) { return ListEntries(folder, true); }

std::vector<std::string> OpenFolders(const std::string& path) {
  std::vector<std::string> chain{"/"};
  std::string current;
  for (const auto& part : fs::path(path).relative_path()) {
    // A trailing slash yields an empty last part, which would repeat the folder before it.
    if (part.empty()) continue;
    current += "/" + part.string();
    chain.push_back(current);
  }
  return chain;
}

std::string NormalFolder(std::string_view folder) {
  std::error_code ec;
  fs::path absolute = fs::absolute(fs::path(folder), ec);
  std::string text = absolute.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // When no absolute path can be made the text is empty, and the root stands in.
  return text.empty() ? "/" : text;
}

std::vector<std::string> DrivesFromMountTable(std::string_view mountTable) {
  std::vector<std::string> drives{"/"};
  std::istringstream lines{std::string(mountTable)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    if (!(fields >> device >> mountPoint)) continue;
    // Unescaped only after the fields are split, since a decoded blank would cut the mount point
    // short.
    mountPoint = UnescapeMountField(mountPoint);
    if (IsRemovableMountPoint(mountPoint) && std::find(drives.begin(), drives.end(), mountPoint) == drives.end()) {
      drives.push_back(mountPoint);
    }
  }
  return drives;
}

std::vector<std::string> CurrentDrives() {
  std::ifstream in("/proc/self/mounts");
  std::stringstream text;
  text << in.rdbuf();
  return DrivesFromMountTable(text.str());
}

std::string DriveOf(const std::vector<std::string>& drives, std::string_view path) {
  std::string best = "/";
  for (const std::string& d : drives) {
    // The character after the drive must be a slash: "/mnt/usb" holds "/mnt/usb/a" but not
    // "/mnt/usb2". Of nested drives the longest wins.
    bool holds = d == "/" || path == d || (path.starts_with(d) && path.size() > d.size() && path[d.size()] == '/');
    if (holds && d.size() > best.size()) best = d;
  }
  return best;
}

}  // namespace forms

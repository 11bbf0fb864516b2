/*
 * Finds the path of the device to open for a port number. PortPathForRun may take the device given
 * for this run; otherwise ResolvePortPath reads the port's link, or falls back to a /dev/ttyS path
 * when there is none. A link is used only after it and its folders pass the ownership and write
 * checks. Failures come back as an error code with an empty path, and the device itself is not
 * opened here.
 */
#include "platform/comm/port_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/comm/gpsd_link.h"
#include "platform/comm/open_error.h"

namespace comm {
namespace {

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

bool OwnedSafely(const struct stat& st) {
  const uid_t me = geteuid();
  return st.st_uid == me || st.st_uid == 0;
}

// Every folder from `folder` (already free of links) up to / is this user's
// or root's, and none but a sticky one can be written by others.
bool FoldersSafe(const std::string& folder) {
  // Climbs one folder a turn: /home/u, then /home, then /, where it ends. The path must be
  // absolute, or it never arrives at /.
  std::string path = folder;
  for (;;) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !OwnedSafely(st)) return false;
    // In a sticky folder others cannot rename or remove entries they do not own, so their write
    // access is accepted there.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX)) return false;
    if (path == "/") return true;
    const std::size_t slash = path.find_last_of('/');
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
}

// A folder on the way to the link that this user may not search is no fault
// of the device's.
control_abi::Int16 FolderError(int error) {
  if (error == EACCES || error == EPERM) return kCommErrConfigUnreadable;
  return OpenErrorFromErrno(error);
}

}  // namespace

bool LinkFolderSafe(const std::string& folder) { return FoldersSafe(folder); }

std::optional<int> ComPortNumber(std::string_view name) {
  if (name.size() != 4) return std::nullopt;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (upper(name[0]) != 'C' || upper(name[1]) != 'O' || upper(name[2]) != 'M') return std::nullopt;
  if (name[3] < '1' || name[3] > '9') return std::nullopt;
  return name[3] - '0';
}

std::string DeviceLinkFolder(const char* xdgConfigHome, const char* home) {
  std::string config;
  if (Absolute(xdgConfigHome))
    config = xdgConfigHome;
  else if (Absolute(home))
    config = std::string(home) + "/.config";
  else
    return "";
  return config + "/rovantis/devices";
}

PortPath ResolvePortPath(int number, const std::string& linkFolder) {
  const std::string fallback = "/dev/ttyS" + std::to_string(number - 1);
  if (linkFolder.empty()) return {fallback};

  const std::string name = "/com" + std::to_string(number);
  struct stat st {};
  if (lstat((linkFolder + name).c_str(), &st) != 0) {
    // Only a missing entry leads to the fallback, so an unreadable folder does not silently select
    // another device. A dangling link counts as present, since lstat does not follow it.
    if (errno == ENOENT || errno == ENOTDIR) return {fallback};
    return {"", FolderError(errno)};
  }

  // Judge the folders where they really are, not through links above them.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(linkFolder.c_str(), nullptr), &std::free);
  if (!real) return {"", FolderError(errno)};
  const std::string folder = real.get();
  const std::string link = folder + name;
  if (lstat(link.c_str(), &st) != 0) return {"", OpenErrorFromErrno(errno)};
  if (!S_ISLNK(st.st_mode)) return {"", kCommErrNoDevice};
  if (!OwnedSafely(st) || !FoldersSafe(folder)) return {"", kCommErrUnsafeLink};

  std::string target(PATH_MAX, '\0');
  const ssize_t n = readlink(link.c_str(), target.data(), target.size());
  if (n < 0) return {"", OpenErrorFromErrno(errno)};
  // readlink cuts a long target without an error, so a result that fills the buffer is refused as
  // possibly cut.
  if (n == 0 || static_cast<std::size_t>(n) >= target.size()) return {"", kCommErrNoDevice};
  target.resize(static_cast<std::size_t>(n));
  if (target[0] != '/' && !IsGpsdTarget(target)) target = folder + "/" + target;
  return {target};
}

PortPath PortPathForRun(int number, const char* runDevice, const std::string& linkFolder) {
  // The run's device is returned as given, without the link and folder checks.
  if (number == 1 && runDevice != nullptr && runDevice[0] != '\0') return {runDevice};
  return ResolvePortPath(number, linkFolder);
}

}  // namespace comm

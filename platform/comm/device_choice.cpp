/*
 * Lists the serial devices a user can pick and keeps the pick as a symbolic link named com plus a
 * number. The scan resolves each by-id name to its real device and remembers it, so the tty pass
 * that follows can leave out what is already listed. The target of an entry is the text
 * WriteDeviceLink takes and ReadDeviceLink later gives back. Nothing is kept between calls, and
 * failures come back as an empty result or a reason in words.
 */
#include "platform/comm/device_choice.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <set>

#include "platform/comm/port_path.h"

namespace comm {
namespace {

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// ttyUSB10 after ttyUSB9: by the prefix, then the number.
bool NumberedBefore(const std::string& a, const std::string& b) {
  // "ttyUSB10" splits into ("ttyUSB", 10) and "ttyUSB9" into ("ttyUSB", 9), so the pair compares 9
  // before 10 where plain text would not. A name without digits gets -1 and goes ahead of number
  // 0.
  auto split = [](const std::string& s) {
    std::size_t digits = s.size();
    while (digits > 0 && s[digits - 1] >= '0' && s[digits - 1] <= '9') --digits;
    const std::string number = s.substr(digits);
    return std::pair{s.substr(0, digits), number.empty() ? -1L : std::strtol(number.c_str(), nullptr, 10)};
  };
  return split(a) < split(b);
}

std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// A device node, or what stands for one in a test's tree: not a folder.
bool IsDeviceNode(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Reads errno, so it has to run before any call that could change it, such as the unlink in
// WriteDeviceLink.
std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

bool AnswersAsSerialPort(const std::string& devicePath) {
  // O_NONBLOCK: a port with no carrier must not hold the list up.
  const int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  serial_struct info{};
  const bool real = ioctl(fd, TIOCGSERIAL, &info) == 0 && info.type != PORT_UNKNOWN;
  close(fd);
  return real;
}

std::string FriendlyDeviceName(const std::string& byIdName) {
  std::string name = byIdName;
  for (const char* bus : {"usb-", "pci-", "platform-"}) {
    if (name.starts_with(bus)) {
      name.erase(0, std::strlen(bus));
      break;
    }
  }
  // The interface number ("-if00", "-if00-port0") tells a user nothing.
  if (const std::size_t at = name.rfind("-if"); at != std::string::npos && at > 0) name.erase(at);
  std::replace(name.begin(), name.end(), '_', ' ');
  // A name that is only a bus prefix, such as "usb-", would end up empty, so the raw name is shown
  // instead.
  return name.empty() ? byIdName : name;
}

std::vector<DeviceEntry> ScanSerialDevices(const std::string& root, const SerialPortProbe& isSerialPort) {
  const std::string base = root.ends_with('/') ? root : root + "/";
  const std::string dev = base + "dev/";
  std::vector<DeviceEntry> entries;
  std::set<std::string> named;  // devices a by-id name already stands for

  const std::string byId = dev + "serial/by-id/";
  for (const std::string& name : Names(byId)) {
    const std::string real = RealPath(byId + name);
    if (real.empty() || !IsDeviceNode(real)) continue;
    named.insert(real);
    const std::string device = real.substr(real.find_last_of('/') + 1);
    // The target keeps the by-id path, not the tty name, because the number in a tty name can
    // change when devices are plugged in again.
    entries.push_back({byId + name, FriendlyDeviceName(name) + " (" + device + ")"});
  }

  std::set<std::string> ttys;
  for (const std::string& name : Names(dev)) ttys.insert(name);
  for (const std::string& name : Names(base + "sys/class/tty")) ttys.insert(name);
  std::vector<std::string> sorted(ttys.begin(), ttys.end());
  std::sort(sorted.begin(), sorted.end(), NumberedBefore);
  for (const char* kind : {"ttyUSB", "ttyACM", "ttyS"}) {
    for (const std::string& name : sorted) {
      if (!name.starts_with(kind) || name.size() == std::strlen(kind)) continue;
      // Only digits may follow the kind: ttyS0 passes, ttySAC0 does not.
      if (name.find_first_not_of("0123456789", std::strlen(kind)) != std::string::npos) continue;
      const std::string path = dev + name;
      // A name known only from sys has no node in dev and drops out here. The path is resolved
      // first because the set holds resolved paths.
      if (!IsDeviceNode(path) || named.contains(RealPath(path))) continue;
      // ttyS nodes often exist without hardware behind them, so this kind alone has to pass the
      // probe.
      if (std::string_view(kind) == "ttyS" && !isSerialPort(path)) continue;
      entries.push_back({path, "/dev/" + name});
    }
  }
  entries.push_back({"gpsd:", "gpsd:"});
  return entries;
}

std::string ThisUsersDeviceLinkFolder() {
  const char* home = secure_getenv("HOME");
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if ((home == nullptr || home[0] != '/') && getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr)
    home = found->pw_dir;
  // home may point into buffer, so buffer has to live until this call returns.
  return DeviceLinkFolder(secure_getenv("XDG_CONFIG_HOME"), home);
}

std::string ReadDeviceLink(const std::string& linkFolder, int number) {
  std::string target(PATH_MAX, '\0');
  const std::string link = linkFolder + "/com" + std::to_string(number);
  const ssize_t n = readlink(link.c_str(), target.data(), target.size());
  // readlink adds no terminator and cuts a long target without an error, so a completely filled
  // buffer counts as cut and gives "".
  if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return "";
  target.resize(static_cast<std::size_t>(n));
  return target;
}

std::string WriteDeviceLink(const std::string& linkFolder, int number, const std::string& target) {
  if (linkFolder.empty() || linkFolder[0] != '/') return "no folder for the device links";
  if (target.empty()) return "no device";
  // Make the folder and any missing one above it, for this user only.
  for (std::size_t at = 1; at != std::string::npos;) {
    // For "/home/u/.config" the passes make "/home", "/home/u" and, when no slash is left, the
    // whole path. Folders that exist already are accepted.
    at = linkFolder.find('/', at + 1);
    const std::string part = linkFolder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return Reason(part.c_str());
  }
  // Resolved only now, since realpath needs the folder to exist. The check and the paths built
  // below use this resolved name, so they speak of the same folder.
  const std::string folder = RealPath(linkFolder);
  if (folder.empty()) return Reason(linkFolder.c_str());
  if (!LinkFolderSafe(folder)) return folder + " or a folder above it can be changed by another user";

  const std::string link = folder + "/com" + std::to_string(number);
  struct stat st {};
  if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) return link + " is not a link: left as it is";

  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string temporary = folder + "/.com" + std::to_string(number) + "." + std::to_string(random());
    if (symlink(target.c_str(), temporary.c_str()) != 0) {
      if (errno == EEXIST) continue;
      return Reason(temporary.c_str());
    }
    // rename replaces the name itself: an old link is not followed.
    if (rename(temporary.c_str(), link.c_str()) != 0) {
      std::string problem = Reason(link.c_str());
      unlink(temporary.c_str());
      return problem;
    }
    return "";
  }
  return "no free temporary name in " + folder;
}

}  // namespace comm

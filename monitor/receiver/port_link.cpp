#include "monitor/receiver/port_link.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace monitor {
namespace {

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

// As the driver finds the folder: XDG_CONFIG_HOME, else ~/.config; with a
// capability the environment is not trusted and the account's home counts.
std::string LinkFolder() {
  std::string config;
  if (const char* xdg = secure_getenv("XDG_CONFIG_HOME"); Absolute(xdg)) {
    config = xdg;
  } else if (const char* home = secure_getenv("HOME"); Absolute(home)) {
    config = std::string(home) + "/.config";
  } else {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !Absolute(found->pw_dir))
      return "";
    config = std::string(found->pw_dir) + "/.config";
  }
  return config + "/rovantis/devices";
}

}  // namespace

std::string PortLinkTarget(int portName) {
  if (portName < 0 || portName > 8) return "";
  const std::string folder = LinkFolder();
  if (folder.empty()) return "";
  const std::string link = folder + "/com" + std::to_string(portName + 1);
  std::vector<char> target(4096);
  const ssize_t n = readlink(link.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return "";
  return std::string(target.data(), static_cast<std::size_t>(n));
}

}  // namespace monitor

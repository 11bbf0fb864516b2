#include "tools/sim/pty_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {
namespace {

int BitsPerSecond(speed_t s) {
  switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
  }
}

// Creates the missing folders above `path`, like mkdir -p.
bool MakeParents(const std::string& path, std::string& error) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
      error = SystemError("cannot create " + dir, errno);
      return false;
    }
  }
  return true;
}

std::string LinkTarget(const std::string& path) {
  char buf[4096];
  const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
  return n < 0 ? std::string() : std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

std::string SystemError(std::string_view what, int error) {
  std::string text(what);
  text += ": ";
  switch (error) {
    case ENOENT: text += "no such file or folder"; break;
    case EACCES:
    case EPERM: text += "permission denied"; break;
    case EEXIST: text += "already exists"; break;
    default: text += std::strerror(error); break;
  }
  return text;
}

std::optional<PtyLine> PtyLine::Open(std::string& error) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0) {
    error = SystemError("cannot create a pseudo-terminal", errno);
    return std::nullopt;
  }
  PtyLine line(master, {});
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    error = SystemError("cannot unlock the pseudo-terminal", errno);
    return std::nullopt;
  }
  char name[256];
  if (::ptsname_r(master, name, sizeof name) != 0) {
    error = SystemError("cannot name the pseudo-terminal", errno);
    return std::nullopt;
  }
  line.slavePath_ = name;

  // Raw at the IPS-3000's 9600 bit/s until the reader says otherwise. Opening
  // and closing the slave once also puts the master into its "no reader" state.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    error = SystemError("cannot open " + line.slavePath_, errno);
    return std::nullopt;
  }
  termios t{};
  const bool configured = ::tcgetattr(slave, &t) == 0 && (::cfmakeraw(&t), ::cfsetspeed(&t, B9600) == 0) &&
                          ::tcsetattr(slave, TCSANOW, &t) == 0;
  const int configureError = errno;
  ::close(slave);
  if (!configured) {
    error = SystemError("cannot set " + line.slavePath_ + " raw", configureError);
    return std::nullopt;
  }
  return line;
}

PtyLine::PtyLine(PtyLine&& other) noexcept : master_(other.master_), slavePath_(std::move(other.slavePath_)) {
  other.master_ = -1;
}

PtyLine::~PtyLine() {
  if (master_ >= 0) ::close(master_);
}

int PtyLine::Speed() const {
  // On Linux the master's terminal settings are the slave's.
  termios t{};
  if (::tcgetattr(master_, &t) != 0) return 0;
  return BitsPerSecond(::cfgetospeed(&t));
}

bool PtyLine::ReaderPresent() const {
  pollfd p{master_, POLLOUT, 0};
  return ::poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
}

std::string PtyLine::ReadAvailable(bool& hungUp) {
  std::string out;
  hungUp = false;
  char buf[256];
  for (;;) {
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EIO: the slave is closed and everything it sent is read.
    hungUp = n < 0 && errno == EIO;
    return out;
  }
}

bool PtyLine::Send(std::string_view bytes, std::string& error) {
  // Bytes written while the slave is closed would wait in the kernel for the
  // next opener; a real line would have lost them.
  if (!ReaderPresent()) return true;
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EIO) {
      error = SystemError("cannot write to " + slavePath_, errno);
      return false;
    }
    return true;  // full (a reader that does not read) or just closed
  }
  return true;
}

std::optional<DeviceLink> DeviceLink::Create(const std::string& path, const std::string& target, std::string& error) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    error = path + " exists and is no symbolic link; left alone";
    return std::nullopt;
  }
  if (!MakeParents(path, error)) return std::nullopt;
  // Made under a temporary name and renamed over the old link, so that the
  // name never points nowhere and a file put there meanwhile is not followed.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  ::unlink(temp.c_str());
  if (::symlink(target.c_str(), temp.c_str()) != 0) {
    error = SystemError("cannot create the link " + temp, errno);
    return std::nullopt;
  }
  if (::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    ::unlink(temp.c_str());
    error = path + " exists and is no symbolic link; left alone";
    return std::nullopt;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = SystemError("cannot create the link " + path, errno);
    ::unlink(temp.c_str());
    return std::nullopt;
  }
  return DeviceLink(path, target);
}

DeviceLink::DeviceLink(DeviceLink&& other) noexcept : path_(std::move(other.path_)), target_(std::move(other.target_)) {
  other.path_.clear();
}

DeviceLink::~DeviceLink() {
  // Another simulator may have taken the name over since: its link stays.
  if (!path_.empty() && LinkTarget(path_) == target_) ::unlink(path_.c_str());
}

}  // namespace sim

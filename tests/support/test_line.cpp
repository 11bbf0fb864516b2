/*
 * Builds the surroundings a serial driver test needs: an environment that leads port numbers to
 * chosen paths, a pseudo-terminal to talk through, and a window that queues notifications. Setup
 * calls that fail throw with the system's error text. Waiting for bytes or notices is bounded by a
 * deadline, and reads and waits that time out return what they have instead of throwing. The
 * window's queue is shared between posting and testing threads under one mutex.
 */
#include "tests/support/test_line.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace comm::test {
namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

// The environment is changed last: a constructor that throws runs no destructor, so an earlier
// failure must leave XDG_CONFIG_HOME as it was.
ConfigHome::ConfigHome() {
  std::string pattern = std::filesystem::temp_directory_path() / "rovantis-comm-XXXXXX";
  Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  root_ = pattern;
  devices_ = root_ + "/rovantis/devices";
  std::filesystem::create_directories(devices_);
  // create_directories obeys the umask, so the modes are set explicitly here; mkdtemp already made
  // the root 0700.
  Check(chmod((root_ + "/rovantis").c_str(), 0700) == 0 && chmod(devices_.c_str(), 0700) == 0, "chmod");
  // The value is copied before setenv can invalidate the pointer. An empty optional means the
  // variable was unset, which the destructor restores with unsetenv.
  if (const char* old = getenv("XDG_CONFIG_HOME")) saved_ = old;
  setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
}

ConfigHome::~ConfigHome() {
  if (saved_)
    setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void ConfigHome::Link(int n, const std::string& target) const {
  const std::string link = devices_ + "/com" + std::to_string(n);
  // symlink fails on an existing name, so an older link goes first; there being none is no error.
  unlink(link.c_str());
  Check(symlink(target.c_str(), link.c_str()) == 0, "symlink");
}

PtyLine::PtyLine() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  Check(master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0, "posix_openpt");
  char name[128];
  Check(ptsname_r(master_, name, sizeof name) == 0, "ptsname_r");
  slave_ = name;
  // Write() and Read() do their waiting in poll with a deadline, which needs a master that never
  // blocks.
  Check(fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) == 0, "fcntl");
}

PtyLine::~PtyLine() { CloseMaster(); }

void PtyLine::CloseMaster() {
  if (master_ >= 0) close(master_);
  // The -1 makes a second call, such as the destructor's, harmless to a descriptor number reused
  // since.
  master_ = -1;
}

void PtyLine::Write(const Bytes& bytes) const {
  std::size_t done = 0;
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // Only a full buffer (EAGAIN) within the five seconds is waited out; anything else throws.
    Check(n < 0 && errno == EAGAIN && std::chrono::steady_clock::now() < end, "write to pty master");
    pollfd p{master_, POLLOUT, 0};
    poll(&p, 1, 100);
  }
}

Bytes PtyLine::Read(std::size_t n, std::chrono::milliseconds deadline) const {
  Bytes got;
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (got.size() < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    std::uint8_t buffer[4096];
    // Asking for no more than is still wanted leaves later bytes for the next call: for n = 5000
    // the first read takes at most 4096, and after a full one the next at most 904.
    const ssize_t r = read(master_, buffer, std::min(sizeof buffer, n - got.size()));
    if (r > 0) got.insert(got.end(), buffer, buffer + r);
  }
  return got;
}

TestWindow::TestWindow() : control_abi::Window{&TestWindow::Post} {}

void TestWindow::Post(control_abi::Window* self, control_abi::UInt16 message, control_abi::WParam wParam,
                      control_abi::LParam lParam) {
  auto* window = static_cast<TestWindow*>(self);
  {
    std::lock_guard lock(window->mu_);
    window->notices_.push_back({message, wParam, static_cast<control_abi::UInt16>(lParam & 0xFFFF)});
  }
  window->cv_.notify_all();
}

std::optional<Notice> TestWindow::Wait(std::chrono::milliseconds deadline) {
  std::unique_lock lock(mu_);
  // The predicate is checked before sleeping, so a notice posted before this call is returned at
  // once.
  if (!cv_.wait_for(lock, deadline, [this] { return !notices_.empty(); })) return std::nullopt;
  const Notice n = notices_.front();
  notices_.pop_front();
  return n;
}

std::vector<Notice> TestWindow::Take() {
  std::lock_guard lock(mu_);
  std::vector<Notice> all(notices_.begin(), notices_.end());
  notices_.clear();
  return all;
}

Bytes Sequence(std::size_t n) {
  Bytes b(n);
  // With 251 rather than 256, the pattern shifts against power-of-two blocks: byte 256 is 5, not
  // 0, so a lost or repeated block of 256 shows.
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i % 251);
  return b;
}

CommDeviceControl LineBlock(control_abi::UInt16 baud, control_abi::UInt16 size, control_abi::UInt16 parity,
                            control_abi::UInt16 stop, control_abi::UInt16 flags) {
  CommDeviceControl dcb{};
  dcb.BaudRate = baud;
  dcb.ByteSize = size;
  dcb.Parity = parity;
  dcb.StopBits = stop;
  dcb.Flags = flags;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  return dcb;
}

std::string Describe(const CommDeviceControl& d) {
  // Through int, character fields print as their codes, 0x11 as 17.
  const auto n = [](auto v) { return std::to_string(static_cast<int>(v)); };
  return "Id " + n(d.Id) + ", BaudRate " + n(d.BaudRate) + ", ByteSize " + n(d.ByteSize) + ", Parity " + n(d.Parity) +
         ", StopBits " + n(d.StopBits) + ", RlsTimeout " + n(d.RlsTimeout) + ", CtsTimeout " + n(d.CtsTimeout) +
         ", DsrTimeout " + n(d.DsrTimeout) + ", Flags " + n(d.Flags) + ", XonChar " + n(d.XonChar) + ", XoffChar " +
         n(d.XoffChar) + ", XonLim " + n(d.XonLim) + ", XoffLim " + n(d.XoffLim) + ", PeChar " + n(d.PeChar) +
         ", EofChar " + n(d.EofChar) + ", EvtChar " + n(d.EvtChar) + ", TxDelay " + n(d.TxDelay);
}

}  // namespace comm::test

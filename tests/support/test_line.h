#pragma once
// Test doubles for the comm driver: a private configuration folder with port
// links, a pseudo-terminal standing in for the line, and a window that
// collects the driver's notifications.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/abi/abi_types.h"
#include "platform/comm/comm.h"

namespace comm::test {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// XDG_CONFIG_HOME pointed at a fresh folder holding rovantis/devices/.
class ConfigHome {
 public:
  ConfigHome();
  ~ConfigHome();
  ConfigHome(const ConfigHome&) = delete;
  ConfigHome& operator=(const ConfigHome&) = delete;

  const std::string& Devices() const { return devices_; }
  // devices/com<n> -> target
  void Link(int n, const std::string& target) const;

 private:
  std::string root_;
  std::string devices_;
  std::optional<std::string> saved_;
};

// The master side of a pseudo-terminal; the driver opens the slave.
class PtyLine {
 public:
  PtyLine();
  ~PtyLine();
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  const std::string& SlavePath() const { return slave_; }
  int Master() const { return master_; }
  void Write(const Bytes& bytes) const;
  void Write(const std::string& text) const { Write(Bytes(text.begin(), text.end())); }
  // Reads until n bytes came or the deadline passed.
  Bytes Read(std::size_t n, std::chrono::milliseconds deadline = 5s) const;
  void CloseMaster();

 private:
  int master_ = -1;
  std::string slave_;
};

struct Notice {
  control_abi::UInt16 message;
  control_abi::WParam wParam;
  control_abi::UInt16 flags;  // low word of lParam
};

// A window whose post may come from any thread.
class TestWindow : public control_abi::Window {
 public:
  TestWindow();
  // The next notice, waiting up to the deadline.
  std::optional<Notice> Wait(std::chrono::milliseconds deadline = 5s);
  // The notices posted so far, without waiting.
  std::vector<Notice> Take();

 private:
  static void Post(control_abi::Window* self, control_abi::UInt16 message, control_abi::WParam wParam,
                   control_abi::LParam lParam);
  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<Notice> notices_;
};

// Polls `done` until it holds or the deadline passes; returns whether it held.
template <typename F>
bool WaitUntil(F done, std::chrono::milliseconds deadline = 5s);

Bytes Sequence(std::size_t n);  // 0, 1, 2, ... (mod 251)

// A device control block with the XON/XOFF characters set.
CommDeviceControl LineBlock(control_abi::UInt16 baud, control_abi::UInt16 size, control_abi::UInt16 parity,
                            control_abi::UInt16 stop, control_abi::UInt16 flags = kDcbBinary | kDcbParityCheck);

// Every field of the block, for comparing blocks with a readable failure.
std::string Describe(const CommDeviceControl& dcb);

}  // namespace comm::test

#include <thread>

template <typename F>
bool comm::test::WaitUntil(F done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

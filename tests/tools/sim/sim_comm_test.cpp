// The simulator read through the monitor's comm driver, port COM1, the way
// a receiver is read: open, wait for the 110-byte notification, read, cut a
// line, close, open again.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <condition_variable>
#include <mutex>
#include <string>

#include "monitor/state/ips_record.h"
#include "platform/abi/abi_types.h"
#include "platform/comm/comm.h"
#include "sim_process.h"

namespace {

using sim::test::Clock;
using sim::test::SimProcess;
using namespace std::chrono_literals;

// Collects the driver's receive notifications, posted from its thread.
struct NotifyWindow : control_abi::Window {
  NotifyWindow() {
    post = [](control_abi::Window* self, control_abi::UInt16 message, control_abi::WParam, control_abi::LParam lParam) {
      auto* w = static_cast<NotifyWindow*>(self);
      if (message != control_abi::kMsgCommNotify || (lParam & control_abi::kCommNotifyReceive) == 0) return;
      const std::lock_guard lock(w->mu);
      ++w->posts;
      w->cv.notify_all();
    };
  }
  bool Wait(Clock::duration within) {
    std::unique_lock lock(mu);
    const bool posted = cv.wait_for(lock, within, [this] { return posts > 0; });
    posts = 0;
    return posted;
  }
  std::mutex mu;
  std::condition_variable cv;
  int posts = 0;
};

class ConfigHome {
 public:
  explicit ConfigHome(const std::string& dir) {
    if (const char* v = ::getenv("XDG_CONFIG_HOME")) saved_ = v;
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  ~ConfigHome() {
    if (saved_.empty()) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    }
  }

 private:
  std::string saved_;
};

// One reception: the first line of the first delivery after opening, cut as
// the monitor cuts it (up to and including the character after the first CR).
// `send` goes out while the port waits for the line, as the settings window
// sends the initialisation between two lines.
// With `wholeOnly` the line is the first one that began after the opening:
// the one under way then is cut, and is dropped as reception drops it.
std::string ReceiveLine(control_abi::UInt16 speed, const std::string& send = "", bool wholeOnly = false) {
  NotifyWindow window;
  const control_abi::Int16 id = OpenComm("COM1", 1024, 256);
  EXPECT_GE(id, 0) << "OpenComm " << id;
  if (id < 0) return "";
  CommDeviceControl dcb{};
  GetCommState(id, &dcb);
  dcb.BaudRate = speed;
  dcb.ByteSize = 8;
  dcb.Parity = 0;
  dcb.StopBits = 0;
  dcb.Flags |= kDcbOutxCtsFlow | kDcbRtsFlow;
  EXPECT_EQ(SetCommState(&dcb), 0);
  EnableCommNotification(id, &window, 110, -1);
  if (!send.empty()) WriteComm(id, send.data(), static_cast<control_abi::Int16>(send.size()));
  std::string block;
  std::string line;
  while (window.Wait(5s)) {
    char buf[1024];
    const control_abi::Int16 n = ReadComm(id, buf, sizeof buf);
    block.append(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (!wholeOnly) {
      const std::size_t cr = block.find('\r');
      line = cr == std::string::npos ? block.substr(0, 1) : block.substr(0, cr + 2);
      break;
    }
    const std::size_t start = block.find('\n');
    const std::size_t end = start == std::string::npos ? start : block.find("\r\n", start + 1);
    if (end != std::string::npos) {
      line = block.substr(start + 1, end + 1 - start);
      break;
    }
  }
  EnableCommNotification(id, nullptr, -1, -1);
  CloseComm(id);
  return line;
}

constexpr std::size_t kModeIndex = monitor::ips::kDisplayMode.pos - 1;

bool IsIpsLine(const std::string& l) { return l.size() == monitor::ips::kRecordLength + 2 && l.rfind("SONY", 0) == 0; }

TEST(SimThroughCommDriver, RecordsArriveWholeWhenThePortReopensBetweenThem) {
  // A record takes 115 ms at 9600 bit/s: at four a second the line rests
  // between records, when the monitor opens again after handling one.
  SimProcess sim({"--rate", "4"});
  ASSERT_FALSE(sim.SlavePath().empty());
  const ConfigHome home(sim.Dir());
  int whole = 0;
  int wholeLater = 0;  // after the command and the record in flight with it
  int dms = 0;
  for (int cycle = 0; cycle < 10; ++cycle) {
    const std::string l = ReceiveLine(kCommSpeed9600, cycle == 2 ? "@DMS\n\r" : "", true);
    if (!IsIpsLine(l)) continue;
    ++whole;
    if (cycle > 3) {
      ++wholeLater;
      dms += l[kModeIndex] == 'A';
    }
  }
  EXPECT_GE(whole, 8);
  EXPECT_EQ(dms, wholeLater) << "the command did not reach the receiver\n" << sim.Errors();
  EXPECT_TRUE(sim.Running());
}

TEST(SimThroughCommDriver, RmcFirstAfterTheRestOfEachSecond) {
  SimProcess sim({});
  ASSERT_FALSE(sim.SlavePath().empty());
  const ConfigHome home(sim.Dir());
  bool rmc = false;
  for (const auto end = Clock::now() + 6s; !rmc && Clock::now() < end;) {
    rmc = ReceiveLine(kCommSpeed4800).rfind("$GPRMC,", 0) == 0;
  }
  EXPECT_TRUE(rmc);
}

}  // namespace

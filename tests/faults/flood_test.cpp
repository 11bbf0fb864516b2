// A receiver faster than the monitor, recording on: where the line can hold
// the sender back (the port's RTS/CTS on a pseudo-terminal) nothing is
// lost; where it cannot, every loss is told, and no stored line is made of
// two. Every record is numbered, so the file shows each line whole or not
// at all.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "monitor/run_state/run_state.h"
#include "process_probe.h"
#include "tests/monitor/receiver/live_monitor.h"

namespace faults {
namespace {

using namespace std::chrono_literals;
using monitor_test::LiveMonitor;

constexpr int kLines = 2000;
const std::string kRecord =
    "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0";

// Record n: its number in the time digits, so that each line is its own.
std::string Numbered(int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%06d", n);
  return kRecord.substr(0, 13) + digits + kRecord.substr(19) + "\r\n";
}

int NumberOf(const std::string& line) { return line.size() == kRecord.size() + 2 ? std::stoi(line.substr(13, 6)) : -1; }

// Writes the records as fast as the terminal takes them; counts the times it
// found the terminal full (the monitor held the sender back).
class FastSender {
 public:
  explicit FastSender(int master) : thread_([this, master] { Run(master); }) {}
  ~FastSender() {
    stop_ = true;
    thread_.join();
  }
  bool Done() const { return done_; }
  int HeldBack() const { return heldBack_; }
  double Seconds() const { return seconds_; }

 private:
  void Run(int master) {
    std::string all;
    for (int n = 0; n < kLines; ++n) all += Numbered(n);
    const auto start = std::chrono::steady_clock::now();
    std::size_t sent = 0;
    while (sent < all.size() && !stop_) {
      const ssize_t w = write(master, all.data() + sent, all.size() - sent);
      if (w > 0) {
        sent += static_cast<std::size_t>(w);
        continue;
      }
      ++heldBack_;
      pollfd p{master, POLLOUT, 0};
      poll(&p, 1, 100);
    }
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    done_ = true;
  }
  std::atomic<bool> stop_{false}, done_{false};
  std::atomic<int> heldBack_{0};
  std::atomic<double> seconds_{0};
  std::thread thread_;
};

struct Stored {
  std::vector<int> numbers;  // of the whole records, in file order
  int broken = 0;            // entries that are no whole record
};

// The file holds each stored line as received, then CR LF.
Stored ReadStored(const std::string& text) {
  Stored stored;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n\r\n", at);
    if (end == std::string::npos) {
      ++stored.broken;
      break;
    }
    const int n = NumberOf(text.substr(at, end + 2 - at));
    if (n < 0 || text.substr(at, end + 2 - at) != Numbered(n)) {
      ++stored.broken;
      std::printf("not a whole record: %s\n", text.substr(at, end + 2 - at).c_str());
    } else
      stored.numbers.push_back(n);
    at = end + 4;
  }
  return stored;
}

class Flood : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_.LoadError().empty()) << m_.LoadError();
    m_.log->keeping = false;
    m_.Start();
    m_.Form1().newfile.Click();
    monitor::Form7& f = m_.windows->form7;
    ASSERT_EQ(f.dirF.SetPath(dir_.Path()), forms::DirList::Result::Ok);
    f.txtFileName.SetText("FLOOD.IPS");
    f.cmdOK.Click();
    ASSERT_EQ(monitor::RunState().RecordingActive, 1);
  }
  std::int64_t Received() { return monitor::RunState().LineCounters[monitor::kLinesReceived]; }
  // Losses told: the boxes with the overflow bit in their code.
  int LossesTold() {
    int told = 0;
    for (const auto& box : m_.services.messageBox.Log()) {
      const std::size_t at = box.text.rfind(": ");
      if (box.text.starts_with("通信ﾎﾟｰﾄｴﾗｰ") && at != std::string::npos && (std::stoi(box.text.substr(at + 2)) & 1))
        ++told;
    }
    return told;
  }
  std::string Shown() {
    std::string all;
    for (const auto& box : m_.services.messageBox.Log()) all += "[" + box.text + "] ";
    return all;
  }

  LiveMonitor m_;
  ScratchDir dir_;
};

TEST_F(Flood, TheLineHoldsTheSenderBackAndEveryLineIsStoredWhole) {
  const auto start = std::chrono::steady_clock::now();
  double senderSeconds = 0;
  int heldBack = 0;
  {
    FastSender sender(m_.line.Master());
    ASSERT_TRUE(m_.RunUntil([&] { return Received() >= kLines; }, 60s))
        << Received() << " of " << kLines << " " << Shown();
    heldBack = sender.HeldBack();
    senderSeconds = sender.Seconds();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const Stored stored = ReadStored(ReadWholeFile(dir_.File("FLOOD.IPS")));
  EXPECT_EQ(stored.broken, 0);
  ASSERT_EQ(stored.numbers.size(), static_cast<std::size_t>(kLines)) << "nothing lost: " << Shown();
  for (int n = 0; n < kLines; ++n) ASSERT_EQ(stored.numbers[static_cast<std::size_t>(n)], n) << "in order";
  EXPECT_EQ(Received(), kLines);
  EXPECT_TRUE(m_.services.messageBox.Log().empty()) << Shown();
  EXPECT_GT(heldBack, 0) << "the sender was faster and was held back";
  EXPECT_GT(senderSeconds, 0);

  // The same sender to a reader that only counts line ends, on the same
  // terminal once the monitor has let it go: the floor of a line's cost.
  m_.Form1().Rs232c1.Method("REQ_CLOSE");
  const int raw = open(m_.line.SlavePath().c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(raw, 0);
  termios t{};
  ASSERT_EQ(tcgetattr(raw, &t), 0);
  cfmakeraw(&t);
  ASSERT_EQ(tcsetattr(raw, TCSANOW, &t), 0);
  const auto rawStart = std::chrono::steady_clock::now();
  int lineEnds = 0;
  {
    FastSender sender(m_.line.Master());
    char buffer[4096];
    while (lineEnds < kLines) {
      const ssize_t n = read(raw, buffer, sizeof buffer);
      ASSERT_GT(n, 0);
      for (ssize_t i = 0; i < n; ++i) lineEnds += buffer[i] == '\n';
    }
  }
  const double rawSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - rawStart).count();
  close(raw);
  std::printf("lines a second: monitor %.0f, raw reader %.0f, ratio %.3f; the sender found the line full %d times\n",
              kLines / seconds, kLines / rawSeconds, rawSeconds / seconds, heldBack);
}

// Without handshake the port drops what its queue cannot hold while the
// monitor is busy. Each stretch lost is told, and the lines on either side
// of it are never joined: every stored line is a whole record, and every
// record missing from the file lies in a stretch that was told.
TEST_F(Flood, WithoutHandshakeEveryLossIsToldAndNoLineIsJoinedAcrossIt) {
  forms::CustomControl& port = m_.Form1().Rs232c1;
  port.SetProperty("RtsCts", 0);
  port.Method("REQ_OPEN");
  port.Method("REQ_RX_QUIET");
  {
    FastSender sender(m_.line.Master());
    ASSERT_TRUE(m_.RunUntil([&] { return sender.Done(); }, 120s));
    // The line then drains: nothing more arrives for a while.
    std::int64_t seen = -1;
    m_.RunUntil(
        [&] {
          const bool still = Received() == seen;
          seen = Received();
          return still;
        },
        60s);
    m_.RunUntil([] { return false; }, 300ms);
  }
  const Stored stored = ReadStored(ReadWholeFile(dir_.File("FLOOD.IPS")));
  EXPECT_EQ(stored.broken, 0) << "no line from both sides of a loss";
  int gaps = 0, missing = 0, last = -1;
  for (int n : stored.numbers) {
    ASSERT_GT(n, last) << "in order, each once";
    if (n != last + 1) ++gaps;
    missing += n - last - 1;
    last = n;
  }
  if (last != kLines - 1) ++gaps, missing += kLines - 1 - last;
  EXPECT_EQ(static_cast<int>(stored.numbers.size()) + missing, kLines);
  EXPECT_LE(gaps, LossesTold()) << "every stretch lost is told: " << Shown();
  EXPECT_EQ(Received(), static_cast<std::int64_t>(stored.numbers.size())) << "what is counted is stored";
  std::printf("stored %zu of %d, %d stretches lost, %d told\n", stored.numbers.size(), kLines, gaps, LossesTold());
}

}  // namespace
}  // namespace faults

// The receiver vanishes in every state reception can be in, each way a
// device can go: told once, in a box that names gpsd for a gpsd link, and
// nothing else follows (no hunt reopening a dead port, no second box).
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "playback_fixture.h"

namespace faults {
namespace {

using namespace std::chrono_literals;
using monitor_test::LiveMonitor;

const std::string kRecordLine = kRecord + "\r\n";
const std::string kFakeDevice = "/dev/fake-gps0";

// XORs the bytes between `$` and `*` into the two hex digits that end an NMEA sentence. A bad sum
// flips four bits of the right one, so it can never match by chance: 4A becomes 1F.
std::string Sentence(const std::string& body, bool goodSum) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", goodSum ? sum : sum ^ 0x55);
  return "$" + body + tail;
}
const std::string kGoodRmc = Sentence("GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W", true);
const std::string kBadRmc = Sentence("GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W", false);

// Just enough of a gpsd: its greeting, one device, and the NMEA it is given,
// to every connection in turn. It goes away by an orderly close or a reset,
// and takes no connection after that.
class FakeGpsd {
 public:
  // The port is left at zero, so the kernel picks a free one and getsockname reads it back. The
  // thread starts last, when the listener and the port are set, so Link() is usable as soon as the
  // object exists.
  FakeGpsd() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listener_, 4) == 0 &&
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) == 0)
      port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  // Vanish does nothing if the test has already called it. The join has to follow it, since Run
  // loops until `gone_` is set and uses the members until it returns.
  ~FakeGpsd() {
    Vanish(false);
    thread_.join();
  }
  std::string Link() const { return "gpsd://127.0.0.1:" + std::to_string(port_) + kFakeDevice; }
  // Text sent before the client has asked to watch is dropped, not queued, so callers must repeat
  // it until it arrives. MSG_NOSIGNAL keeps a connection closed by the peer from killing the test
  // with SIGPIPE.
  void Send(const std::string& nmea) {
    std::lock_guard l(mu_);
    if (watching_ && client_ >= 0) (void)!send(client_, nmea.data(), nmea.size(), MSG_NOSIGNAL);
  }
  // Closes the listener and the connection, with a reset when asked.
  void Vanish(bool reset) {
    std::lock_guard l(mu_);
    if (gone_) return;
    gone_ = true;
    if (client_ >= 0) {
      if (reset) {
        // Lingering switched on with a time of zero makes close send a reset instead of an orderly
        // end.
        linger hard{1, 0};
        setsockopt(client_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      }
      close(client_);
      client_ = -1;
    }
    // The listener is only shut down here. Run may still be polling it, so Run closes it after its
    // loop and the descriptor's number cannot be reused before that.
    shutdown(listener_, SHUT_RDWR);
  }

 private:
  // Serves one client at a time. The lock is released during poll so that Send and Vanish need not
  // wait for it. Besides this thread only Vanish changes `client_`, and it sets `gone_` too, so
  // once the second check of `gone_` passes, `client_` is still the descriptor that was polled.
  void Run() {
    std::string asked;
    for (;;) {
      int client = -1;
      {
        std::lock_guard l(mu_);
        if (gone_) break;
        client = client_;
      }
      std::vector<pollfd> fds{{listener_, POLLIN, 0}};
      if (client >= 0) fds.push_back({client, POLLIN, 0});
      if (poll(fds.data(), fds.size(), 20) <= 0) continue;
      std::lock_guard l(mu_);
      if (gone_) break;
      if (fds[0].revents & POLLIN) {
        const int next = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (next < 0) continue;
        if (client_ >= 0) close(client_);  // the port reopened: the new connection streams
        client_ = next;
        watching_ = false;
        asked.clear();
        const std::string hello = R"({"class":"VERSION","release":"3.22","proto_major":3,"proto_minor":14})"
                                  "\n";
        (void)!send(client_, hello.data(), hello.size(), MSG_NOSIGNAL);
        // `fds[1]` still describes the previous client, so its events must not be applied to the
        // new one.
        continue;
      }
      if (fds.size() < 2 || !(fds[1].revents & (POLLIN | POLLHUP))) continue;
      char buffer[512];
      const ssize_t n = read(client_, buffer, sizeof buffer);
      if (n <= 0) {
        close(client_);
        // `watching_` may stay true here: Send also checks `client_`, and the next accept clears
        // the flag.
        client_ = -1;
        continue;
      }
      asked.append(buffer, static_cast<std::size_t>(n));
      const std::string devices = R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":")" + kFakeDevice +
                                  R"(","activated":"x"}]})"
                                  "\n";
      // Requests end in a semicolon and may arrive in pieces. Each complete one is answered with
      // the device list, and an unfinished rest stays in `asked` for the next read: after
      // `?WATCH={};?PO` one answer goes out and `?PO` is kept.
      for (std::size_t end; (end = asked.find(';')) != std::string::npos; asked.erase(0, end + 1)) {
        (void)!send(client_, devices.data(), devices.size(), MSG_NOSIGNAL);
        if (asked.substr(0, end).find("?WATCH") != std::string::npos) watching_ = true;
      }
    }
    // Both breaks leave the scope of their lock guard first, so taking the mutex again cannot
    // deadlock.
    std::lock_guard l(mu_);
    close(listener_);
  }

  int listener_ = -1;
  int port_ = 0;
  std::mutex mu_;
  int client_ = -1;
  bool watching_ = false;
  bool gone_ = false;
  std::thread thread_;
};

// What the monitor is doing when the device goes. The first two use the NMEA receiver and differ
// only in the checksum of the line sent; the last two receive the same record line.
enum class State { Hunting, SpeedFound, Ips, Playing };
enum class Way { LineClosed, GpsdCloses, GpsdResets };

const char* Name(State s) {
  switch (s) {
    case State::Hunting: return "hunting";
    case State::SpeedFound: return "speed found";
    case State::Ips: return "IPS-3000 records";
    case State::Playing: return "a file playing";
  }
  return "";
}
const char* Name(Way w) {
  switch (w) {
    case Way::LineClosed: return "line closed";
    case Way::GpsdCloses: return "gpsd closes";
    case Way::GpsdResets: return "gpsd resets";
  }
  return "";
}

std::int64_t Received() { return monitor::RunState().LineCounters[monitor::kLinesReceived]; }

// Runs the twelve pairs of state and way, each with a new monitor, folder and gpsd. A case brings
// reception into its state, removes the device, waits for the error box, then gives further boxes
// time to appear before counting them.
TEST(VanishedDevice, IsToldOnceInEveryStateEveryWay) {
  for (const State state : {State::Hunting, State::SpeedFound, State::Ips, State::Playing}) {
    for (const Way way : {Way::LineClosed, Way::GpsdCloses, Way::GpsdResets}) {
      SCOPED_TRACE(std::string(Name(state)) + ", " + Name(way));
      LiveMonitor m;
      ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
      ScratchDir dir;
      const bool viaGpsd = way != Way::LineClosed;
      FakeGpsd gpsd;
      // The link must be in place before Start, after which the port is expected to be open.
      if (viaGpsd) m.config.Link(1, gpsd.Link());
      m.Start();
      ASSERT_EQ(m.Form1().Rs232c1.Property("Status"), 0) << "ErrorCode " << m.Form1().Rs232c1.Property("ErrorCode");
      const bool nmea = state == State::Hunting || state == State::SpeedFound;
      if (nmea) {
        m.Form1().setope.Click();
        m.windows->form2.Option8.SetValue(true);  // the NMEA receiver
        m.windows->form2.Command1.Click();
      }
      const std::string line = state == State::Hunting ? kBadRmc : nmea ? kGoodRmc : kRecordLine;
      auto send = [&] { viaGpsd ? gpsd.Send(line) : m.line.Write(line); };
      // The line is sent again on each poll, because the fake gpsd drops what comes before the
      // watch request.
      ASSERT_TRUE(m.RunUntil([&] {
        send();
        return Received() >= 3;
      })) << "reception runs; status "
          << m.Form1().Rs232c1.Property("Status") << " error " << m.Form1().Rs232c1.Property("ErrorCode") << " baud "
          << m.Form1().Rs232c1.Property("BaudRate") << " received " << Received();
      if (state == State::Playing) {
        std::string file;
        for (int i = 0; i < 5; ++i) file += kRecordLine + "\r\n";
        WriteWholeFile(dir.File("TRIP.IPS"), file);
        m.Form1().loadfile.Click();
        monitor::Form7& f = m.windows->form7;
        ASSERT_EQ(f.dirF.SetPath(dir.Path()), forms::DirList::Result::Ok);
        f.txtFileName.SetText("TRIP.IPS");
        f.cmdOK.Click();
        ASSERT_TRUE(m.Form1().Timer1.Enabled()) << "playback started";
        m.Form1().Timer1_Timer();  // the first tick closes the port
        ASSERT_EQ(m.Form1().Rs232c1.Property("Status"), 1);
      }
      // Marks the end of the log, so that the check for REQ_OPEN below does not see the opening
      // made at the start.
      const std::size_t requestsBefore = m.log->requests.size();
      if (viaGpsd) {
        gpsd.Vanish(way == Way::GpsdResets);
      } else {
        m.line.CloseMaster();
        // Its name goes with it, as a pulled adapter's does; a terminal's
        // number would soon be another test's.
        m.config.Link(1, "/dev/rovantis-unplugged");
      }
      if (state == State::Playing) {
        m.RunUntil([] { return false; }, 100ms);
        EXPECT_TRUE(m.services.messageBox.Log().empty()) << "the port is closed: nothing to tell yet";
        // The limit is far above the five records in the file and keeps a playback that does not
        // end from hanging the test.
        for (int tick = 0; tick < 100 && monitor::RunState().PlaybackActive == 1; ++tick) m.Form1().Timer1_Timer();
      }
      ASSERT_TRUE(m.RunUntil([&] {
        return !m.services.messageBox.Log().empty() &&
               m.services.messageBox.Log().back().text.find("ｴﾗｰｺｰﾄﾞ") != std::string::npos;
      })) << "told";
      // The hunt's patience runs out, and late notices have their chance.
      m.services.clock.Advance(10);
      m.RunUntil([] { return false; }, 300ms);
      // Only boxes with an error code are counted, since the end of a playback brings a message of
      // its own.
      std::vector<std::string> boxes;
      for (const auto& b : m.services.messageBox.Log())
        if (b.text.find("ｴﾗｰｺｰﾄﾞ") != std::string::npos) boxes.push_back(b.text);
      ASSERT_EQ(boxes.size(), 1u) << boxes.back();
      // With a file playing the port was already closed when the device went, so the loss shows
      // only when reception resumes and the port fails to open. In the other states the open port
      // itself reports the error.
      const std::string told =
          state != State::Playing ? "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 16384" : "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -1";
      EXPECT_TRUE(boxes[0].starts_with(told)) << boxes[0];
      // Checked both ways: the link is named for a gpsd device and must be absent for a plain
      // line.
      EXPECT_EQ(boxes[0].find("gpsd: " + gpsd.Link()) != std::string::npos, viaGpsd) << boxes[0];
      // Playing is left out because the end of the playback does try to open the port again.
      if (state != State::Playing) {
        const std::vector<std::string> after(m.log->requests.begin() + static_cast<std::ptrdiff_t>(requestsBefore),
                                             m.log->requests.end());
        for (const std::string& r : after) EXPECT_NE(r, "REQ_OPEN") << "no reopening of a vanished device";
      }
    }
  }
}

}  // namespace
}  // namespace faults

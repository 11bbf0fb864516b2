// gpsd as a port, and gpsd's device refused, against a real gpsd of the
// test's own on a pseudo-terminal (never the system's).

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/comm/comm.h"
#include "platform/comm/gpsd_link.h"
#include "tests/support/private_gpsd.h"
#include "tests/support/test_line.h"

namespace comm {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::FreePort;
using test::Listening;
using test::PrivateGpsd;
using test::WaitUntil;

TEST(GpsdLink, ReadsHostPortAndDevice) {
  const struct {
    const char* target;
    std::optional<GpsdLink> link;
  } rows[] = {
      {"gpsd:", GpsdLink{}},
      {"gpsd://", GpsdLink{}},
      {"gpsd://localhost:2947", GpsdLink{}},
      {"gpsd://gps.lan", GpsdLink{"gps.lan", 2947, ""}},
      {"gpsd://:3000", GpsdLink{"localhost", 3000, ""}},
      {"gpsd://10.0.0.2:2948/dev/ttyUSB0", GpsdLink{"10.0.0.2", 2948, "/dev/ttyUSB0"}},
      {"gpsd://[::1]:2950/dev/ttyACM0", GpsdLink{"::1", 2950, "/dev/ttyACM0"}},
      {"gpsd:///dev/ttyUSB1", GpsdLink{"localhost", 2947, "/dev/ttyUSB1"}},
      {"gpsd://host:", std::nullopt},
      {"gpsd://host:0", std::nullopt},
      {"gpsd://host:65536", std::nullopt},
      {"gpsd://host:29x", std::nullopt},
      {"gpsd://[::1", std::nullopt},
      {"gpsd:localhost", std::nullopt},
      {"gpsd://h/dev/\"x", std::nullopt},
      {"/dev/ttyUSB0", std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(ParseGpsdLink(row.target), row.link) << row.target;
  EXPECT_EQ(GpsdWatchRequest(""), "?WATCH={\"enable\":true,\"json\":true,\"nmea\":true};\n");
  EXPECT_EQ(GpsdWatchRequest("/dev/ttyUSB0"),
            "?WATCH={\"enable\":true,\"json\":true,\"nmea\":true,\"device\":\"/dev/ttyUSB0\"};\n");
}

TEST(GpsdLineFilter, PassesTheReceiversLinesAndDropsTheServersReports) {
  const std::string stream =
      "{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n$GPRMC,1*00\r\n{\"class\":\"WATCH\"}\r\n$GPGGA,2*00\r\n$GPRMC,3";
  const std::string wanted = "$GPRMC,1*00\r\n$GPGGA,2*00\r\n$GPRMC,3";
  // Cut at every offset: a line's kind is kept across reads.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    GpsdLineFilter filter;
    // The filter only drops bytes, so a buffer as long as the stream is enough for both calls
    // together.
    std::string out(stream.size(), '\0');
    const auto* in = reinterpret_cast<const std::uint8_t*>(stream.data());
    auto* o = reinterpret_cast<std::uint8_t*>(out.data());
    // Filter returns the number of bytes it kept, which is where the second call must go on
    // writing.
    const std::size_t first = filter.Filter(in, cut, o);
    // Taken between the two reads as well as after them: a report split by the cut must not show
    // up here as a fragment, but once and whole from the second call.
    std::vector<std::string> reports = filter.TakeReports();
    const std::size_t second = filter.Filter(in + cut, stream.size() - cut, o + first);
    for (std::string& r : filter.TakeReports()) reports.push_back(std::move(r));
    out.resize(first + second);
    // The unfinished "$GPRMC,3" at the end is expected too, so receiver bytes are passed on
    // without waiting for their line end. Reports, in contrast, are held until complete, and keep
    // their carriage return but not the newline.
    EXPECT_EQ(out, wanted) << "cut at " << cut;
    EXPECT_EQ(reports,
              (std::vector<std::string>{"{\"class\":\"VERSION\",\"release\":\"3.22\"}\r", "{\"class\":\"WATCH\"}\r"}))
        << "the server's reports, whole, cut at " << cut;
  }
}

TEST(GpsdReportsDeviceGone, ADeactivatedDeviceOrOneLeftOutOfTheList) {
  const std::string device = "/dev/ttyUSB0";
  const struct {
    const char* report;
    bool gone;
  } rows[] = {
      {R"({"class":"DEVICE","path":"/dev/ttyUSB0","activated":0})", true},
      {R"({"class":"DEVICE","path":"/dev/ttyUSB1","activated":0})", false},
      {R"({"class":"DEVICE","path":"/dev/ttyUSB0","activated":"2026-12-30T22:00:00.000Z","bps":4800})", false},
      {R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/ttyUSB1"}]})", true},
      {R"({"class":"DEVICES","devices":[]})", true},
      {R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"\/dev\/ttyUSB0"}]})", false},
      {R"({"class":"TPV","device":"/dev/ttyUSB0","mode":1})", false},
      {R"({"class":"WATCH","enable":true})", false},
  };
  // A device is gone when a DEVICE report for its own path has "activated" 0, or when a DEVICES
  // list lacks it. A time stamp in "activated" means it is in use. Paths are compared after JSON
  // unescaping, so "\/dev\/ttyUSB0" still counts as present, and other report classes decide
  // nothing even if they name the device.
  for (const auto& row : rows) EXPECT_EQ(GpsdReportsDeviceGone(row.report, device), row.gone) << row.report;
}

TEST(GpsdDevicePaths, TakesEachDevicesPath) {
  EXPECT_EQ(GpsdDevicePaths(R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/pts/6","bps":38400},)"
                            R"({"class":"DEVICE","path":"\/dev\/ttyUSB0"}]})"),
            (std::vector<std::string>{"/dev/pts/6", "/dev/ttyUSB0"}));
  EXPECT_TRUE(GpsdDevicePaths(R"({"class":"DEVICES","devices":[]})").empty());
}

// Makes a valid 70-byte RMC sentence that differs only in its seconds and checksum, so tests can
// tell sentences apart and count bytes. The argument must stay within 0 to 59 to remain a valid
// time.
std::string Sentence(int second) {
  char body[96];
  std::snprintf(body, sizeof body, "GPRMC,1235%02d,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", second);
  unsigned sum = 0;
  // The NMEA checksum is the XOR of the characters between "$" and "*", both excluded, written as
  // two hex digits.
  for (const char* c = body; *c; ++c) sum ^= static_cast<unsigned char>(*c);
  char line[128];
  std::snprintf(line, sizeof line, "$%s*%02X\r\n", body, sum);
  return line;
}

class GpsdPort : public testing::Test {
 protected:
  void SetUp() override {
    termios raw{};
    ASSERT_EQ(tcgetattr(line_.Master(), &raw), 0);
    // Raw mode keeps the terminal layer from echoing or from turning the carriage returns in the
    // sentences into newlines. On a Linux pseudo-terminal, settings made through the master apply
    // to the slave side that gpsd opens.
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(line_.Master(), TCSANOW, &raw), 0);
    ASSERT_GT(port_, 0);
    ASSERT_TRUE(gpsd_.Ready(line_.SlavePath())) << "gpsd did not come up on port " << port_;
  }
  void TearDown() override {
    // Runs over the ids whether open or not, so a test that stopped at a fatal assertion does not
    // leave its port open for the next. Ids count from 0: COM1 opens as 0, COM2 as 1.
    for (control_abi::Int16 id = 0; id < 9; ++id) CloseComm(id);
  }

  // COM1 on gpsd's device, its errors told to `window`, once gpsd streams.
  void OpenStreaming(test::TestWindow& window);

  test::ConfigHome home_;
  test::PtyLine line_;
  int port_ = FreePort();
  // Must stay declared after line_ and port_: members are initialised in declaration order and
  // this one is built from both. It is also destroyed before them, so the server goes before its
  // terminal.
  PrivateGpsd gpsd_{line_.SlavePath(), port_};
};

TEST_F(GpsdPort, DeliversTheReceiversSentencesAsALineWould) {
  home_.Link(1, "gpsd://localhost:" + std::to_string(port_) + line_.SlavePath());
  const control_abi::Int16 id = OpenComm("COM1", 1024, 256);
  ASSERT_EQ(id, 0);
  // Line settings are taken and read back, and change nothing.
  CommDeviceControl dcb{};
  ASSERT_EQ(GetCommState(id, &dcb), 0);
  dcb.BaudRate = kCommSpeed9600;
  dcb.Flags |= kDcbOutxCtsFlow | kDcbRtsFlow;
  ASSERT_EQ(SetCommState(&dcb), 0);
  // Read into a second block, so the check sees what the port kept and not the values just set in
  // dcb.
  CommDeviceControl back{};
  ASSERT_EQ(GetCommState(id, &back), 0);
  EXPECT_EQ(back.BaudRate, kCommSpeed9600);
  dcb.ByteSize = 9;
  EXPECT_EQ(SetCommState(&dcb), kCommStateBadByteSize) << "a block no line could take is still refused";
  EXPECT_EQ(EscapeCommFunction(id, kCommSetDtr), 0);

  // gpsd passes sentences on once it has answered the watch request.
  int tries = 0;
  ASSERT_TRUE(WaitUntil([&] {
    // The first try writes at once, then one in fifty does, so gpsd gets repeated chances without
    // being flooded.
    if (tries++ % 50 == 0) line_.Write(Sentence(0));
    CommQueueStatus s{};
    GetCommError(id, &s);
    return s.ReceiveCount > 0;
  }));
  std::string sent;
  // Seconds 1 to 5 differ from the 0 used while waiting, so the bytes sent here can be told from
  // the sentences before them.
  for (int second = 1; second <= 5; ++second) {
    line_.Write(Sentence(second));
    sent += Sentence(second);
  }
  std::string got;
  // The result is not checked here; the assertion below does that and prints what arrived.
  WaitUntil([&] {
    char buffer[1024];
    const control_abi::Int16 r = ReadComm(id, buffer, sizeof buffer);
    if (r > 0) got.append(buffer, static_cast<std::size_t>(r));
    return got.ends_with(sent);
  });
  ASSERT_TRUE(got.ends_with(sent)) << got;
  // How many waiting sentences got through is not known, so the expected text is built by
  // repeating Sentence(0) to at least the same length. Two of them make 140 bytes; a cut sentence
  // or a JSON report in between would break the equality.
  const std::string before = got.substr(0, got.size() - sent.size());
  std::string early;
  while (early.size() < before.size()) early += Sentence(0);
  EXPECT_EQ(before, early) << "only the sentences, each whole, none of gpsd's reports";

  // Writing to a gpsd port fails with a negative count, and the reason is then fetched through
  // GetCommError.
  EXPECT_LT(WriteComm(id, "@@Cb\r\n", 6), 0);
  EXPECT_EQ(GetCommError(id, nullptr), kCommErrNoTransmit);
  EXPECT_EQ(CloseComm(id), 0);
}

TEST_F(GpsdPort, GpsdGoingAwayIsAVanishedDevice) {
  home_.Link(2, "gpsd://localhost:" + std::to_string(port_));
  const control_abi::Int16 id = OpenComm("COM2", 1024, 256);
  ASSERT_EQ(id, 1);
  test::TestWindow window;
  // The mask admits error events only, and it is set before notification is switched on. The two
  // -1 values below turn off the receive and transmit thresholds, as in the 16-bit Windows comm
  // API, so the one notice to expect is an event.
  SetCommEventMask(id, kCommEventError);
  ASSERT_EQ(EnableCommNotification(id, &window, -1, -1), 1);
  gpsd_.Kill();
  const auto notice = window.Wait();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->flags, control_abi::kCommNotifyEvent);
  EXPECT_EQ(GetCommError(id, nullptr), kCommErrDeviceGone);
  EXPECT_EQ(CloseComm(id), 0);
}

// Reads what the port delivers until `done` holds for it.
template <class Done>
std::string ReadUntil(control_abi::Int16 id, Done done, std::size_t chunk = 1024) {
  std::string got;
  WaitUntil(
      [&] {
        char buffer[1024];
        const control_abi::Int16 r =
            ReadComm(id, buffer, static_cast<control_abi::Int16>(std::min<std::size_t>(chunk, sizeof buffer)));
        // Zero or a negative count adds nothing, and the read is tried again until the time is up.
        if (r > 0) got.append(buffer, static_cast<std::size_t>(r));
        return done(got);
      },
      20s);
  // After a timeout this is whatever came so far, so callers must check the content themselves.
  return got;
}

// Writes a sentence now and then until the port delivers one: gpsd passes
// them on once it has answered the watch request.
bool Streaming(control_abi::Int16 id, test::PtyLine& line) {
  int tries = 0;
  return WaitUntil(
      [&] {
        if (tries++ % 50 == 0) line.Write(Sentence(0));
        CommQueueStatus s{};
        GetCommError(id, &s);
        // The queue is only looked at, not read: the sentences stay in it, and a caller that needs
        // an empty queue must drain it.
        return s.ReceiveCount > 0;
      },
      10s);
}

void GpsdPort::OpenStreaming(test::TestWindow& window) {
  home_.Link(1, "gpsd://localhost:" + std::to_string(port_) + line_.SlavePath());
  const control_abi::Int16 id = OpenComm("COM1", 1024, 256);
  // A fatal assertion only leaves this function, not the test that called it; callers therefore
  // wrap the call in ASSERT_NO_FATAL_FAILURE. They also rely on this check when they use id 0
  // without being handed it.
  ASSERT_EQ(id, 0);
  SetCommEventMask(id, kCommEventError);
  ASSERT_EQ(EnableCommNotification(id, &window, -1, -1), 1);
  ASSERT_TRUE(Streaming(id, line_));
}

// gpsd killed and started again on its port: told once as a vanished
// device, then once as back, and the receiver's sentences flow again.
TEST_F(GpsdPort, AServerThatComesBackIsReconnectedAndToldOnce) {
  const control_abi::Int16 id = 0;
  test::TestWindow window;
  ASSERT_NO_FATAL_FAILURE(OpenStreaming(window));
  gpsd_.Kill();
  ASSERT_TRUE(window.Wait());
  EXPECT_EQ(GetCommError(id, nullptr), kCommErrDeviceGone);
  // The result is dropped on purpose: the call takes the error event already seen out of the mask,
  // as in the 16-bit Windows API, so the link's return counts as a new event.
  GetCommEventMask(id, kCommEventError);
  // Same port and same device as the killed server, so the link the port was opened with is still
  // right.
  PrivateGpsd again(line_.SlavePath(), port_);
  ASSERT_TRUE(again.Ready(line_.SlavePath()));
  const auto notice = window.Wait(10s);
  ASSERT_TRUE(notice) << "told when it is back";
  EXPECT_EQ(notice->flags, control_abi::kCommNotifyEvent);
  EXPECT_EQ(GetCommError(id, nullptr), kCommErrLinkBack);
  char drain[1024];
  // Sentences from before the kill may still be queued, and Streaming would take them for new ones
  // and succeed at once.
  while (ReadComm(id, drain, sizeof drain) > 0) {
  }
  ASSERT_TRUE(Streaming(id, line_)) << "sentences flow again";
  // Second 7 was not sent before in this test, so finding it proves the new connection delivers.
  line_.Write(Sentence(7));
  EXPECT_NE(
      ReadUntil(id, [](const std::string& g) { return g.find(Sentence(7)) != std::string::npos; }).find(Sentence(7)),
      std::string::npos);
  // Zero means that neither the loss nor the return is reported a second time.
  EXPECT_EQ(GetCommError(id, nullptr), 0) << "told once";
  EXPECT_EQ(CloseComm(id), 0);
}

// The receiver leaves gpsd (taken away through gpsd's control socket, as
// its hot-plug rules do for a pulled USB receiver): gpsd says so, and the
// port tells a vanished device.
TEST_F(GpsdPort, ADeviceThatLeavesGpsdIsAVanishedDevice) {
  const control_abi::Int16 id = 0;
  test::TestWindow window;
  ASSERT_NO_FATAL_FAILURE(OpenStreaming(window));
  ASSERT_TRUE(gpsd_.Remove(line_.SlavePath()));
  control_abi::UInt16 errors = 0;
  // Reading the errors also clears them, so the bits are gathered across tries; otherwise one seen
  // together with another error could be lost.
  EXPECT_TRUE(WaitUntil([&] { return ((errors |= GetCommError(id, nullptr)) & kCommErrDeviceGone) != 0; }, 10s));
  EXPECT_EQ(CloseComm(id), 0) << "closes at once, also while gpsd is tried again";
}

// With two receivers behind gpsd and none named, the port takes the first
// gpsd reports and keeps to it: the other's sentences never come.
TEST(GpsdTwoReceivers, ALinkWithoutADeviceKeepsToTheFirstOne) {
  test::ConfigHome home;
  test::PtyLine first, second;
  for (test::PtyLine* line : {&first, &second}) {
    // This test does not use the fixture, so both lines need the raw setting made here.
    termios raw{};
    ASSERT_EQ(tcgetattr(line->Master(), &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(line->Master(), TCSANOW, &raw), 0);
  }
  const int port = FreePort();
  PrivateGpsd gpsd(std::vector<std::string>{first.SlavePath(), second.SlavePath()}, port);
  ASSERT_TRUE(gpsd.Ready(first.SlavePath()) && gpsd.Ready(second.SlavePath()));
  // No device part in the link, which leaves the choice to the port.
  home.Link(1, "gpsd://localhost:" + std::to_string(port));
  const control_abi::Int16 id = OpenComm("COM1", 4096, 256);
  ASSERT_EQ(id, 0);
  std::string got;
  // Sentence 1 on one line, 2 on the other, until both had their chance.
  ASSERT_TRUE(WaitUntil(
      [&] {
        first.Write(Sentence(1));
        second.Write(Sentence(2));
        char buffer[1024];
        const control_abi::Int16 r = ReadComm(id, buffer, sizeof buffer);
        if (r > 0) got.append(buffer, static_cast<std::size_t>(r));
        // More than 700 bytes, so over ten sentences must arrive. As both lines are written in
        // each round, a second receiver leaking through would have had time to show.
        return got.size() > 10 * Sentence(1).size();
      },
      10s));
  const bool fromFirst = got.find(Sentence(1)) != std::string::npos;
  const bool fromSecond = got.find(Sentence(2)) != std::string::npos;
  // For two bools "not equal" means exactly one is true. Which one is left open, since it depends
  // on the order in which gpsd reports its devices.
  EXPECT_NE(fromFirst, fromSecond) << "one receiver only: " << got;
  CloseComm(id);
}

// A reader slower than the receiver: the port stops reading the socket while
// its queue is full, so nothing is dropped and no overflow is told.
TEST_F(GpsdPort, AFloodHoldsTheServerBackInsteadOfDroppingBytes) {
  home_.Link(1, "gpsd://localhost:" + std::to_string(port_) + line_.SlavePath());
  // The receive queue holds 256 bytes against a flood of 300 sentences of 70 bytes, 21000 in all,
  // so it must fill up many times.
  const control_abi::Int16 id = OpenComm("COM1", 256, 256);
  ASSERT_EQ(id, 0);
  ASSERT_TRUE(Streaming(id, line_));
  char drain[256];
  while (ReadComm(id, drain, sizeof drain) > 0) {
  }
  std::string sent;
  // The remainder keeps the seconds within 0 to 59; the 300 sentences run through that range five
  // times.
  for (int i = 0; i < 300; ++i) sent += Sentence(i % 60);
  line_.Write(sent);
  // At 16 bytes a read, 21000 bytes take at least 1313 reads, which keeps the reader behind the
  // sender.
  const std::string got = ReadUntil(
      id, [&](const std::string& g) { return g.size() >= sent.size(); }, 16);
  // Compares the last 21000 bytes received. When fewer came, the start is 0, because the unsigned
  // subtraction would wrap; the comparison then fails and shows what is there.
  EXPECT_EQ(got.substr(got.size() >= sent.size() ? got.size() - sent.size() : 0), sent);
  EXPECT_EQ(GetCommError(id, nullptr) & kCommErrRxOverflow, 0) << "nothing dropped";
  EXPECT_EQ(CloseComm(id), 0);
}

// A connection reset is told as a vanished device that keeps its errno; a
// close without error keeps none.
TEST(GpsdServerGone, TheVanishedDeviceKeepsWhyItWent) {
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "closed");
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int port = FreePort();
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Listening starts before the thread and before OpenComm, so the connection can be queued even
    // if accept has not been reached.
    ASSERT_EQ(listen(listener, 1), 0);
    // The server answers the device question, takes the watch request (unread
    // bytes would make any close a reset) and then goes.
    std::thread server([&] {
      const int peer = accept(listener, nullptr, nullptr);
      if (peer < 0) return;
      char asked[256];
      if (recv(peer, asked, sizeof asked, 0) > 0) {
        // The link below names no device, so the port asks which ones there are before it watches;
        // this answer gives it one to keep to.
        const std::string devices = R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/ttyGONE"}]})"
                                    "\n";
        send(peer, devices.data(), devices.size(), MSG_NOSIGNAL);
        std::string watch;
        // The request may arrive in pieces, so reading goes on until it is there up to its
        // newline. back() is evaluated only once "?WATCH" was found, so the string is not empty
        // then.
        while (watch.find("?WATCH") == std::string::npos || watch.back() != '\n') {
          const ssize_t n = recv(peer, asked, sizeof asked, 0);
          if (n <= 0) break;
          watch.append(asked, static_cast<std::size_t>(n));
        }
      }
      if (reset) {
        // Linger switched on with a time of zero makes close() drop the connection with a reset,
        // which the other end sees as ECONNRESET.
        const linger abort{1, 0};  // close with a reset, not an orderly end
        setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
      }
      close(peer);
    });
    test::ConfigHome home;
    home.Link(1, "gpsd://localhost:" + std::to_string(port));
    const control_abi::Int16 id = OpenComm("COM1", 1024, 256);
    test::TestWindow window;
    // A plain if and not a fatal assertion: returning here would destroy a thread that is still
    // joinable, which ends the whole program. The assertion on id follows after the join.
    if (id == 0) {
      SetCommEventMask(id, kCommEventError);
      EnableCommNotification(id, &window, -1, -1);
    }
    server.join();
    close(listener);
    ASSERT_EQ(id, 0);
    ASSERT_TRUE(window.Wait());
    EXPECT_EQ(GetCommError(id, nullptr), kCommErrDeviceGone);
    // The error code is the same in both rounds; only the kept cause tells a reset from an orderly
    // close, which leaves 0.
    EXPECT_EQ(CommGoneCause(id), reset ? ECONNRESET : 0);
    EXPECT_EQ(CloseComm(id), 0);
  }
}

TEST_F(GpsdPort, ItsDeviceIsSeenAsHeldUnderAnyName) {
  EXPECT_TRUE(GpsdHoldsDevice(line_.SlavePath(), port_, 200ms));
  const std::string link = home_.Devices() + "/../by-id-link";
  ASSERT_EQ(symlink(line_.SlavePath().c_str(), link.c_str()), 0);
  EXPECT_TRUE(GpsdHoldsDevice(link, port_, 200ms)) << "compared after resolving links";
  // A terminal this gpsd was not given: a running server alone must not make a device count as
  // held.
  test::PtyLine other;
  EXPECT_FALSE(GpsdHoldsDevice(other.SlavePath(), port_, 200ms));
  // OpenComm asks the gpsd on port 2947: the whole program's refusal test
  // (tests/faults) shows it, the one test that takes that port.
}

TEST(GpsdAbsent, NoServerIsNoDeviceAndCostsNothing) {
  test::ConfigHome home;
  const int port = FreePort();
  ASSERT_FALSE(Listening(port));
  home.Link(1, "gpsd://localhost:" + std::to_string(port));
  EXPECT_EQ(OpenComm("COM1", 256, 256), kCommErrNoDevice);
  // 99999 is above the highest port, so the link does not parse; OpenComm reports this with the
  // same error as a server that is not there.
  home.Link(1, "gpsd://localhost:99999");
  EXPECT_EQ(OpenComm("COM1", 256, 256), kCommErrNoDevice) << "a malformed link";

  test::PtyLine line;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(GpsdHoldsDevice(line.SlavePath(), port, 200ms));
  // The limit is below the 200 ms answer time, so passing shows that the call did not wait that
  // time out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 150ms) << "a refused connection is answered at once";
}

// A server that takes the connection and never answers.
TEST(GpsdSilent, AnUnansweredQuestionChangesNothing) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // Nothing ever calls accept: the kernel completes the connection from the backlog, so connecting
  // succeeds and the question then stays without an answer.
  ASSERT_EQ(listen(listener, 4), 0);
  // The address was bound with port 0, which lets the kernel pick a free one; this reads back
  // which it took.
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length), 0);
  test::PtyLine line;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(GpsdHoldsDevice(line.SlavePath(), ntohs(a.sin_port), 200ms));
  const auto took = std::chrono::steady_clock::now() - start;
  // The lower bound shows that the call really waited for an answer instead of failing early; 190
  // in place of 200 leaves room for timer rounding.
  EXPECT_GE(took, 190ms);
  EXPECT_LT(took, 2s) << "bounded by the answer time";
  close(listener);
}

}  // namespace
}  // namespace comm

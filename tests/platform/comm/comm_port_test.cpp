// The driver on a real pseudo-terminal: the test holds the master side,
// "COM1" is linked to the slave.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/comm/comm.h"
#include "tests/support/test_line.h"

namespace comm {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::Describe;
using test::Notice;
using test::WaitUntil;

class CommPort : public testing::Test {
 protected:
  void SetUp() override { home_.Link(1, line_.SlavePath()); }
  void TearDown() override {
    for (control_abi::Int16 id = 0; id < 9; ++id) CloseComm(id);
  }

  control_abi::Int16 Open(control_abi::UInt16 receive = 2048, control_abi::UInt16 transmit = 256) {
    const control_abi::Int16 id = OpenComm("COM1", receive, transmit);
    EXPECT_EQ(id, 0);
    return id;
  }
  // Queue counts; the error bits that the query clears are kept in `errors`.
  CommQueueStatus Counts(control_abi::Int16 id) {
    CommQueueStatus status{};
    errors_ |= static_cast<control_abi::UInt16>(GetCommError(id, &status));
    return status;
  }
  bool WaitForReceived(control_abi::Int16 id, std::size_t n) {
    return WaitUntil([&] { return Counts(id).ReceiveCount >= n; });
  }
  Bytes Read(control_abi::Int16 id, control_abi::Int16 size) {
    Bytes b(static_cast<std::size_t>(size));
    const control_abi::Int16 n = ReadComm(id, b.data(), size);
    b.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return b;
  }

  test::ConfigHome home_;
  test::PtyLine line_;
  test::TestWindow window_;
  control_abi::UInt16 errors_ = 0;
};

bool IsNotice(const std::optional<Notice>& n, control_abi::UInt16 flags) {
  return n && n->message == control_abi::kMsgCommNotify && n->wParam == 0 && n->flags == flags;
}

TEST_F(CommPort, ReceiveThresholdNotifiesOnceAndAgainForWhatARead) {
  const control_abi::Int16 id = Open();
  ASSERT_EQ(EnableCommNotification(id, &window_, 110, -1), 1);
  const Bytes data = test::Sequence(1500);

  line_.Write(Bytes(data.begin(), data.begin() + 109));
  ASSERT_TRUE(WaitForReceived(id, 109));
  EXPECT_TRUE(window_.Take().empty()) << "109 bytes stay below the threshold";
  line_.Write(Bytes(data.begin() + 109, data.begin() + 110));
  EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyReceive));

  line_.Write(Bytes(data.begin() + 110, data.end()));
  ASSERT_TRUE(WaitForReceived(id, 1500));
  EXPECT_TRUE(window_.Take().empty()) << "no second notice until the program reads";

  // One read of 1024 leaves 476, still above 110: the program hears of them.
  EXPECT_EQ(Read(id, 1024), Bytes(data.begin(), data.begin() + 1024));
  EXPECT_EQ(Counts(id).ReceiveCount, 476);
  const auto after = window_.Take();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(IsNotice(after[0], control_abi::kCommNotifyReceive));

  EXPECT_EQ(Read(id, 1024), Bytes(data.begin() + 1024, data.end()));
  EXPECT_EQ(Read(id, 1024), Bytes{}) << "empty queue";
  EXPECT_TRUE(window_.Take().empty());
  const CommQueueStatus empty = Counts(id);
  EXPECT_EQ(empty.ReceiveCount, 0);
  EXPECT_EQ(empty.TransmitCount, 0);
  EXPECT_EQ(errors_, 0);

  line_.Write(Bytes(109, 'a'));
  ASSERT_TRUE(WaitForReceived(id, 109));
  EXPECT_TRUE(window_.Take().empty());
  line_.Write("b");
  EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyReceive));

  // Window 0 stops them.
  ASSERT_EQ(EnableCommNotification(id, nullptr, -1, -1), 1);
  Read(id, 1024);
  line_.Write(Bytes(200, 'c'));
  ASSERT_TRUE(WaitForReceived(id, 200));
  EXPECT_TRUE(window_.Take().empty());
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// CPU the process uses while the wall clock runs one second.
double CpuOverOneSecond() {
  const double before = ProcessCpuSeconds();
  std::this_thread::sleep_for(1s);  // measuring, not waiting for anything
  return ProcessCpuSeconds() - before;
}

// A receiver that sends one short sentence a second stays below the
// threshold: the quiet line after its last byte announces it.
TEST_F(CommPort, BytesBelowTheThresholdAreAnnouncedOnceTheLineIsQuiet) {
  const control_abi::Int16 id = Open();
  CommDeviceControl dcb = test::LineBlock(kCommSpeed4800, 8, 0, 0);
  dcb.Id = id;
  ASSERT_EQ(SetCommState(&dcb), 0);
  ASSERT_EQ(EnableCommNotification(id, &window_, 110, -1), 1);

  const std::string sentence = "$GPRMC,123519,A,4807.038,N,01131.000,E,0022.4,084.4,230394,,*2B\r\n";
  ASSERT_EQ(sentence.size(), 65u);
  // Off when the port opens: the threshold alone holds them back.
  line_.Write(sentence);
  ASSERT_TRUE(WaitForReceived(id, 65));
  EXPECT_LT(CpuOverOneSecond(), 0.1);
  EXPECT_TRUE(window_.Take().empty()) << "quiet receive is asked for";
  ASSERT_EQ(EnableCommQuietReceive(id, 1), 0);
  EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyReceive)) << "what waited is announced";
  EXPECT_EQ(Read(id, 1024).size(), 65u);

  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // In two pieces, as an adapter hands them on.
    line_.Write(sentence.substr(0, 40));
    ASSERT_TRUE(WaitForReceived(id, 1));
    line_.Write(sentence.substr(40));
    const auto lastByte = std::chrono::steady_clock::now();
    std::string got;
    while (got.size() < sentence.size()) {
      const std::optional<Notice> notice = window_.Wait(2s);
      ASSERT_TRUE(IsNotice(notice, control_abi::kCommNotifyReceive)) << "received so far: " << got;
      const Bytes b = Read(id, 1024);
      got.append(b.begin(), b.end());
    }
    const auto lag = std::chrono::steady_clock::now() - lastByte;
    EXPECT_EQ(got, sentence);
    // Announced at its line end; the bound leaves room for a loaded machine
    // and is still far from the next second's sentence.
    EXPECT_LT(lag, 250ms) << std::chrono::duration<double, std::milli>(lag).count() << " ms";
  }

  // Announced once; while the bytes wait unread the thread does not wake.
  line_.Write("tail");
  EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyReceive));
  EXPECT_LT(CpuOverOneSecond(), 0.1);
  EXPECT_TRUE(window_.Take().empty()) << "no repeats for bytes already announced";
  EXPECT_EQ(Read(id, 1024), Bytes({'t', 'a', 'i', 'l'}));

  // What a read leaves below the threshold is announced as well.
  line_.Write(test::Sequence(1030));
  EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyReceive));
  ASSERT_TRUE(WaitForReceived(id, 1030));
  window_.Take();
  EXPECT_EQ(Read(id, 1024).size(), 1024u);
  EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyReceive));
  EXPECT_EQ(Read(id, 1024).size(), 6u);
  EXPECT_EQ(errors_, 0);
}

// Enabling announces what already waits: at the threshold, and below it
// with quiet receive on.
TEST_F(CommPort, EnablingAnnouncesBytesAlreadyQueued) {
  for (const std::size_t queued : {std::size_t{200}, std::size_t{5}}) {
    SCOPED_TRACE(std::to_string(queued) + " bytes queued");
    const control_abi::Int16 id = Open();
    if (queued < 110) {
      ASSERT_EQ(EnableCommQuietReceive(id, 1), 0);
    }
    line_.Write(test::Sequence(queued));
    ASSERT_TRUE(WaitForReceived(id, queued));
    ASSERT_EQ(EnableCommNotification(id, &window_, 110, -1), 1);
    EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyReceive));
    ASSERT_EQ(CloseComm(id), 0);
    window_.Take();
  }
}

TEST_F(CommPort, EveryByteValueArrivesUnchanged) {
  const control_abi::Int16 id = Open();
  Bytes data;
  for (int i = 0; i < 512; ++i) data.push_back(static_cast<std::uint8_t>(i));
  // What the system uses to mark errors, sent as plain data.
  data.insert(data.end(), {0xFF, 0x00, 0x41, 0xFF, 0x00, 0x00, 0xFF, 0xFF, '\r', '\n', 0x11, 0x13, 0x03});
  line_.Write(data);
  ASSERT_TRUE(WaitForReceived(id, data.size()));
  EXPECT_EQ(Read(id, 2048), data);
  EXPECT_EQ(errors_, 0);
}

TEST_F(CommPort, InputThatWaitedForTheOpenIsDropped) {
  for (const bool openedBefore : {false, true}) {
    SCOPED_TRACE(openedBefore ? "the port was open before" : "the port was never open");
    test::PtyLine fresh;
    home_.Link(1, fresh.SlavePath());
    if (openedBefore) {
      ASSERT_EQ(CloseComm(Open()), 0);
    }
    fresh.Write("stale bytes\r\n");
    const control_abi::Int16 id = Open();
    fresh.Write("fresh");
    ASSERT_TRUE(WaitForReceived(id, 5));
    EXPECT_EQ(Read(id, 100), Bytes({'f', 'r', 'e', 's', 'h'}));
    CloseComm(id);
  }
}

// With handshake the sender is held back instead of bytes being dropped.
TEST_F(CommPort, HandshakeProtectsTheReceiveQueue) {
  for (const control_abi::UInt16 handshake :
       {control_abi::UInt16{kDcbOutxCtsFlow | kDcbRtsFlow}, control_abi::UInt16{kDcbOutX | kDcbInX}}) {
    SCOPED_TRACE(handshake & kDcbInX ? "XON/XOFF" : "RTS/CTS");
    const control_abi::Int16 id = Open(256);
    CommDeviceControl dcb = test::LineBlock(kCommSpeed9600, 8, 0, 0, kDcbBinary | handshake);
    dcb.Id = id;
    dcb.XonLim = 100;
    dcb.XoffLim = 100;
    ASSERT_EQ(SetCommState(&dcb), 0);
    Bytes data = test::Sequence(3000);
    for (auto& b : data)
      if (b == 0x11 || b == 0x13) b = 'x';  // XON and XOFF are the line's own
    line_.Write(data);                      // the system's buffers take it while the port holds back
    ASSERT_TRUE(WaitForReceived(id, 156));
    EXPECT_LE(Counts(id).ReceiveCount, 256);
    Bytes got;
    ASSERT_TRUE(WaitUntil([&] {
      const Bytes b = Read(id, 64);  // a slow reader
      got.insert(got.end(), b.begin(), b.end());
      return got.size() >= data.size();
    }));
    EXPECT_EQ(got, data) << "every byte, in order";
    EXPECT_EQ(errors_ & kCommErrRxOverflow, 0) << "nothing dropped";
    ASSERT_EQ(CloseComm(id), 0);
    errors_ = 0;
  }
}

// A full queue keeps the oldest bytes. The loss is told where it happened:
// a read stops there and the overflow comes with it, so the program never
// gets the bytes before the loss and those after it as one block.
TEST_F(CommPort, AnOverflowIsToldWhereTheBytesWereLost) {
  const control_abi::Int16 id = Open(64);
  SetCommEventMask(id, kCommEventError);
  ASSERT_EQ(EnableCommNotification(id, &window_, -1, -1), 1);
  const Bytes data = test::Sequence(200);
  line_.Write(data);
  ASSERT_TRUE(WaitForReceived(id, 64));
  // Every byte taken from the line (the slave's input, shared by its
  // openers, is empty), so the last 136 were lost rather than waiting there.
  const int probe = open(line_.SlavePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(probe, 0);
  EXPECT_TRUE(WaitUntil([&] {
    int waiting = -1;
    return ioctl(probe, FIONREAD, &waiting) == 0 && waiting == 0;
  }));
  close(probe);
  EXPECT_EQ(Counts(id).ReceiveCount, 64);
  EXPECT_EQ(errors_ & kCommErrRxOverflow, 0) << "not told before the read reaches the loss";
  EXPECT_EQ(Read(id, 40), Bytes(data.begin(), data.begin() + 40));
  EXPECT_EQ(Counts(id).ReceiveCount, 24);
  EXPECT_EQ(errors_ & kCommErrRxOverflow, 0);

  const Bytes after = {'n', 'e', 'w'};
  line_.Write(after);
  ASSERT_TRUE(WaitForReceived(id, 27));
  EXPECT_EQ(Read(id, 1024), Bytes(data.begin() + 40, data.begin() + 64)) << "the read stops at the loss";
  EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyEvent));
  EXPECT_EQ(GetCommEventMask(id, kCommEventError), kCommEventError);
  Counts(id);
  EXPECT_TRUE(errors_ & kCommErrRxOverflow) << "told with the read that reached it";
  errors_ = 0;
  EXPECT_EQ(Read(id, 1024), after);
  Counts(id);
  EXPECT_EQ(errors_, 0) << "told once";
}

// With quiet receive the received-character event rides on the notice that
// announces the bytes: a sentence in pieces is one notification, not one a
// piece; a line error still goes out on its own at once.
TEST_F(CommPort, QuietReceiveCarriesTheCharacterEventWithItsNotice) {
  const control_abi::Int16 id = Open();
  SetCommEventMask(id, kCommEventRxChar | kCommEventError);
  ASSERT_EQ(EnableCommNotification(id, &window_, 110, -1), 1);
  ASSERT_EQ(EnableCommQuietReceive(id, 1), 0);
  const std::string sentence = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,,,*47\r\n";
  for (std::size_t at = 0; at < sentence.size(); at += 10) {
    line_.Write(sentence.substr(at, 10));
    ASSERT_TRUE(WaitForReceived(id, std::min(at + 10, sentence.size())));
  }
  // A loaded machine may announce a piece as quiet; never an event alone.
  std::size_t got = 0;
  bool carried = false;
  while (got < sentence.size()) {
    const std::optional<Notice> notice = window_.Wait(2s);
    ASSERT_TRUE(notice) << "received so far: " << got;
    EXPECT_NE(notice->flags, control_abi::kCommNotifyEvent) << "a character event on its own";
    carried = carried || notice->flags == (control_abi::kCommNotifyReceive | control_abi::kCommNotifyEvent);
    GetCommEventMask(id, kCommEventRxChar | kCommEventError);
    got += Read(id, 1024).size();
  }
  EXPECT_TRUE(carried);
  EXPECT_EQ(got, sentence.size());
}

TEST_F(CommPort, AVanishedDeviceIsReportedOnceAndThenLeftAlone) {
  const control_abi::Int16 id = Open();
  SetCommEventMask(id, kCommEventRxChar | kCommEventError);
  ASSERT_EQ(EnableCommNotification(id, &window_, -1, -1), 1);
  line_.Write("abc");
  EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyEvent));
  EXPECT_EQ(GetCommEventMask(id, kCommEventRxChar | kCommEventError), kCommEventRxChar);
  ASSERT_TRUE(WaitForReceived(id, 3));
  EXPECT_LT(CpuOverOneSecond(), 0.1) << "an idle port costs nothing";

  line_.CloseMaster();
  EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyEvent));
  EXPECT_EQ(GetCommEventMask(id, kCommEventRxChar | kCommEventError), kCommEventError);
  EXPECT_EQ(GetCommError(id, nullptr), kCommErrDeviceGone);
  EXPECT_LT(CpuOverOneSecond(), 0.1) << "nothing spins on the dead line";
  EXPECT_TRUE(window_.Take().empty()) << "said once";
  EXPECT_EQ(GetCommError(id, nullptr), 0);

  EXPECT_EQ(Read(id, 100), Bytes({'a', 'b', 'c'})) << "what came before is kept";
  EXPECT_EQ(Read(id, 100), Bytes{});
  EXPECT_LT(WriteComm(id, "x", 1), 0);
  CommDeviceControl dcb{};
  EXPECT_LT(GetCommState(id, &dcb), 0);
  dcb.Id = id;
  EXPECT_LT(SetCommState(&dcb), 0);
  EXPECT_LT(SetCommBreak(id), 0);
  EXPECT_LT(EscapeCommFunction(id, kCommSetDtr), 0);
  EXPECT_EQ(GetCommError(id, nullptr), 0) << "refusals on a dead line add no errors";
  EXPECT_EQ(CloseComm(id), 0);
}

TEST(CommNotOpen, EveryCallIsRefusedAndReadsBackNothing) {
  for (const control_abi::Int16 id : std::initializer_list<control_abi::Int16>{-1, 0, 4, 8, 9, 100, 32767, -32768}) {
    SCOPED_TRACE("id " + std::to_string(id));
    CommQueueStatus status{0xFFFF, 0xFFFF};
    EXPECT_EQ(GetCommError(id, &status), 0);
    EXPECT_EQ(status.ReceiveCount, 0);
    EXPECT_EQ(status.TransmitCount, 0);
    char buffer[16] = {};
    EXPECT_EQ(ReadComm(id, buffer, sizeof buffer), 0);
    EXPECT_LT(WriteComm(id, "abc", 3), 0);
    EXPECT_LT(CloseComm(id), 0);
    CommDeviceControl dcb{};
    EXPECT_LT(GetCommState(id, &dcb), 0);
    dcb.Id = id;
    dcb.BaudRate = kCommSpeed9600;
    dcb.ByteSize = 8;
    EXPECT_LT(SetCommState(&dcb), 0);
    EXPECT_EQ(SetCommEventMask(id, 0x0081), nullptr);
    EXPECT_EQ(GetCommEventMask(id, 0x0081), 0);
    test::TestWindow window;
    EXPECT_EQ(EnableCommNotification(id, &window, 80, -1), 0);
    EXPECT_LT(EscapeCommFunction(id, kCommSetDtr), 0);
    EXPECT_LT(SetCommBreak(id), 0);
    EXPECT_LT(ClearCommBreak(id), 0);
    EXPECT_LT(FlushComm(id, kCommReceiveQueue), 0);
    EXPECT_TRUE(window.Take().empty());
  }
}

// A line block with the fields the device does not hold filled in too.
CommDeviceControl Settings(control_abi::UInt16 baud, control_abi::UInt16 stop, control_abi::UInt16 flags) {
  CommDeviceControl dcb =
      test::LineBlock(baud, 8, 0, stop, static_cast<control_abi::UInt16>(kDcbBinary | kDcbParityCheck | flags));
  dcb.XonLim = 100;
  dcb.XoffLim = 100;
  dcb.CtsTimeout = 30;
  dcb.EvtChar = '\n';
  return dcb;
}

TEST_F(CommPort, LineSettingsReachTheOtherSideAndReadBack) {
  constexpr control_abi::UInt16 kRtsCts = kDcbOutxCtsFlow | kDcbRtsFlow;
  const struct {
    const char* name;
    CommDeviceControl dcb;
    speed_t speed;
    tcflag_t cflag;  // of CSTOPB | CRTSCTS
    tcflag_t iflag;  // of IXON | IXOFF
  } rows[] = {
      {"9600 8N1 RTS/CTS", Settings(kCommSpeed9600, 0, kRtsCts), B9600, CRTSCTS, 0},
      {"4800, two stop bits", Settings(kCommSpeed4800, 2, 0), B4800, CSTOPB, 0},
      {"1200, one and a half", Settings(kCommSpeed1200, 1, 0), B1200, CSTOPB, 0},
      {"2400 XON/XOFF", Settings(kCommSpeed2400, 0, kDcbOutX | kDcbInX), B2400, 0, IXON | IXOFF},
      {"38400 code", Settings(kCommSpeed38400, 0, 0), B38400, 0, 0},
      {"115200 code", Settings(kCommSpeed115200, 0, 0), B115200, 0, 0},
      {"plain 57600", Settings(57600, 0, 0), B57600, 0, 0},
  };
  const control_abi::Int16 id = Open();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CommDeviceControl dcb = row.dcb;
    dcb.Id = id;
    ASSERT_EQ(SetCommState(&dcb), 0);
    CommDeviceControl back{};
    ASSERT_EQ(GetCommState(id, &back), 0);
    EXPECT_EQ(Describe(back), Describe(dcb));

    termios other{};
    ASSERT_EQ(tcgetattr(line_.Master(), &other), 0);
    EXPECT_EQ(cfgetospeed(&other), row.speed);
    EXPECT_EQ(cfgetispeed(&other), row.speed);
    EXPECT_EQ(other.c_cflag & (CSTOPB | CRTSCTS), row.cflag);
    EXPECT_EQ(other.c_iflag & (IXON | IXOFF), row.iflag);
    EXPECT_EQ(other.c_lflag & (ECHO | ICANON), 0u);
  }

  CommDeviceControl refused = Settings(12345, 0, 0);
  refused.Id = id;
  EXPECT_EQ(SetCommState(&refused), kCommStateBadSpeed);
  termios other{};
  ASSERT_EQ(tcgetattr(line_.Master(), &other), 0);
  EXPECT_EQ(cfgetospeed(&other), B57600) << "a refused block changes nothing";
}

TEST_F(CommPort, WritesReachTheOtherSideWhole) {
  const control_abi::Int16 id = Open(256, 16);
  const std::string command = "@@Cb\r\n";
  EXPECT_EQ(WriteComm(id, command.data(), static_cast<control_abi::Int16>(command.size())), 6);
  EXPECT_EQ(line_.Read(6), Bytes(command.begin(), command.end()));
  // The writer may count the bytes out only after the other side has them.
  ASSERT_TRUE(WaitUntil([&] { return Counts(id).TransmitCount == 0; }));
  errors_ = 0;

  const Bytes sixteen = test::Sequence(16);
  const Bytes seventeen = test::Sequence(17);
  EXPECT_LT(WriteComm(id, seventeen.data(), 17), 0) << "does not fit: nothing is sent";
  EXPECT_TRUE(Counts(id).TransmitCount == 0 && (errors_ & kCommErrTxFull));
  EXPECT_EQ(WriteComm(id, sixteen.data(), 16), 16);
  EXPECT_EQ(WriteComm(id, "", 0), 0);
  EXPECT_EQ(line_.Read(16), sixteen);

  // What is queued when the port closes still goes out.
  EXPECT_EQ(WriteComm(id, "last", 4), 4);
  EXPECT_EQ(CloseComm(id), 0);
  EXPECT_EQ(line_.Read(4), Bytes({'l', 'a', 's', 't'}));
}

TEST_F(CommPort, ModemLinesAndBreakOnAPseudoTerminalAreNoErrors) {
  const control_abi::Int16 id = Open();
  for (const control_abi::Int16 function : {kCommSetDtr, kCommClearDtr, kCommSetRts, kCommClearRts})
    EXPECT_EQ(EscapeCommFunction(id, function), 0) << "function " << function;
  EXPECT_LT(EscapeCommFunction(id, 99), 0);

  ASSERT_EQ(SetCommBreak(id), 0);
  ASSERT_EQ(WriteComm(id, "held", 4), 4);  // held back until the break ends
  ASSERT_EQ(ClearCommBreak(id), 0);
  EXPECT_EQ(line_.Read(4), Bytes({'h', 'e', 'l', 'd'}));
  EXPECT_EQ(GetCommError(id, nullptr), 0);
}

// The user's terminal settings survive the monitor: what was found at open
// is given back at close, except hang-up on close, which stays off so that
// closing a real UART does not drop DTR and RTS.
TEST_F(CommPort, TheLineIsGivenBackAsFoundWithoutHangUp) {
  termios cooked{};
  ASSERT_EQ(tcgetattr(line_.Master(), &cooked), 0);
  cooked.c_lflag |= ECHO | ICANON | ISIG;
  cooked.c_iflag |= ICRNL | IXON;
  cooked.c_oflag |= OPOST;
  cooked.c_cflag |= HUPCL;
  cfsetospeed(&cooked, B1200);
  cfsetispeed(&cooked, B1200);
  ASSERT_EQ(tcsetattr(line_.Master(), TCSANOW, &cooked), 0);

  const control_abi::Int16 id = Open();
  termios open{};
  ASSERT_EQ(tcgetattr(line_.Master(), &open), 0);
  EXPECT_EQ(open.c_lflag & (ECHO | ICANON | ISIG), 0u) << "raw while open";
  EXPECT_EQ(open.c_cflag & HUPCL, 0u) << "no hang-up on close";
  CommDeviceControl dcb = test::LineBlock(kCommSpeed9600, 8, 0, 0, kDcbBinary | kDcbOutX | kDcbInX);
  dcb.Id = id;
  ASSERT_EQ(SetCommState(&dcb), 0);
  ASSERT_EQ(tcgetattr(line_.Master(), &open), 0);
  EXPECT_EQ(open.c_cflag & HUPCL, 0u) << "nor after new settings";

  ASSERT_EQ(CloseComm(id), 0);
  termios back{};
  ASSERT_EQ(tcgetattr(line_.Master(), &back), 0);
  EXPECT_EQ(back.c_lflag, cooked.c_lflag);
  EXPECT_EQ(back.c_iflag, cooked.c_iflag);
  EXPECT_EQ(back.c_oflag, cooked.c_oflag);
  EXPECT_EQ(back.c_cflag, cooked.c_cflag & ~tcflag_t{HUPCL});
  EXPECT_EQ(cfgetospeed(&back), B1200);
}

// Root passes exclusive mode, so only the mode itself shows it is set.
TEST_F(CommPort, AnOpenPortIsExclusiveUntilClosed) {
  const int slave = open(line_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  const control_abi::Int16 id = Open();
  int exclusive = 0;
  ASSERT_EQ(ioctl(slave, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  ASSERT_EQ(CloseComm(id), 0);
  ASSERT_EQ(ioctl(slave, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  close(slave);
}

// A pseudo-terminal cannot drop CTS; a second opening of the slave that
// fills the master's buffer while nobody reads holds the line as well.
// Dropping output flushes that buffer too, so the line is held again before
// each write.
TEST_F(CommPort, OutputHeldPastTheCtsTimeoutIsDroppedToldOnceAndHoldsNoClose) {
  const int filler = open(line_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(filler, 0);
  constexpr std::uint8_t kFill = 0xFE;  // never in a Sequence
  // Full once no room has come back for a while: the system moves what is
  // written on into the other side's line buffer a little later.
  const auto hold = [&] {
    const Bytes fill(1024, kFill);
    pollfd room{filler, POLLOUT, 0};
    do {
      while (write(filler, fill.data(), fill.size()) > 0) {
      }
      ASSERT_EQ(errno, EAGAIN);
    } while (poll(&room, 1, 200) > 0);
  };
  const Bytes output = test::Sequence(4096);  // at 9600 bit/s more than the longest drain
  const auto send = [&](control_abi::Int16 id) {
    ASSERT_EQ(WriteComm(id, output.data(), static_cast<control_abi::Int16>(output.size())), 4096);
  };
  const struct {
    const char* name;
    bool toldBeforeClose;
  } rows[] = {{"held, told, then closed", true}, {"closed while held", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    errors_ = 0;
    const control_abi::Int16 id = Open(256, 8192);
    CommDeviceControl dcb = test::LineBlock(kCommSpeed9600, 8, 0, 0, kDcbBinary | kDcbOutxCtsFlow | kDcbRtsFlow);
    dcb.Id = id;
    dcb.CtsTimeout = 30;
    ASSERT_EQ(SetCommState(&dcb), 0);
    SetCommEventMask(id, kCommEventError);
    ASSERT_EQ(EnableCommNotification(id, &window_, -1, -1), 1);
    // A line that takes output is not held.
    ASSERT_EQ(WriteComm(id, "ok", 2), 2);
    EXPECT_EQ(line_.Read(2), Bytes({'o', 'k'}));

    hold();
    send(id);
    if (row.toldBeforeClose) {
      ASSERT_TRUE(WaitUntil([&] { return Counts(id).TransmitCount == 0 && (errors_ & kCommErrOutputHeld); }));
      EXPECT_TRUE(IsNotice(window_.Wait(), control_abi::kCommNotifyEvent));
      // Held still: what follows goes the same way, untold.
      errors_ = 0;
      hold();
      send(id);
      ASSERT_TRUE(WaitUntil([&] { return Counts(id).TransmitCount == 0; }));
      EXPECT_EQ(errors_, 0);
      hold();
      send(id);
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(CloseComm(id), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s) << "the close gives up on a held line";

    // The other side finds nothing of the dropped output.
    std::uint8_t byte = 0;
    std::size_t others = 0;
    while (read(line_.Master(), &byte, 1) == 1) others += byte != kFill;
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_EQ(others, 0u);
  }
  close(filler);
}

TEST_F(CommPort, FlushingTheTransmitQueueEmptiesIt) {
  const control_abi::Int16 id = Open();
  ASSERT_EQ(SetCommBreak(id), 0);  // holds the bytes in the queue
  ASSERT_EQ(WriteComm(id, "stale", 5), 5);
  EXPECT_EQ(Counts(id).TransmitCount, 5);
  ASSERT_EQ(FlushComm(id, kCommTransmitQueue), 0);
  EXPECT_EQ(Counts(id).TransmitCount, 0);
  ASSERT_EQ(ClearCommBreak(id), 0);
  ASSERT_EQ(WriteComm(id, "new", 3), 3);
  EXPECT_EQ(line_.Read(3), Bytes({'n', 'e', 'w'})) << "nothing of what was flushed goes out";
}

// The event word's address stays valid after the close.
TEST_F(CommPort, TheEventWordOutlivesThePort) {
  const control_abi::Int16 id = Open();
  control_abi::UInt16* word = SetCommEventMask(id, kCommEventRxChar);
  ASSERT_NE(word, nullptr);
  line_.Write("x");
  ASSERT_TRUE(WaitUntil([&] { return GetCommEventMask(id, 0) == 0 && Counts(id).ReceiveCount == 1; }));
  ASSERT_EQ(CloseComm(id), 0);
  EXPECT_EQ(*word, 0) << "read after the close";
  EXPECT_EQ(SetCommEventMask(Open(), kCommEventRxChar), word) << "the same word for the port's next open";
}

TEST_F(CommPort, FlushEmptiesTheReceiveQueue) {
  const control_abi::Int16 id = Open();
  line_.Write("old");
  ASSERT_TRUE(WaitForReceived(id, 3));
  ASSERT_EQ(FlushComm(id, kCommReceiveQueue), 0);
  EXPECT_EQ(Counts(id).ReceiveCount, 0);
  line_.Write("new");
  ASSERT_TRUE(WaitForReceived(id, 3));
  EXPECT_EQ(Read(id, 100), Bytes({'n', 'e', 'w'}));
  EXPECT_EQ(FlushComm(id, kCommTransmitQueue), 0);
  EXPECT_LT(FlushComm(id, 2), 0);
}

}  // namespace
}  // namespace comm

// The driver reading its line a line at a time, on a real pseudo-terminal.
// The master side shares the slave's settings, so the test sees from there
// whether the port reads in lines (ICANON) and which byte besides LF ends
// them (VEOL).

#include <termios.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/comm/comm.h"
#include "tests/support/test_line.h"

namespace comm {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::WaitUntil;

constexpr control_abi::UInt16 kRtsCts = kDcbOutxCtsFlow | kDcbRtsFlow;

class LineReading : public testing::Test {
 protected:
  void SetUp() override { home_.Link(1, line_.SlavePath()); }
  void TearDown() override { CloseComm(0); }

  // Opened as the serial control opens a receiver: a threshold, quiet
  // receive and the received-character event. The wait in lines is the
  // threshold's time at the speed.
  control_abi::Int16 Open(control_abi::UInt16 speed, control_abi::Int16 threshold, control_abi::UInt16 flags = 0,
                          control_abi::UInt16 receive = 8192) {
    const control_abi::Int16 id = OpenComm("COM1", receive, 256);
    EXPECT_EQ(id, 0);
    CommDeviceControl dcb = test::LineBlock(speed, 8, 0, 0, static_cast<control_abi::UInt16>(kDcbBinary | flags));
    dcb.Id = id;
    dcb.XonLim = 100;
    dcb.XoffLim = 100;
    EXPECT_EQ(SetCommState(&dcb), 0);
    SetCommEventMask(id, kCommEventRxChar | kCommEventError);
    EXPECT_EQ(EnableCommNotification(id, &window_, threshold, -1), 1);
    EXPECT_EQ(EnableCommQuietReceive(id, 1), 0);
    return id;
  }
  termios Line() const {
    termios t{};
    tcgetattr(line_.Master(), &t);
    return t;
  }
  bool InLines() const { return (Line().c_lflag & ICANON) != 0; }
  // Reads what the notices announce until `n` bytes came.
  std::string ReadAnnounced(control_abi::Int16 id, std::size_t n) {
    std::string got;
    while (got.size() < n) {
      const std::optional<test::Notice> notice = window_.Wait(10s);
      if (!notice) break;
      char buffer[8192];
      const control_abi::Int16 k = ReadComm(id, buffer, sizeof buffer);
      if (k > 0) got.append(buffer, static_cast<std::size_t>(k));
      errors_ |= static_cast<control_abi::UInt16>(GetCommError(id, nullptr));
      GetCommEventMask(id, kCommEventRxChar | kCommEventError);
    }
    return got;
  }
  // Short lines until the port reads in lines. Returns what it sent of the
  // next line: a line that ends in CR alone is known for one only when the
  // next byte comes.
  std::string EnterLines(control_abi::Int16 id, const std::string& end = "\r\n") {
    std::string lines;
    for (int i = 0; i < 3; ++i) lines += "$GPTXT,01,01,02,LINE " + std::to_string(i) + end;
    line_.Write(lines);
    EXPECT_EQ(ReadAnnounced(id, lines.size()), lines);
    const std::string next = end == "\r" ? "$" : "";
    line_.Write(next);
    EXPECT_TRUE(WaitUntil([&] { return InLines(); })) << "short lines bring the line reading";
    return next;
  }
  std::string ReadAll(control_abi::Int16 id) {
    char buffer[8192];
    const control_abi::Int16 n = ReadComm(id, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  }

  test::ConfigHome home_;
  test::PtyLine line_;
  test::TestWindow window_;
  control_abi::UInt16 errors_ = 0;
};

// Lines however they end and however the writes cut them: whole, in order,
// each announced at its end, read as the kernel ends them.
TEST_F(LineReading, LinesArriveWholeAndInOrder) {
  const struct {
    const char* name;
    std::string end;
    cc_t alsoEnds;  // VEOL while reading in lines
  } rows[] = {
      {"CR LF", "\r\n", _POSIX_VDISABLE},
      {"LF", "\n", _POSIX_VDISABLE},
      {"CR alone", "\r", '\r'},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // 1024 bytes at 1200 bit/s: the port stays in lines for 8.5 s without a line.
    const control_abi::Int16 id = Open(kCommSpeed1200, 1024);
    std::string sent = EnterLines(id, row.end);
    const std::string sentence = "$GPGSV,3,1,11,01,45,120,40,04,30,200,38,07,60,300,42,08,10,045,30*7D";
    for (int i = 0; i < 20; ++i) {
      std::string line = sentence + std::to_string(i) + row.end;
      if (i == 0) line.erase(0, sent.size());
      // Cut anywhere, and between the CR and LF of a CR LF.
      const std::size_t cut = i % 2 == 0 ? 10 + i : line.size() - 1;
      line_.Write(line.substr(0, cut));
      line_.Write(line.substr(cut));
      sent += line;
    }
    // Each read ends at a line end: the port does not hand on pieces.
    std::string got;
    while (got.size() < sent.size()) {
      const std::string more = ReadAnnounced(id, 1);
      ASSERT_FALSE(more.empty()) << "received so far: " << got;
      EXPECT_EQ(more.back(), row.end.back()) << "a read ending amid a line: " << more;
      got += more;
    }
    EXPECT_EQ(got, sent);
    EXPECT_TRUE(InLines()) << "still read in lines";
    EXPECT_EQ(Line().c_cc[VEOL], row.alsoEnds);
    EXPECT_EQ(errors_, 0);
    ASSERT_EQ(CloseComm(id), 0);
  }
}

// Every byte value, those the system uses to mark errors included, passes
// the line reading unchanged.
TEST_F(LineReading, EveryByteValueArrivesUnchanged) {
  const control_abi::Int16 id = Open(kCommSpeed1200, 1024);
  EnterLines(id);
  Bytes data;
  for (int i = 0; i < 768; ++i) data.push_back(static_cast<std::uint8_t>(i));
  data.insert(data.end(), {0xFF, 0x00, 0x41, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x11, 0x13, 0x03, 0x04, 0x1A, 0x7F, '\n'});
  line_.Write(data);
  const std::string got = ReadAnnounced(id, data.size());
  EXPECT_EQ(Bytes(got.begin(), got.end()), data);
  EXPECT_TRUE(InLines()) << "read in lines, not after a fall back to raw";
  EXPECT_EQ(errors_, 0);
}

// The system shows nothing of a line before its end: bytes without one are
// read raw once the wait in lines runs out, and still announced, and a
// threshold reached without a line end still notifies. Lines bring the
// line reading back.
TEST_F(LineReading, BytesWithoutALineEndAreAnnouncedAndTheThresholdStillFires) {
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"a few bytes", "tail"},
      {"past the threshold", std::string(300, 'x')},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const control_abi::Int16 id = Open(kCommSpeed9600, 110);
    EnterLines(id);
    line_.Write(row.bytes);
    ASSERT_TRUE(window_.Wait(5s)) << "announced";
    EXPECT_EQ(ReadAll(id), row.bytes) << "all of them at once";
    EXPECT_FALSE(InLines()) << "raw after bytes without a line end";
    EnterLines(id);
    ASSERT_EQ(CloseComm(id), 0);
    window_.Take();
  }
}

// A line longer than the system's 4095-byte buffer, sent at the line's
// speed: the wait in lines runs out before the buffer fills, and the rest
// is read raw.
TEST_F(LineReading, ALineLongerThanTheSystemsBufferArrivesWhole) {
  // 1024 bytes' time at 9600 bit/s: about 1 s.
  const control_abi::Int16 id = Open(kCommSpeed9600, 1024);
  EnterLines(id);
  std::string longLine;
  for (int i = 0; longLine.size() < 6000; ++i) longLine += "$GPTXT," + std::to_string(i) + ",";
  longLine += "\r\n";
  // Never more than the line's speed brings in the wait: the first part
  // waits unseen until the port gives up on a line end.
  line_.Write(longLine.substr(0, 3000));
  EXPECT_TRUE(WaitUntil([&] { return !InLines(); })) << "the wait in lines runs out";
  line_.Write(longLine.substr(3000));
  EXPECT_EQ(ReadAnnounced(id, longLine.size()), longLine);
  EXPECT_EQ(errors_, 0);
}

// Held back by a full queue, the port stops reading and the sender waits;
// the lines come on whole once the program reads.
TEST_F(LineReading, AHeldLineLosesNothing) {
  const control_abi::Int16 id = Open(kCommSpeed1200, 100, kRtsCts, 256);
  EnterLines(id);
  std::string lines;
  for (int i = 0; lines.size() < 3000; ++i) lines += "$GPTXT,01,01,02,LINE " + std::to_string(i) + "\r\n";
  line_.Write(lines);
  std::string got;
  ASSERT_TRUE(WaitUntil([&] {
    char buffer[64];  // a slow reader
    const control_abi::Int16 n = ReadComm(id, buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
    errors_ |= static_cast<control_abi::UInt16>(GetCommError(id, nullptr));
    return got.size() >= lines.size();
  }));
  EXPECT_EQ(got, lines) << "every byte, in order";
  EXPECT_EQ(errors_ & kCommErrRxOverflow, 0) << "nothing dropped";
}

// New settings while the port reads in lines: taken as asked, and the port
// reads on in lines.
TEST_F(LineReading, NewSettingsKeepTheLineReading) {
  const control_abi::Int16 id = Open(kCommSpeed1200, 1024);
  EnterLines(id);
  CommDeviceControl dcb = test::LineBlock(kCommSpeed2400, 8, 0, 0, kDcbBinary | kDcbOutX | kDcbInX);
  dcb.Id = id;
  ASSERT_EQ(SetCommState(&dcb), 0);
  const termios t = Line();
  EXPECT_EQ(cfgetispeed(&t), B2400);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t{IXON | IXOFF});
  EXPECT_TRUE(t.c_lflag & ICANON);
  line_.Write("$GPTXT,01,01,02,AFTER\r\n");
  EXPECT_EQ(ReadAnnounced(id, 23), "$GPTXT,01,01,02,AFTER\r\n");
}

// A hang-up while the port reads in lines is told once, and what came
// whole before it is kept.
TEST_F(LineReading, AHangUpInLinesIsTold) {
  const control_abi::Int16 id = Open(kCommSpeed1200, 1024);
  EnterLines(id);
  line_.Write("$GPTXT,01,01,02,LAST\r\n");
  ASSERT_TRUE(WaitUntil([&] {
    CommQueueStatus status{};
    errors_ |= static_cast<control_abi::UInt16>(GetCommError(id, &status));
    return status.ReceiveCount == 22;
  }));
  window_.Take();
  line_.CloseMaster();
  ASSERT_TRUE(WaitUntil([&] {
    errors_ |= static_cast<control_abi::UInt16>(GetCommError(id, nullptr));
    return (errors_ & kCommErrDeviceGone) != 0;
  }));
  char buffer[64];
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(ReadComm(id, buffer, sizeof buffer))),
            "$GPTXT,01,01,02,LAST\r\n");
}

}  // namespace
}  // namespace comm

#include "platform/comm/line_settings.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <iterator>

#include <string>

#include "tests/support/test_line.h"

namespace comm {
namespace {

using test::Describe;

CommDeviceControl Block(control_abi::UInt16 baud, control_abi::UInt16 size, control_abi::UInt16 parity,
                        control_abi::UInt16 stop, control_abi::UInt16 flags = kDcbBinary | kDcbParityCheck) {
  return test::LineBlock(baud, size, parity, stop, flags);
}

// Compares field by field, with the speeds read through their accessors, and not as raw memory,
// where padding could differ.
bool SameTermios(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b) &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// The opposite of what DcbToTermios should produce: 7 bits with parity, echo, line editing, CR
// translation and 38400. A bit the conversion forgot to clear would show up in the checks.
termios Cooked() {
  termios t{};
  t.c_iflag = ICRNL | IXON | ISTRIP | IGNPAR;
  t.c_oflag = OPOST | ONLCR;
  t.c_lflag = ECHO | ICANON | ISIG | IEXTEN;
  t.c_cflag = CS7 | PARENB | HUPCL;
  cfsetispeed(&t, B38400);
  cfsetospeed(&t, B38400);
  return t;
}

struct ToTermiosCase {
  const char* name;
  CommDeviceControl dcb;
  speed_t speed;
  tcflag_t cflag;  // of CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS
  tcflag_t iflag;  // of IXON | IXOFF | INPCK
};

void PrintTo(const ToTermiosCase& c, std::ostream* os) { *os << c.name; }

class DcbToTermiosTest : public testing::TestWithParam<ToTermiosCase> {};

TEST_P(DcbToTermiosTest, GivesTheLineAsked) {
  const ToTermiosCase& c = GetParam();
  termios t = Cooked();
  ASSERT_EQ(DcbToTermios(c.dcb, t), 0) << c.name;
  EXPECT_EQ(cfgetispeed(&t), c.speed) << c.name;
  EXPECT_EQ(cfgetospeed(&t), c.speed) << c.name;
  // The mask covers the whole set of framing and handshake bits, so a stray bit fails the case as
  // surely as a missing one.
  EXPECT_EQ(t.c_cflag & (CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS), c.cflag) << c.name;
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | INPCK), c.iflag) << c.name;
  // Raw whatever was there before.
  EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u) << c.name;
  EXPECT_EQ(t.c_oflag & OPOST, 0u) << c.name;
  EXPECT_EQ(t.c_iflag & (ICRNL | ISTRIP | IGNPAR), 0u) << c.name;
  // PARMRK makes the terminal put FF 00 before a byte in error, the form MarkDecoder reads. It
  // works only with IGNPAR off, since IGNPAR would drop such bytes.
  EXPECT_EQ(t.c_iflag & PARMRK, tcflag_t{PARMRK}) << c.name;
  EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t{CREAD | CLOCAL}) << c.name;
  // With VMIN 1 and VTIME 0 a blocking read returns as soon as one byte is there, with no timer
  // involved.
  EXPECT_EQ(t.c_cc[VMIN], 1) << c.name;
  EXPECT_EQ(t.c_cc[VTIME], 0) << c.name;
}

constexpr control_abi::UInt16 kRtsCts = kDcbOutxCtsFlow | kDcbRtsFlow;

INSTANTIATE_TEST_SUITE_P(
    Cases, DcbToTermiosTest,
    testing::Values(
        ToTermiosCase{"9600 8N1 RTS/CTS (the monitor's line)",
                      Block(kCommSpeed9600, 8, 0, 0, kDcbBinary | kDcbParityCheck | kRtsCts), B9600, CS8 | CRTSCTS,
                      INPCK},
        ToTermiosCase{"4800 code", Block(kCommSpeed4800, 8, 0, 0), B4800, CS8, INPCK},
        ToTermiosCase{"2400 code", Block(kCommSpeed2400, 8, 0, 0), B2400, CS8, INPCK},
        ToTermiosCase{"1200 code", Block(kCommSpeed1200, 8, 0, 0), B1200, CS8, INPCK},
        ToTermiosCase{"19200 code", Block(kCommSpeed19200, 8, 0, 0), B19200, CS8, INPCK},
        ToTermiosCase{"38400 code", Block(kCommSpeed38400, 8, 0, 0), B38400, CS8, INPCK},
        ToTermiosCase{"57600 code", Block(kCommSpeed57600, 8, 0, 0), B57600, CS8, INPCK},
        ToTermiosCase{"115200 code", Block(kCommSpeed115200, 8, 0, 0), B115200, CS8, INPCK},
        ToTermiosCase{"plain bit/s", Block(19200, 8, 0, 0), B19200, CS8, INPCK},
        ToTermiosCase{"parity 1 is odd", Block(9600, 7, 1, 0), B9600, CS7 | PARENB | PARODD, INPCK},
        ToTermiosCase{"parity 2 is even", Block(9600, 7, 2, 0), B9600, CS7 | PARENB, INPCK},
        ToTermiosCase{"mark", Block(9600, 7, 3, 0), B9600, CS7 | PARENB | CMSPAR | PARODD, INPCK},
        ToTermiosCase{"space", Block(9600, 7, 4, 0), B9600, CS7 | PARENB | CMSPAR, INPCK},
        ToTermiosCase{"five bits, one and a half stop bits", Block(110, 5, 0, 1), B110, CS5 | CSTOPB, INPCK},
        ToTermiosCase{"six bits, two stop bits", Block(57600, 6, 0, 2), B57600, CS6 | CSTOPB, INPCK},
        ToTermiosCase{"only one RTS/CTS bit still asks for it", Block(9600, 8, 0, 0, kDcbOutxCtsFlow), B9600,
                      CS8 | CRTSCTS, 0},
        ToTermiosCase{"XON/XOFF both ways", Block(9600, 8, 0, 0, kDcbOutX | kDcbInX), B9600, CS8, IXON | IXOFF},
        ToTermiosCase{"DTR/DSR handshake has no termios form", Block(9600, 8, 0, 0, kDcbOutxDsrFlow | kDcbDtrFlow),
                      B9600, CS8, 0}),
    [](const auto& param) { return "case" + std::to_string(param.index); });

TEST(DcbToTermios, RefusesWhatTheSystemCannotDoAndLeavesTheLine) {
  // With output XON/XOFF on, equal start and stop characters could not be told apart, so the block
  // is refused.
  CommDeviceControl sameChars = Block(9600, 8, 0, 0, kDcbOutX);
  sameChars.XoffChar = sameChars.XonChar;
  const struct {
    CommDeviceControl dcb;
    control_abi::Int16 error;
  } rows[] = {
      {Block(0, 8, 0, 0), kCommStateBadSpeed},
      {Block(12345, 8, 0, 0), kCommStateBadSpeed},
      {Block(0xFF12, 8, 0, 0), kCommStateBadSpeed},  // below the codes: 65298 bit/s
      {Block(0xFF1B, 8, 0, 0), kCommStateBadSpeed},  // past them: 65307 bit/s
      {Block(9600, 4, 0, 0), kCommStateBadByteSize},
      {Block(9600, 9, 0, 0), kCommStateBadByteSize},
      {Block(9600, 8, 5, 0), kCommStateBadParity},
      {Block(9600, 8, 0, 3), kCommStateBadStopBits},
      {sameChars, kCommStateBadXonXoff},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    termios t = Cooked();
    // The copy proves that a refusal comes without a partial change, even where an earlier field
    // of the block was valid.
    const termios before = t;
    EXPECT_EQ(DcbToTermios(rows[i].dcb, t), rows[i].error) << "row " << i;
    EXPECT_TRUE(SameTermios(t, before)) << "row " << i;
  }
}

TEST(DcbFromTermios, ReadsTheLineAndKeepsWhatTheLineDoesNotHold) {
  // Fields termios has no place for, such as the timeouts, limits and TxDelay, get distinct
  // values, so one lost or swapped on the way back shows in Describe.
  CommDeviceControl stored = Block(kCommSpeed9600, 8, 0, 0, kDcbBinary | kDcbParityCheck | kRtsCts | kDcbDtrFlow);
  stored.Id = 2;
  stored.RlsTimeout = 5;
  stored.CtsTimeout = 30;
  stored.DsrTimeout = 31;
  stored.XonLim = 100;
  stored.XoffLim = 101;
  stored.PeChar = '?';
  stored.EofChar = 0x1A;
  stored.EvtChar = '\n';
  stored.TxDelay = 7;

  termios t = Cooked();
  ASSERT_EQ(DcbToTermios(stored, t), 0);
  const CommDeviceControl back = DcbFromTermios(t, stored);
  EXPECT_EQ(Describe(back), Describe(stored)) << "the block set is the block read";

  // What the line says wins over the stored block.
  termios other = t;
  // Only the output speed changes and the input speed stays at 9600, so the 4800 expected below
  // shows which of the two is read.
  cfsetospeed(&other, B4800);
  other.c_cflag = (other.c_cflag & ~(CSIZE | CRTSCTS)) | CS7 | PARENB | PARODD | CSTOPB;
  other.c_iflag = (other.c_iflag & ~INPCK) | IXON;
  other.c_cc[VSTART] = 'Q';
  const CommDeviceControl read = DcbFromTermios(other, stored);
  EXPECT_EQ(read.BaudRate, kCommSpeed4800);
  EXPECT_EQ(read.ByteSize, 7);
  EXPECT_EQ(read.Parity, 1);
  EXPECT_EQ(read.StopBits, 2);
  // Clearing INPCK removes kDcbParityCheck, clearing CRTSCTS removes both RTS/CTS bits, and IXON
  // brings kDcbOutX. kDcbDtrFlow survives from the stored block because termios cannot contradict
  // it.
  EXPECT_EQ(read.Flags, kDcbBinary | kDcbDtrFlow | kDcbOutX);
  EXPECT_EQ(read.XonChar, 'Q');
  EXPECT_EQ(read.TxDelay, 7);

  // A plain 9600 stays plain; 1.5 stop bits stay 1.5; 115200 reads as its
  // code; a speed beyond 16 bits without a code reads 0.
  CommDeviceControl plain = Block(9600, 8, 0, 1);
  ASSERT_EQ(DcbToTermios(plain, t), 0);
  EXPECT_EQ(DcbFromTermios(t, plain).BaudRate, 9600);
  // CSTOPB alone does not tell 1.5 from 2 stop bits. The stored 1 is kept here, while the stored 0
  // above contradicts the line and reads as 2.
  EXPECT_EQ(DcbFromTermios(t, plain).StopBits, 1);
  cfsetospeed(&t, B115200);
  EXPECT_EQ(DcbFromTermios(t, plain).BaudRate, kCommSpeed115200);
  cfsetospeed(&t, B38400);
  // 38400 would fit in 16 bits, yet the code is returned: the plain form comes back only when the
  // stored block already names the line's speed in that way.
  EXPECT_EQ(DcbFromTermios(t, plain).BaudRate, kCommSpeed38400);
  cfsetospeed(&t, B230400);
  EXPECT_EQ(DcbFromTermios(t, plain).BaudRate, 0);
}

// The last argument says whether the device is a pseudo-terminal. If true, lost framing is
// accepted, here 7 bits with even parity turned into 8 bits without, but a changed speed never is.
TEST(LineKept, APseudoTerminalMayDropFramingButNotSpeed) {
  termios asked = Cooked();
  ASSERT_EQ(DcbToTermios(Block(kCommSpeed4800, 7, 2, 0, kRtsCts), asked), 0);
  termios framingLost = asked;
  framingLost.c_cflag = (framingLost.c_cflag & ~(CSIZE | PARENB)) | CS8;
  termios speedLost = asked;
  cfsetospeed(&speedLost, B9600);
  termios flowLost = asked;
  flowLost.c_cflag &= ~CRTSCTS;

  // The looser check forgives a dropped CRTSCTS and nothing else, whereas LineKept refuses the
  // same line at the end of this test.
  EXPECT_TRUE(LineKeptButHandshake(asked, flowLost, false)) << "the handshake alone may be lost";
  EXPECT_FALSE(LineKeptButHandshake(asked, speedLost, false));
  EXPECT_FALSE(LineKeptButHandshake(asked, framingLost, false));
  EXPECT_TRUE(LineKept(asked, asked, false));
  EXPECT_FALSE(LineKept(asked, framingLost, false));
  EXPECT_TRUE(LineKept(asked, framingLost, true));
  EXPECT_FALSE(LineKept(asked, speedLost, true));
  EXPECT_FALSE(LineKept(asked, flowLost, false));
}

// Reading in lines changes how reads end and nothing of the line itself;
// raw again, the line is as it was.
TEST(SetReadUntil, SwitchesHowReadsEndAndKeepsTheLine) {
  termios raw = Cooked();
  ASSERT_EQ(DcbToTermios(Block(kCommSpeed4800, 7, 2, 2, kDcbBinary | kDcbParityCheck | kDcbOutX | kDcbInX), raw), 0);
  const struct {
    ReadUntil until;
    const char* name;
    cc_t alsoEnds;
  } rows[] = {
      {ReadUntil::LineFeed, "until LF", _POSIX_VDISABLE},
      {ReadUntil::LineFeedOrReturn, "until LF or CR", '\r'},
  };
  for (const auto& row : rows) {
    termios t = raw;
    SetReadUntil(t, row.until);
    EXPECT_TRUE(t.c_lflag & ICANON) << row.name;
    EXPECT_EQ(t.c_cc[VEOL], row.alsoEnds) << row.name;
    for (const int special : {VEOF, VEOL2, VERASE, VWERASE, VKILL, VREPRINT, VLNEXT, VINTR, VQUIT, VSUSP})
      EXPECT_EQ(t.c_cc[special], _POSIX_VDISABLE) << row.name << ": control character " << special;
    EXPECT_EQ(t.c_lflag & (ECHO | ISIG | IEXTEN), 0u) << row.name;
    EXPECT_EQ(t.c_iflag, raw.c_iflag) << row.name << ": marks, parity check and XON/XOFF kept";
    EXPECT_EQ(t.c_cflag, raw.c_cflag) << row.name;
    EXPECT_EQ(cfgetispeed(&t), B4800) << row.name;
    EXPECT_EQ(t.c_cc[VSTART], raw.c_cc[VSTART]) << row.name;
    EXPECT_EQ(t.c_cc[VSTOP], raw.c_cc[VSTOP]) << row.name;

    SetReadUntil(t, ReadUntil::Any);
    EXPECT_EQ(t.c_lflag, raw.c_lflag) << row.name << ", raw again";
    EXPECT_EQ(t.c_iflag, raw.c_iflag) << row.name << ", raw again";
    EXPECT_EQ(t.c_cc[VMIN], 1) << row.name << ", raw again";
    EXPECT_EQ(t.c_cc[VTIME], 0) << row.name << ", raw again";
  }
}

}  // namespace
}  // namespace comm

/*
 * Translates serial line settings between a CommDeviceControl block and a termios, in both
 * directions, and tells whether a device took what was asked of it. DcbToTermios starts from the
 * raw line that MakeRaw sets up; DcbFromTermios goes back, with the last block set as a guide to
 * wording that termios cannot hold. Both look speeds up in the same tables. SetReadUntil switches
 * a line already made raw between byte and line reading. The functions work only on the structures
 * passed in; applying them to a device is the caller's part.
 */
#include "platform/comm/line_settings.h"

#include <unistd.h>

#include <array>
#include <utility>

namespace comm {
namespace {

struct SpeedEntry {
  unsigned bitsPerSecond;
  speed_t speed;
};
constexpr std::array<SpeedEntry, 17> kSpeeds{{
    {50, B50},
    {75, B75},
    {110, B110},
    {134, B134},
    {150, B150},
    {200, B200},
    {300, B300},
    {600, B600},
    {1200, B1200},
    {1800, B1800},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},  // reached only through its code: the field holds no 115200
}};

constexpr std::array<std::pair<control_abi::UInt16, unsigned>, 8> kSpeedCodes{{
    {kCommSpeed1200, 1200},
    {kCommSpeed2400, 2400},
    {kCommSpeed4800, 4800},
    {kCommSpeed9600, 9600},
    {kCommSpeed19200, 19200},
    {kCommSpeed38400, 38400},
    {kCommSpeed57600, 57600},
    {kCommSpeed115200, 115200},
}};

// The c_cflag bits that the block decides: DcbToTermios clears them as a group, and both LineKept
// checks compare within them.
constexpr tcflag_t kFraming = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;

// A speed with a code is given as its code, another as plain bit/s: 19200 becomes kCommSpeed19200,
// 300 stays 300, and 230400 becomes 0.
control_abi::UInt16 DcbBaudFor(unsigned bitsPerSecond) {
  for (const auto& [code, bps] : kSpeedCodes)
    if (bps == bitsPerSecond) return code;
  // 0 stands for a speed the block cannot hold (above 65535 bit/s).
  return bitsPerSecond <= 0xFFFF ? static_cast<control_abi::UInt16>(bitsPerSecond) : 0;
}

}  // namespace

void MakeRaw(termios& t) {
  t.c_iflag &=
      ~(IGNBRK | BRKINT | IGNPAR | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON | IXOFF | IXANY | IMAXBEL | INPCK);
  // Errors and breaks now arrive as marks and a received FF arrives doubled, so the bytes need
  // MarkDecoder. IGNBRK, BRKINT, IGNPAR and ISTRIP have to be off for this, or events are dropped
  // and FF is not doubled.
  t.c_iflag |= PARMRK;
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOKE | ICANON | ISIG | IEXTEN | TOSTOP);
  t.c_cflag |= CREAD | CLOCAL;
  t.c_cflag &= ~HUPCL;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

void SetReadUntil(termios& t, ReadUntil until) {
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  if (until == ReadUntil::Any) {
    t.c_lflag &= ~ICANON;
    return;
  }
  t.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOKE | ISIG | IEXTEN | XCASE);
  t.c_iflag &= ~(INLCR | IGNCR | ICRNL | IUCLC);
  // Canonical mode would act on these instead of delivering them: a received 04, the usual VEOF,
  // would end the read and vanish.
  for (const int special :
       {VEOF, VEOL, VEOL2, VERASE, VWERASE, VKILL, VREPRINT, VLNEXT, VINTR, VQUIT, VSUSP, VDISCARD, VSWTC})
    t.c_cc[special] = _POSIX_VDISABLE;
  // Has to follow the loop, which has just disabled VEOL. LF ends a canonical line without being
  // named here.
  if (until == ReadUntil::LineFeedOrReturn) t.c_cc[VEOL] = '\r';
  t.c_lflag |= ICANON;
}

// A value that matches no code is taken as bit/s. A speed missing from kSpeeds, such as 14400
// bit/s, gives nullopt.
std::optional<speed_t> SpeedFromDcb(control_abi::UInt16 baudRate) {
  unsigned bps = baudRate;
  for (const auto& [code, codeBps] : kSpeedCodes)
    if (code == baudRate) bps = codeBps;
  for (const auto& e : kSpeeds)
    if (e.bitsPerSecond == bps) return e.speed;
  return std::nullopt;
}

unsigned BitsPerSecond(speed_t speed) {
  for (const auto& e : kSpeeds)
    if (e.speed == speed) return e.bitsPerSecond;
  // Above what the block can ask for, but a device may be left there.
  return speed == B230400 ? 230400 : 0;
}

// Every setting is checked before `t` is touched, so after an error `t` is still as the caller
// passed it.
control_abi::Int16 DcbToTermios(const CommDeviceControl& dcb, termios& t) {
  const std::optional<speed_t> speed = SpeedFromDcb(dcb.BaudRate);
  if (!speed) return kCommStateBadSpeed;

  tcflag_t size = 0;
  switch (dcb.ByteSize) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return kCommStateBadByteSize;
  }
  tcflag_t parity = 0;
  switch (dcb.Parity) {
    case 0: break;
    case 1: parity = PARENB | PARODD; break;
    case 2: parity = PARENB; break;
    case 3: parity = PARENB | CMSPAR | PARODD; break;  // mark: the parity bit always 1
    case 4: parity = PARENB | CMSPAR; break;           // space: always 0
    default: return kCommStateBadParity;
  }
  tcflag_t stop = 0;
  switch (dcb.StopBits) {
    case 0: break;
    case 1:  // one and a half: the system knows only two
    case 2: stop = CSTOPB; break;
    default: return kCommStateBadStopBits;
  }
  const bool outX = dcb.Flags & kDcbOutX;
  const bool inX = dcb.Flags & kDcbInX;
  if ((outX || inX) && dcb.XonChar == dcb.XoffChar) return kCommStateBadXonXoff;
  // The system has one switch for both directions of RTS/CTS.
  const bool rtsCts = dcb.Flags & (kDcbOutxCtsFlow | kDcbRtsFlow);

  // Comes before the handshake and parity bits, because it clears IXON, IXOFF and INPCK, which are
  // then set again where the block asks for them.
  MakeRaw(t);
  // CSIZE is a field of several bits, so the old size must go first: CS7 ORed over CS8 would still
  // read as CS8.
  t.c_cflag = (t.c_cflag & ~kFraming) | size | parity | stop | (rtsCts ? CRTSCTS : 0);
  if (outX) t.c_iflag |= IXON;
  if (inX) t.c_iflag |= IXOFF;
  if (dcb.Flags & kDcbParityCheck) t.c_iflag |= INPCK;
  t.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
  t.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
  cfsetispeed(&t, *speed);
  cfsetospeed(&t, *speed);
  return 0;
}

CommDeviceControl DcbFromTermios(const termios& t, const CommDeviceControl& stored) {
  CommDeviceControl dcb = stored;

  const speed_t speed = cfgetospeed(&t);
  // A stored value that has no termios speed never compares equal, so it is replaced too.
  if (SpeedFromDcb(stored.BaudRate) != speed) dcb.BaudRate = DcbBaudFor(BitsPerSecond(speed));

  switch (t.c_cflag & CSIZE) {
    case CS5: dcb.ByteSize = 5; break;
    case CS6: dcb.ByteSize = 6; break;
    case CS7: dcb.ByteSize = 7; break;
    default: dcb.ByteSize = 8; break;
  }
  if (!(t.c_cflag & PARENB))
    dcb.Parity = 0;
  else if (t.c_cflag & CMSPAR)
    dcb.Parity = (t.c_cflag & PARODD) ? 3 : 4;
  else
    dcb.Parity = (t.c_cflag & PARODD) ? 1 : 2;
  // DcbToTermios sets CSTOPB for a stored 1 as well as 2, so a 1 is left alone here, while a
  // stored 0 becomes 2.
  if (!(t.c_cflag & CSTOPB))
    dcb.StopBits = 0;
  else if (stored.StopBits != 1)
    dcb.StopBits = 2;

  constexpr control_abi::UInt16 kRtsCts = kDcbOutxCtsFlow | kDcbRtsFlow;
  control_abi::UInt16 flags = stored.Flags & ~(kRtsCts | kDcbOutX | kDcbInX | kDcbParityCheck);
  // One termios bit stands for two block bits: a stored kDcbRtsFlow alone comes back alone, and
  // with neither stored both are set.
  if (t.c_cflag & CRTSCTS) flags |= (stored.Flags & kRtsCts) ? (stored.Flags & kRtsCts) : kRtsCts;
  if (t.c_iflag & IXON) flags |= kDcbOutX;
  if (t.c_iflag & IXOFF) flags |= kDcbInX;
  if (t.c_iflag & INPCK) flags |= kDcbParityCheck;
  dcb.Flags = static_cast<control_abi::UInt16>(flags | kDcbBinary);  // the line is always raw

  dcb.XonChar = static_cast<char>(t.c_cc[VSTART]);
  dcb.XoffChar = static_cast<char>(t.c_cc[VSTOP]);
  return dcb;
}

// The settings are compared because tcsetattr reports success when only part of a request was
// carried out. On a pseudo-terminal the speeds and stop bits still count.
bool LineKeptButHandshake(const termios& asked, const termios& got, bool pseudoTerminal) {
  const tcflag_t compared = (pseudoTerminal ? kFraming & ~(CSIZE | PARENB) : kFraming) & ~tcflag_t{CRTSCTS};
  return cfgetispeed(&asked) == cfgetispeed(&got) && cfgetospeed(&asked) == cfgetospeed(&got) &&
         (asked.c_cflag & compared) == (got.c_cflag & compared);
}

// Adds CRTSCTS, IXON and IXOFF to the comparison: a device that dropped only those fails here but
// passes LineKeptButHandshake.
bool LineKept(const termios& asked, const termios& got, bool pseudoTerminal) {
  const tcflag_t compared = pseudoTerminal ? kFraming & ~(CSIZE | PARENB) : kFraming;
  return cfgetispeed(&asked) == cfgetispeed(&got) && cfgetospeed(&asked) == cfgetospeed(&got) &&
         (asked.c_cflag & compared) == (got.c_cflag & compared) &&
         (asked.c_iflag & (IXON | IXOFF)) == (got.c_iflag & (IXON | IXOFF));
}

}  // namespace comm

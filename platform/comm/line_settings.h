#pragma once
// The device control block and termios, each in terms of the other.

#include <termios.h>

#include <optional>

#include "platform/comm/comm.h"
#include "platform/comm/line_mode.h"

namespace comm {

// A raw, 8-bit clean line that keeps its speed and framing: no echo,
// signals, translation or software flow control, reads return each byte as
// it comes (VMIN 1, VTIME 0, so that a read of 0 means a hang-up), receiver
// on, modem status lines ignored, no hang-up on close, errors and breaks
// marked in the stream.
void MakeRaw(termios& t);

// A line made raw, read as `until` says: Any as MakeRaw leaves it, the others
// a line at a time (canonical), with every editing, signal and end-of-file
// character off so that each byte but the line ends passes as data, error
// marks included. Touches only the local modes, the input translations and
// the control characters: speed, framing and handshake stay.
void SetReadUntil(termios& t, ReadUntil until);

// The termios speed for a DCB BaudRate (a CommSpeedCode or bit/s).
std::optional<speed_t> SpeedFromDcb(control_abi::UInt16 baudRate);
// Bit/s of a termios speed; 0 for B0 or an unknown value.
unsigned BitsPerSecond(speed_t speed);

// Writes the DCB's line settings into `t` (made raw; other fields kept).
// Returns 0, or a CommStateError when a setting has no termios form.
control_abi::Int16 DcbToTermios(const CommDeviceControl& dcb, termios& t);

// The DCB for `t`: speed, byte size, parity, stop bits, RTS/CTS and XON/XOFF
// handshake, parity checking and the XON/XOFF characters come from `t`, the
// rest from `stored` (the last block set). Where `stored` says the same in
// other words (a plain 9600 for the code, 1.5 for 2 stop bits, one of the two
// RTS/CTS bits) its words are kept.
CommDeviceControl DcbFromTermios(const termios& t, const CommDeviceControl& stored);

// Whether the device kept what was asked of it. A pseudo-terminal carries no
// framing: it always reports 8 bits without parity, which is not a refusal.
bool LineKept(const termios& asked, const termios& got, bool pseudoTerminal);
// The same for all but the handshake (RTS/CTS, XON/XOFF), which a device may
// drop without the line being of no use.
bool LineKeptButHandshake(const termios& asked, const termios& got, bool pseudoTerminal);

}  // namespace comm

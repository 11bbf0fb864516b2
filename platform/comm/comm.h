#pragma once
// The comm driver: a serial port API of 16-bit-era shape over POSIX termios.
// Ports are named "COM1".."COM9"; COMn resolves through the symbolic link
// $XDG_CONFIG_HOME/rovantis/devices/comn (default ~/.config), else
// /dev/ttyS{n-1}. Works for real serial devices and pseudo-terminals.
//
// A link whose target starts with "gpsd:" names a gpsd server instead
// ("gpsd://host:port/device", each part optional; gpsd: alone is
// localhost:2947): the port delivers the server's NMEA stream as a line
// would, keeps line settings without effect and refuses writes
// (kCommErrNoTransmit). A server that does not answer is kCommErrNoDevice;
// one that does not have the link's device is kCommErrGpsdNoDevice (without
// a device in the link the port takes the first one the server reports, and
// keeps to it). One that goes away, or reports the device gone, is a
// vanished device; the port then tries the server again every few seconds
// and tells kCommErrLinkBack once the device streams again. A full receive
// queue stops the port reading the socket, so the server is held back. Before a device is opened, a gpsd
// on localhost:2947 is asked (200 ms at most) whether it holds it: then the
// open is refused with kCommErrBusy.
//
// The device id of COMn is n-1. Every call with an id that is not open (-1
// included) is refused; such an id reads back an error word of 0 and empty
// queue counts.
//
// Each open port has its own thread that moves bytes between the device and
// the two queues, so bytes keep arriving while the program is busy. The API is
// meant for the program's GUI thread; it never blocks on the line, except that
// CloseComm waits a bounded time for the transmit queue to go out.

#include "platform/abi/abi_types.h"

extern "C" {

// Negative results of OpenComm, one per cause (README "Troubleshooting").
enum CommOpenError : control_abi::Int16 {
  kCommErrNoDevice = -1,           // no such device, or the name is no COM port
  kCommErrAlreadyOpen = -2,        // open in this program or locked by another one
  kCommErrPermission = -3,         // the device may not be opened by this user
  kCommErrBusy = -4,               // the device refuses to be opened (EBUSY)
  kCommErrNotSerial = -5,          // the device is no serial line (no termios), or one never to take:
                                   // this program's own terminal, the pseudo-terminal multiplexer
  kCommErrQueueSize = -6,          // a queue size of 0 (any other 16-bit size is taken)
  kCommErrTooManyPorts = -7,       // no file can be opened: too many open in this program or system
  kCommErrSystem = -8,             // any other failure of the system
  kCommErrUnsafeLink = -9,         // the port's link, or a folder above it, can be changed by another user
  kCommErrConfigUnreadable = -10,  // the folder of the port links may not be read by this user
  kCommErrGpsdNoDevice = -11,      // the gpsd server of the link does not have its device (or, without one, any)
};

// Result of the other calls when they are refused: the id is not open, the
// device is gone, an argument is out of range, or the data do not fit.
inline constexpr control_abi::Int16 kCommRefused = -1;

// Negative results of SetCommState.
enum CommStateError : control_abi::Int16 {
  kCommStateNotOpen = kCommRefused,
  kCommStateBadSpeed = -2,     // not a speed the system offers (or 0)
  kCommStateBadByteSize = -3,  // not 5..8
  kCommStateBadParity = -4,    // not 0..4
  kCommStateBadStopBits = -5,  // not 0..2
  kCommStateBadXonXoff = -6,   // XON/XOFF asked with one character for both
  kCommStateRefused = -7,      // the device did not take the settings
};

// Bits of the line error word returned by GetCommError.
// Parity, framing and break come from the device's error counters where it
// keeps them, else from the bytes the system marks as received in error
// (then a marked byte counts as a parity error on a line with parity and as a
// framing error on one without; a marked NUL counts as a break).
enum CommErrorBits : control_abi::UInt16 {
  // The receive queue was full and the newest bytes were dropped. Told once
  // a read reaches the place of the loss: no read returns bytes from both
  // sides of it, so the bytes read last are the ones just before it.
  kCommErrRxOverflow = 0x0001,
  kCommErrOverrun = 0x0002,  // the device lost bytes before the driver read them
  kCommErrParity = 0x0004,
  kCommErrFrame = 0x0008,
  kCommErrBreak = 0x0010,
  kCommErrOutputHeld = 0x0020,     // with RTS/CTS the device took no output for CtsTimeout ms: what waited was dropped
  kCommErrTxFull = 0x0100,         // a write did not fit into the transmit queue
  kCommErrNoTransmit = 0x0200,     // the port cannot send: it reads a gpsd server
  kCommErrHandshakeLost = 0x0400,  // the device did not take the handshake asked; the line runs without it
  kCommErrLinkBack = 0x0800,       // a gpsd server that went away (kCommErrDeviceGone) streams again
  kCommErrDeviceGone = 0x4000,     // the device vanished; the line is dead until closed
};

// Event mask bits (SetCommEventMask / GetCommEventMask). kCommEventError
// stands for every bit of the error word but kCommErrTxFull and
// kCommErrNoTransmit, which the refused write itself reports.
enum CommEventBits : control_abi::UInt16 {
  kCommEventRxChar = 0x0001,
  kCommEventError = 0x0080,
};

// Speeds in the device control block: the line speeds the serial control
// offers carry these index codes (115200 does not fit the field as bit/s);
// any other value is taken as bit/s.
enum CommSpeedCode : control_abi::UInt16 {
  kCommSpeed1200 = 0xFF13,
  kCommSpeed2400 = 0xFF14,
  kCommSpeed4800 = 0xFF15,
  kCommSpeed9600 = 0xFF16,
  kCommSpeed19200 = 0xFF17,
  kCommSpeed38400 = 0xFF18,
  kCommSpeed57600 = 0xFF19,
  kCommSpeed115200 = 0xFF1A,
};

// Flag bits of CommDeviceControl::Flags.
enum CommDcbFlags : control_abi::UInt16 {
  kDcbBinary = 0x0001,
  kDcbRtsDisable = 0x0002,
  kDcbParityCheck = 0x0004,
  kDcbOutxCtsFlow = 0x0008,
  kDcbOutxDsrFlow = 0x0010,
  kDcbDtrDisable = 0x0080,
  kDcbOutX = 0x0100,
  kDcbInX = 0x0200,
  kDcbDtrFlow = 0x2000,
  kDcbRtsFlow = 0x4000,
};

// The device control block: the line settings of one port.
struct CommDeviceControl {
  control_abi::Int16 Id;           // device id the block belongs to
  control_abi::UInt16 BaudRate;    // CommSpeedCode or bit/s
  control_abi::UInt16 ByteSize;    // 5..8
  control_abi::UInt16 Parity;      // 0 none, 1 odd, 2 even, 3 mark, 4 space
  control_abi::UInt16 StopBits;    // 0 one, 1 one and a half, 2 two
  control_abi::UInt16 RlsTimeout;  // ms
  control_abi::UInt16 CtsTimeout;  // ms
  control_abi::UInt16 DsrTimeout;  // ms
  control_abi::UInt16 Flags;       // CommDcbFlags
  char XonChar;
  char XoffChar;
  control_abi::UInt16 XonLim;
  control_abi::UInt16 XoffLim;
  char PeChar;
  char EofChar;
  char EvtChar;
  control_abi::UInt16 TxDelay;
};

// Queue counts filled by GetCommError.
struct CommQueueStatus {
  control_abi::UInt16 ReceiveCount;
  control_abi::UInt16 TransmitCount;
};

// Escape functions. A device without modem lines (a pseudo-terminal) takes
// them as done.
inline constexpr control_abi::Int16 kCommSetRts = 3;
inline constexpr control_abi::Int16 kCommClearRts = 4;
inline constexpr control_abi::Int16 kCommSetDtr = 5;
inline constexpr control_abi::Int16 kCommClearDtr = 6;
// FlushComm queues.
inline constexpr control_abi::Int16 kCommTransmitQueue = 0;
inline constexpr control_abi::Int16 kCommReceiveQueue = 1;

// Opens "COM1".."COM9" (the prefix in any case) with queues of the given
// sizes (1..65535 bytes each). The line is put into raw mode with its present
// speed and framing, without hang-up on close (so closing keeps DTR and RTS
// as they are), and input waiting in the device is thrown away. Returns the
// device id, or a CommOpenError.
control_abi::Int16 OpenComm(const char* portName, control_abi::UInt16 receiveQueueSize,
                            control_abi::UInt16 transmitQueueSize);
// Stops notifications, lets the transmit queue go out (at most about two
// seconds, then the rest is dropped; on an RTS/CTS line that is held, no
// longer than its CtsTimeout, and not at all once kCommErrOutputHeld was
// set and the line has not moved since), stops the port's thread, gives the line
// back the settings it had at open (hang-up on close stays off) and releases
// the device. Returns 0.
control_abi::Int16 CloseComm(control_abi::Int16 id);
// Fills `dcb` from the device's present settings; the fields the device does
// not hold (timeouts, limits, special characters, DTR/DSR handshake bits) come
// back as the last SetCommState gave them. Returns 0.
control_abi::Int16 GetCommState(control_abi::Int16 id, CommDeviceControl* dcb);
// Applies the settings to the port dcb->Id. Returns 0, or a CommStateError
// (nothing changes then). A device that takes all but the handshake keeps
// what it took, and kCommErrHandshakeLost is set. With RTS/CTS or XOFF on
// input the port stops reading the device while its receive queue has no
// more than XoffLim bytes of room (the system then drops RTS or sends XOFF)
// and reads again at XonLim bytes or fewer, so the queue does not overflow.
// With RTS/CTS and a CtsTimeout other than 0, output the device does not take
// for CtsTimeout ms is dropped (the transmit queue and the system's buffer)
// and kCommErrOutputHeld is set, once until the line takes output again. DTR/DSR handshake is not offered by the
// system: its bits are kept but have no effect. A pseudo-terminal always carries 8 bits without parity; it takes the
// other settings.
control_abi::Int16 SetCommState(const CommDeviceControl* dcb);
// Sets the event mask, clears the event bits outside it, and returns a
// reference to the port's event word (nullptr for an id not open). The
// port's thread updates the word; GetCommEventMask reads it consistently.
// The word lives as long as the program: after CloseComm it reads 0.
control_abi::UInt16* SetCommEventMask(control_abi::Int16 id, control_abi::UInt16 mask);
// Returns the event bits of `mask` that occurred and clears them.
control_abi::UInt16 GetCommEventMask(control_abi::Int16 id, control_abi::Int16 mask);
// Posts kMsgCommNotify (wParam: the device id; low word of lParam:
// kCommNotify* flags, several at once when they fall together) to `window`:
// - kCommNotifyReceive when the receive queue reaches `receiveThreshold`
//   bytes (negative: never; 0 counts as 1; above the queue size counts as the
//   queue size), and for a quiet line (EnableCommQuietReceive). It is posted once per crossing; a ReadComm that takes
//   bytes re-arms it, and posts again at once when the bytes left still reach the threshold, so a program that reads
//   part of the queue hears of the rest. Enabling posts at once when the queue already holds enough (or, with quiet
//   receive on, any bytes).
// - kCommNotifyEvent when a bit of the event mask turns on in the event
//   word (GetCommEventMask clears the bits, so the next event posts again),
//   and once when the device vanishes.
// - kCommNotifyTransmit when the transmit queue falls below
//   `transmitThreshold` bytes after it held at least that many (negative:
//   never).
// Window nullptr stops the notifications; once this call returns no post
// reaches the previous window. `post` must not call back into the driver.
// Returns 1 on success, 0 on refusal.
control_abi::Int16 EnableCommNotification(control_abi::Int16 id, control_abi::WindowHandle window,
                                          control_abi::Int16 receiveThreshold, control_abi::Int16 transmitThreshold);
// Receive as a UART's receive timeout does it, off when a port opens: once
// on, bytes that stay below the receive threshold are announced with
// kCommNotifyReceive when the line has been quiet for four character times
// (at least 2 ms) after the last of them, and so are bytes that a ReadComm
// leaves below it. The threshold keeps its meaning; nothing is posted for
// bytes already announced, and an idle or unread queue costs no wake-ups.
// Returns 0, or kCommRefused for an id not open.
control_abi::Int16 EnableCommQuietReceive(control_abi::Int16 id, control_abi::Int16 on);
// Returns 0, or kCommRefused for an unknown function.
control_abi::Int32 EscapeCommFunction(control_abi::Int16 id, control_abi::Int16 function);
// Puts the line into the break state and holds back transmission until
// ClearCommBreak. Returns 0.
control_abi::Int16 SetCommBreak(control_abi::Int16 id);
control_abi::Int16 ClearCommBreak(control_abi::Int16 id);
// Empties the queue (kCommTransmitQueue or kCommReceiveQueue) and the
// device's own buffer in that direction. Returns 0.
control_abi::Int16 FlushComm(control_abi::Int16 id, control_abi::Int16 queue);
// Returns the line error word (CommErrorBits) and clears it; fills `status`
// when it is not nullptr.
control_abi::Int16 GetCommError(control_abi::Int16 id, CommQueueStatus* status);
// Once kCommErrDeviceGone was told: the errno of the call that found the
// device gone (EIO for a pulled adapter, ECONNRESET for a reset connection),
// or 0 where the line just ended (hang-up, end of file) or it is not gone.
int CommGoneCause(control_abi::Int16 id);
// Copies up to `size` bytes out of the receive queue and returns the count
// (0 when none, or for an id not open). Line errors never make it negative:
// they are reported by GetCommError alone, so no received byte is dropped.
// Bytes received before the device vanished can still be read.
control_abi::Int16 ReadComm(control_abi::Int16 id, void* buffer, control_abi::Int16 size);
// Queues `size` bytes for sending and returns `size`. A write is queued whole
// or not at all, so the line never carries a cut message: when it does not fit
// it is refused (kCommRefused) and kCommErrTxFull is set. Refused as well on a
// device that has vanished.
control_abi::Int16 WriteComm(control_abi::Int16 id, const void* buffer, control_abi::Int16 size);

}  // extern "C"

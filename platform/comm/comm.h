#pragma once
// The comm driver: a serial port API of 16-bit-era shape over POSIX termios.
// Ports are named "COM1".."COM9"; COMn resolves through the symbolic link
// $XDG_CONFIG_HOME/rovantis/devices/comn (default ~/.config), else
// /dev/ttyS{n-1}. Works for real serial devices and pseudo-terminals.
//
// Every call with an id that is not open (-1 included) is refused; such an id
// reads back an error word of 0 and empty queue counts.

#include "platform/abi/abi_types.h"

extern "C" {

// Negative results of OpenComm, one per cause (README "Troubleshooting").
enum CommOpenError : abi::Int16 {
  kCommErrNoDevice = -1,      // no such device, or the name is no COM port
  kCommErrAlreadyOpen = -2,   // open in this program or locked by another one
  kCommErrPermission = -3,    // the device may not be opened by this user
  kCommErrBusy = -4,          // the device refuses to be opened (EBUSY)
  kCommErrNotSerial = -5,     // the device is no serial line (no termios)
  kCommErrQueueSize = -6,     // a queue size of 0 or beyond the driver's limit
  kCommErrTooManyPorts = -7,  // every port slot of the driver is in use
  kCommErrSystem = -8,        // any other failure of the system
};

// Bits of the line error word returned by GetCommError.
enum CommErrorBits : abi::UInt16 {
  kCommErrRxOverflow = 0x0001,  // the receive queue was full; bytes were dropped
  kCommErrOverrun = 0x0002,     // the device lost bytes before the driver read them
  kCommErrParity = 0x0004,
  kCommErrFrame = 0x0008,
  kCommErrBreak = 0x0010,
  kCommErrTxFull = 0x0100,      // a write did not fit into the transmit queue
  kCommErrDeviceGone = 0x4000,  // the device vanished; the line is dead until closed
};

// Event mask bits (SetCommEventMask / GetCommEventMask).
enum CommEventBits : abi::UInt16 {
  kCommEventRxChar = 0x0001,
  kCommEventError = 0x0080,
};

// Speeds in the device control block: the four line speeds the monitor uses
// carry these index codes; any other value is taken as bit/s.
enum CommSpeedCode : abi::UInt16 {
  kCommSpeed1200 = 0xFF13,
  kCommSpeed2400 = 0xFF14,
  kCommSpeed4800 = 0xFF15,
  kCommSpeed9600 = 0xFF16,
};

// Flag bits of CommDeviceControl::Flags.
enum CommDcbFlags : abi::UInt16 {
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
  abi::Int16 Id;          // device id the block belongs to
  abi::UInt16 BaudRate;   // CommSpeedCode or bit/s
  abi::UInt16 ByteSize;   // 5..8
  abi::UInt16 Parity;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
  abi::UInt16 StopBits;   // 0 one, 1 one and a half, 2 two
  abi::UInt16 RlsTimeout; // ms
  abi::UInt16 CtsTimeout; // ms
  abi::UInt16 DsrTimeout; // ms
  abi::UInt16 Flags;      // CommDcbFlags
  char XonChar;
  char XoffChar;
  abi::UInt16 XonLim;
  abi::UInt16 XoffLim;
  char PeChar;
  char EofChar;
  char EvtChar;
  abi::UInt16 TxDelay;
};

// Queue counts filled by GetCommError.
struct CommQueueStatus {
  abi::UInt16 ReceiveCount;
  abi::UInt16 TransmitCount;
};

// Escape functions.
inline constexpr abi::Int16 kCommSetDtr = 5;
inline constexpr abi::Int16 kCommClearDtr = 6;
// FlushComm queues.
inline constexpr abi::Int16 kCommTransmitQueue = 0;
inline constexpr abi::Int16 kCommReceiveQueue = 1;

abi::Int16 OpenComm(const char* portName, abi::UInt16 receiveQueueSize, abi::UInt16 transmitQueueSize);
abi::Int16 CloseComm(abi::Int16 id);
abi::Int16 GetCommState(abi::Int16 id, CommDeviceControl* dcb);
abi::Int16 SetCommState(const CommDeviceControl* dcb);
// Returns a reference to the port's event word (nullptr for an id not open).
abi::UInt16* SetCommEventMask(abi::Int16 id, abi::UInt16 mask);
// Returns the event bits of `mask` that occurred and clears them.
abi::UInt16 GetCommEventMask(abi::Int16 id, abi::Int16 mask);
// Posts kMsgCommNotify to `window` when the receive queue reaches
// `receiveThreshold` bytes (-1: never) or a masked event occurs; window
// nullptr stops the notifications. Returns 1 on success, 0 on refusal.
abi::Int16 EnableCommNotification(abi::Int16 id, abi::WindowHandle window, abi::Int16 receiveThreshold,
                                  abi::Int16 transmitThreshold);
abi::Int32 EscapeCommFunction(abi::Int16 id, abi::Int16 function);
abi::Int16 SetCommBreak(abi::Int16 id);
abi::Int16 ClearCommBreak(abi::Int16 id);
abi::Int16 FlushComm(abi::Int16 id, abi::Int16 queue);
// Returns the line error word (CommErrorBits) and clears it; fills `status`
// when it is not nullptr.
abi::Int16 GetCommError(abi::Int16 id, CommQueueStatus* status);
// Copies up to `size` bytes out of the receive queue and returns the count
// (0 when none, or for an id not open). Line errors never make it negative:
// they are reported by GetCommError alone, so no received byte is dropped.
abi::Int16 ReadComm(abi::Int16 id, void* buffer, abi::Int16 size);
// Queues `size` bytes for sending; returns the count queued, negative on refusal.
abi::Int16 WriteComm(abi::Int16 id, const void* buffer, abi::Int16 size);

}  // extern "C"

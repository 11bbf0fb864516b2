#pragma once
// The per-instance record of the control. The host owns it; the control keeps
// all of an instance's state here and no other per-instance data.

#include <cstddef>

#include "platform/abi/abi_types.h"

namespace rs232c {

using control_abi::Int16;

struct Rs232cInstance {
  Int16 CommId;        // device id of the open port; -1 while none is open
  Int16 PortName;      // 0 COM1, 1 COM2, 2 COM3
  Int16 BaudRate;      // 0 1200, 1 2400, 2 4800, 3 9600, 4 19200, 5 38400, 6 57600, 7 115200 bit/s
  Int16 ByteSize;      // 0 seven, 1 eight data bits
  Int16 Parity;        // 0 none, 1 even, 2 odd
  Int16 StopBits;      // 0 one, 1 one and a half, 2 two
  Int16 DtrDsr;        // nonzero: DTR/DSR handshake
  Int16 RtsCts;        // nonzero: RTS/CTS handshake
  Int16 XonXoff;       // nonzero: XON/XOFF handshake
  Int16 ErrEvent;      // nonzero: a refresh that finds an error raises Error
  Int16 RxEvent;       // nonzero: receive notifications raise Receive
  Int16 RxEvtSize;     // receive notification threshold, bytes
  Int16 RxBuffSize;    // receive queue size asked at open
  Int16 TxBuffSize;    // transmit queue size asked at open
  Int16 RxDataLength;  // receive queue count at the last refresh
  Int16 TxDataLength;  // transmit queue count at the last refresh
  Int16 Status;        // 0 open, 1 closed, 2 open with break on
  Int16 ErrorCode;     // negative open error, else the last refresh's line error word
};

static_assert(sizeof(Rs232cInstance) == 36);
static_assert(offsetof(Rs232cInstance, PortName) == 2 && offsetof(Rs232cInstance, ErrorCode) == 34);

inline constexpr Int16 kStatusOpen = 0;
inline constexpr Int16 kStatusClosed = 1;
inline constexpr Int16 kStatusBreak = 2;

// What WM_NCCREATE writes into a new instance.
inline constexpr Rs232cInstance kCreationDefaults{
    .CommId = -1,
    .PortName = 0,
    .BaudRate = 3,
    .ByteSize = 1,
    .Parity = 0,
    .StopBits = 0,
    .DtrDsr = 0,
    .RtsCts = 1,
    .XonXoff = 0,
    .ErrEvent = 0,
    .RxEvent = 0,
    .RxEvtSize = 80,
    .RxBuffSize = 256,
    .TxBuffSize = 256,
    .RxDataLength = 0,
    .TxDataLength = 0,
    .Status = kStatusClosed,
    .ErrorCode = 0,
};

}  // namespace rs232c

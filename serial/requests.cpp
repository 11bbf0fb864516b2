#include "serial/requests.h"

#include <algorithm>
#include <array>
#include <utility>

#include "serial/events.h"
#include "serial/host_link.h"

namespace rs232c {
namespace {

constexpr control_abi::UInt16 kWatchedEvents = kCommEventRxChar | kCommEventError;
constexpr control_abi::Int16 kNoThreshold = -1;
constexpr control_abi::UInt16 kHandshakeTimeoutMs = 30;

constexpr std::array<std::pair<std::string_view, Request>, 13> kRequestTexts{{
    {"REQ_OPEN", Request::Open},
    {"REQ_CLOSE", Request::Close},
    {"REQ_BREAK_ON", Request::BreakOn},
    {"REQ_BREAK_OFF", Request::BreakOff},
    {"REQ_ERR_CLEAR", Request::ErrClear},
    {"REQ_RX_CLEAR", Request::RxClear},
    {"REQ_TX_CLEAR", Request::TxClear},
    {"REQ_ERR_EVENT", Request::ErrEvent},
    {"REQ_RX_EVENT", Request::RxEvent},
    {"REQ_TX_EVENT", Request::TxEvent},
    // Ours: Receive also for what stays below RxEvtSize once the line is
    // quiet, until the port closes. For a program that assembles lines.
    {"REQ_RX_QUIET", Request::RxQuiet},
    // Ours: no Receive until REQ_RX_RESUME, so that a program that cannot
    // keep up leaves the bytes in the driver's queue, whose handshake then
    // holds the sender back. Errors and a vanished device are still told.
    {"REQ_RX_HOLD", Request::RxHold},
    {"REQ_RX_RESUME", Request::RxResume},
}};

// Sets or clears both bits of a handshake pair together.
void SetFlags(control_abi::UInt16& flags, control_abi::UInt16 bits, bool on) {
  flags = static_cast<control_abi::UInt16>(on ? (flags | bits) : (flags & ~bits));
}

// Notifications stop and DTR drops before the close; a refused close leaves
// the port recorded as open.
void StopAndClose(control_abi::ControlHandle control) {
  auto record = [control]() -> Rs232cInstance& { return host::Instance(control); };
  EnableCommNotification(record().CommId, nullptr, kNoThreshold, kNoThreshold);
  EscapeCommFunction(record().CommId, kCommClearDtr);
  if (CloseComm(record().CommId) == 0) {
    record().CommId = -1;
    record().Status = kStatusClosed;
  }
}

// Receive notifications as the instance asks for them; a resume after a hold
// announces at once what waited meanwhile.
void EnableReceive(control_abi::ControlHandle control, control_abi::WindowHandle window) {
  const Rs232cInstance& record = host::Instance(control);
  EnableCommNotification(record.CommId, window, record.RxEvent != 0 ? record.RxEvtSize : kNoThreshold, kNoThreshold);
}

void OpenPort(control_abi::ControlHandle control, control_abi::WindowHandle window) {
  auto record = [control]() -> Rs232cInstance& { return host::Instance(control); };

  // A port still held would stay open and locked, and keep posting to this
  // window after the instance is gone: close it first. If it will not
  // close, it stays the instance's port.
  if (record().CommId >= 0) {
    StopAndClose(control);
    if (record().CommId >= 0) return;
  }

  const std::string name = PortDeviceName(record().PortName);
  const control_abi::Int16 id = OpenComm(name.c_str(), static_cast<control_abi::UInt16>(record().RxBuffSize),
                                         static_cast<control_abi::UInt16>(record().TxBuffSize));
  if (id < 0) {
    record().ErrorCode = id;
    if (record().ErrEvent != 0) RaiseError(control);
    return;
  }
  record().CommId = id;
  record().Status = kStatusOpen;

  // Aimed at this port even when the device cannot be read.
  CommDeviceControl dcb{};
  dcb.Id = record().CommId;
  GetCommState(record().CommId, &dcb);
  ApplyLineSettings(record(), dcb);
  if (SetCommState(&dcb) < 0) {
    ClosePort(control, window);
    RefreshStatus(control, window);
    return;
  }
  SetCommEventMask(record().CommId, kWatchedEvents);
  EnableReceive(control, window);
  EscapeCommFunction(record().CommId, kCommSetDtr);
  RefreshStatus(control, window);
}

}  // namespace

std::optional<Request> RecogniseRequest(std::string_view text) {
  for (const auto& [requestText, request] : kRequestTexts) {
    if (text == requestText) return request;
  }
  return std::nullopt;
}

std::string PortDeviceName(Int16 portName) { return "COM" + std::to_string(portName + 1); }

void ApplyLineSettings(const Rs232cInstance& settings, CommDeviceControl& dcb) {
  static constexpr std::array<control_abi::UInt16, 8> kSpeeds{kCommSpeed1200,  kCommSpeed2400,  kCommSpeed4800,
                                                              kCommSpeed9600,  kCommSpeed19200, kCommSpeed38400,
                                                              kCommSpeed57600, kCommSpeed115200};
  static constexpr std::array<control_abi::UInt16, 2> kByteSizes{7, 8};
  // The property counts none, even, odd; the block counts none, odd, even.
  static constexpr std::array<control_abi::UInt16, 3> kParities{0, 2, 1};
  static constexpr std::array<control_abi::UInt16, 3> kStopBits{0, 1, 2};
  auto pick = [](const auto& table, Int16 index, control_abi::UInt16& field) {
    if (index >= 0 && static_cast<std::size_t>(index) < table.size()) field = table[static_cast<std::size_t>(index)];
  };
  pick(kSpeeds, settings.BaudRate, dcb.BaudRate);
  pick(kByteSizes, settings.ByteSize, dcb.ByteSize);
  pick(kParities, settings.Parity, dcb.Parity);
  pick(kStopBits, settings.StopBits, dcb.StopBits);

  const bool dtrDsr = settings.DtrDsr != 0;
  const bool rtsCts = settings.RtsCts != 0;
  const bool xonXoff = settings.XonXoff != 0;
  SetFlags(dcb.Flags, kDcbOutxDsrFlow | kDcbDtrFlow, dtrDsr);
  dcb.DsrTimeout = dtrDsr ? kHandshakeTimeoutMs : 0;
  SetFlags(dcb.Flags, kDcbOutxCtsFlow | kDcbRtsFlow, rtsCts);
  dcb.CtsTimeout = rtsCts ? kHandshakeTimeoutMs : 0;
  SetFlags(dcb.Flags, kDcbOutX | kDcbInX, xonXoff);
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  dcb.XonLim = 100;
  dcb.XoffLim = 100;
  SetFlags(dcb.Flags, kDcbBinary | kDcbParityCheck, true);
  SetFlags(dcb.Flags, kDcbRtsDisable | kDcbDtrDisable, false);
}

void ClosePort(control_abi::ControlHandle control, control_abi::WindowHandle window) {
  if (host::Instance(control).Status == kStatusClosed) return;
  StopAndClose(control);
  RefreshStatus(control, window);
}

void RefreshStatus(control_abi::ControlHandle control, control_abi::WindowHandle /*window*/) {
  auto record = [control]() -> Rs232cInstance& { return host::Instance(control); };
  CommQueueStatus queues{};
  record().ErrorCode = GetCommError(record().CommId, &queues);
  // Queues of 32 KiB or more read as the largest count the field holds.
  auto count = [](control_abi::UInt16 n) { return static_cast<Int16>(std::min<control_abi::UInt16>(n, 32767)); };
  record().RxDataLength = count(queues.ReceiveCount);
  record().TxDataLength = count(queues.TransmitCount);
  if (record().ErrorCode != 0 && record().ErrEvent != 0) RaiseError(control);
}

void ReleasePort(control_abi::ControlHandle control) {
  // CommId, not Status: the program may have written any Status, and a port
  // left notifying a window that goes away would post to freed memory.
  if (host::Instance(control).CommId < 0) return;
  StopAndClose(control);
}

void RunRequest(Request request, control_abi::ControlHandle control, control_abi::WindowHandle window) {
  auto id = [control]() { return host::Instance(control).CommId; };
  switch (request) {
    case Request::Open: OpenPort(control, window); return;
    case Request::Close: ClosePort(control, window); return;
    case Request::BreakOn:
      if (SetCommBreak(id()) == 0) host::Instance(control).Status = kStatusBreak;
      break;
    case Request::BreakOff:
      if (ClearCommBreak(id()) == 0) host::Instance(control).Status = kStatusOpen;
      break;
    case Request::ErrClear: {
      CommQueueStatus scratch{};
      GetCommError(id(), &scratch);
      break;
    }
    case Request::RxClear: FlushComm(id(), kCommReceiveQueue); break;
    case Request::TxClear: FlushComm(id(), kCommTransmitQueue); break;
    case Request::RxQuiet: EnableCommQuietReceive(id(), 1); break;
    case Request::RxHold: EnableCommNotification(id(), window, kNoThreshold, kNoThreshold); break;
    case Request::RxResume: EnableReceive(control, window); break;
    case Request::ErrEvent: RaiseError(control); return;
    case Request::RxEvent: ReadAndRaiseReceive(control, window); return;
    case Request::TxEvent: RaiseTransmit(control, window); return;
  }
  RefreshStatus(control, window);
}

}  // namespace rs232c

// The serial control's requests and events, hosted by the real host, over a
// comm layer that answers from the fuzz input the way the driver may: any
// open result and device id, any device control block, any read count up to
// the buffer, any error word and queue counts, refusals for an id that is not
// open. The input also posts notifications as the driver's thread would, lets
// them run, and destroys the instance and makes a new one; the event handlers
// change their argument, send nested requests, set properties and let posted
// messages run.
//
// Checked besides memory safety and leaks: a request answers 0 or 5, and 5
// exactly for a text that is none of the ten; an unknown text reaches no comm
// call and no event; Receive carries exactly the bytes read; Transmit starts
// as 1024 zero bytes, and what its handler assigns is written as it is when
// 1 to 32767 bytes long and not at all otherwise; Error carries ErrorCode; a
// destroyed instance leaves no port that still notifies its window.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/comm/comm.h"
#include "platform/forms/host/control_host.h"
#include "serial/exports.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "check failed: serial control: %s\n", what);
  std::abort();
}

constexpr std::array<std::string_view, 13> kRequests{
    "REQ_OPEN",      "REQ_CLOSE",    "REQ_BREAK_ON", "REQ_BREAK_OFF", "REQ_ERR_CLEAR", "REQ_RX_CLEAR",  "REQ_TX_CLEAR",
    "REQ_ERR_EVENT", "REQ_RX_EVENT", "REQ_TX_EVENT", "REQ_RX_QUIET",  "REQ_RX_HOLD",   "REQ_RX_RESUME",
};
constexpr std::array<const char*, 17> kProperties{
    "PortName",     "BaudRate",   "ByteSize",   "Parity",  "StopBits",  "DtrDsr",
    "RtsCts",       "XonXoff",    "ErrEvent",   "RxEvent", "RxEvtSize", "RxDataLength",
    "TxDataLength", "RxBuffSize", "TxBuffSize", "Status",  "ErrorCode",
};
constexpr int kMaxNesting = 3;
constexpr std::size_t kTransmitArea = 1024;

// A port the fake driver holds open.
struct Port {
  std::string name;
  control_abi::WindowHandle window = nullptr;  // where its notifications go
};

// What the current input scripts, and what the checks expect next.
struct Run {
  FuzzedDataProvider* input = nullptr;
  forms::host::ControlHost* host = nullptr;
  std::unique_ptr<forms::host::ControlInstance> control;
  int nesting = 0;
  unsigned long commCalls = 0;
  unsigned long events = 0;
  std::string lastRead;                      // bytes the last ReadComm handed out
  bool writeDue = false;                     // a Transmit handler just returned
  std::optional<std::string> expectedWrite;  // what must be written then, if anything
  control_abi::UInt16 eventWord = 0;
  std::map<control_abi::Int16, Port> ports;  // open ports by device id
  std::optional<control_abi::Int16> held;    // the port the control opened last
};
Run gRun;

FuzzedDataProvider& Input() { return *gRun.input; }

// Every comm call goes through here: after a Transmit handler the next call
// must be the write of its text, or no write at all.
void CommCall(bool isWrite) {
  ++gRun.commCalls;
  if (gRun.writeDue) {
    gRun.writeDue = false;
    if (isWrite != gRun.expectedWrite.has_value()) {
      Fail(isWrite ? "a Transmit text of 0 or 32768+ bytes was written" : "a Transmit text was not written");
    }
  } else if (isWrite) {
    Fail("a write without a Transmit event");
  }
}

void RunRequest(std::string_view text);

// A handler's extra action: a nested request or a property change.
void SideAction() {
  switch (Input().ConsumeIntegralInRange(0, 4)) {
    case 1:
      if (gRun.nesting < kMaxNesting)
        RunRequest(kRequests[Input().ConsumeIntegralInRange<std::size_t>(0, kRequests.size() - 1)]);
      break;
    case 2:
      gRun.control->SetProperty(kProperties[Input().ConsumeIntegralInRange<std::size_t>(0, kProperties.size() - 1)],
                                Input().ConsumeIntegral<std::int16_t>());
      break;
    case 3:
      // A handler that lets pending messages run.
      if (gRun.nesting < kMaxNesting) {
        ++gRun.nesting;
        gRun.host->DeliverPosted();
        --gRun.nesting;
      }
      break;
    default: break;
  }
}

void RunRequest(std::string_view text) {
  ++gRun.nesting;
  const unsigned long callsBefore = gRun.commCalls;
  const unsigned long eventsBefore = gRun.events;
  const int answer = gRun.control->Method(text);
  // The control reads its argument as a NUL-ended text.
  const std::string_view seen = text.substr(0, std::min(text.find('\0'), text.size()));
  const bool known = std::find(kRequests.begin(), kRequests.end(), seen) != kRequests.end();
  if (answer != (known ? 0 : 5)) Fail("request answer is neither 0 for a known text nor 5 for another");
  if (!known && (gRun.commCalls != callsBefore || gRun.events != eventsBefore)) {
    Fail("an unknown request text did something");
  }
  if (gRun.writeDue) Fail("a Transmit handler's text was neither written nor dropped");
  --gRun.nesting;
}

void OnReceive(std::string& text) {
  ++gRun.events;
  if (text.empty() || text.size() > 1024) Fail("Receive with no bytes or more than 1024");
  if (text != gRun.lastRead) Fail("Receive does not carry the bytes read");
  if (Input().ConsumeBool()) text = Input().ConsumeRandomLengthString(64);
  SideAction();
}

void OnTransmit(std::string& text) {
  ++gRun.events;
  if (text.size() != kTransmitArea || text.find_first_not_of('\0') != std::string::npos) {
    Fail("Transmit does not start as 1024 zero bytes");
  }
  // Lengths up to beyond 16 bits, so that the signed reading is exercised.
  if (Input().ConsumeBool()) {
    const std::size_t length = Input().ConsumeIntegralInRange<std::size_t>(0, 70000);
    const std::string pattern = Input().ConsumeRandomLengthString(8);
    text.clear();
    while (text.size() < length) text += pattern.empty() ? std::string(1, 'x') : pattern;
    text.resize(length);
  }
  gRun.writeDue = true;
  if (!text.empty() && text.size() <= 32767) {
    gRun.expectedWrite = text;
  } else {
    gRun.expectedWrite.reset();
  }
}

void OnError(std::int16_t& code) {
  ++gRun.events;
  if (code != gRun.control->Property("ErrorCode")) Fail("Error does not carry ErrorCode");
  if (Input().ConsumeBool()) code = Input().ConsumeIntegral<std::int16_t>();
  SideAction();
}

forms::host::ControlHost& Host() {
  static forms::host::ControlHost* host = [] {
    auto* created = new forms::host::ControlHost(forms::host::LibraryExports{&LibEntry, &VBINITCC, &WEP, nullptr});
    std::string error;
    if (!created->Load(&error)) {
      std::fprintf(stderr, "cannot load the control: %s\n", error.c_str());
      std::abort();
    }
    return created;
  }();
  return *host;
}

bool IsOpen(control_abi::Int16 id) { return gRun.ports.count(id) != 0; }

// The answer of an open port from the input, the driver's refusal otherwise.
template <typename T>
T Answer(control_abi::Int16 id, T refusal) {
  return IsOpen(id) ? Input().ConsumeIntegral<T>() : refusal;
}

}  // namespace

extern "C" {

control_abi::Int16 OpenComm(const char* portName, control_abi::UInt16, control_abi::UInt16) {
  CommCall(false);
  if (portName == nullptr || std::strncmp(portName, "COM", 3) != 0 || std::strlen(portName) > 9) {
    Fail("OpenComm with a name that is no COM name");
  }
  for (const auto& [id, port] : gRun.ports) {
    if (port.name == portName) return kCommErrAlreadyOpen;
  }
  if (Input().ConsumeBool()) return Input().ConsumeIntegralInRange<control_abi::Int16>(-9, -1);
  control_abi::Int16 id = Input().ConsumeIntegralInRange<control_abi::Int16>(0, 15);
  while (IsOpen(id)) ++id;
  // A second REQ_OPEN must close the held port first.
  if (gRun.held && IsOpen(*gRun.held)) {
    Fail("a port is opened while the instance still holds one");
  }
  gRun.ports[id] = Port{portName, nullptr};
  gRun.held = id;
  return id;
}

control_abi::Int16 CloseComm(control_abi::Int16 id) {
  CommCall(false);
  if (!IsOpen(id)) return -1;
  if (Input().ConsumeIntegralInRange(0, 7) == 0) return -1;  // refused: the port stays open
  gRun.ports.erase(id);
  return 0;
}

control_abi::Int16 GetCommState(control_abi::Int16 id, CommDeviceControl* dcb) {
  CommCall(false);
  if (dcb == nullptr) Fail("GetCommState without a block");
  if (!IsOpen(id)) return -1;
  CommDeviceControl filled{};
  const std::string bytes = Input().ConsumeBytesAsString(sizeof filled);
  std::memcpy(&filled, bytes.data(), bytes.size());
  filled.Id = id;
  *dcb = filled;
  return 0;
}

control_abi::Int16 SetCommState(const CommDeviceControl* dcb) {
  CommCall(false);
  if (dcb == nullptr) Fail("SetCommState without a block");
  return IsOpen(dcb->Id) && Input().ConsumeBool() ? Input().ConsumeIntegralInRange<control_abi::Int16>(-12, -1) : 0;
}

control_abi::UInt16* SetCommEventMask(control_abi::Int16 id, control_abi::UInt16) {
  CommCall(false);
  return IsOpen(id) ? &gRun.eventWord : nullptr;
}

control_abi::UInt16 GetCommEventMask(control_abi::Int16 id, control_abi::Int16 mask) {
  CommCall(false);
  return static_cast<control_abi::UInt16>(Answer<control_abi::UInt16>(id, 0) & mask);
}

control_abi::Int16 EnableCommNotification(control_abi::Int16 id, control_abi::WindowHandle window, control_abi::Int16,
                                          control_abi::Int16) {
  CommCall(false);
  if (!IsOpen(id)) return 0;
  gRun.ports[id].window = window;
  return 1;
}

control_abi::Int16 EnableCommQuietReceive(control_abi::Int16 id, control_abi::Int16 on) {
  CommCall(false);
  if (on != 1) Fail("quiet receive asked with another value than 1");
  return IsOpen(id) ? control_abi::Int16{0} : control_abi::Int16{-1};
}

control_abi::Int32 EscapeCommFunction(control_abi::Int16 id, control_abi::Int16 function) {
  CommCall(false);
  if (function != kCommSetDtr && function != kCommClearDtr) Fail("unknown escape function");
  return Answer<control_abi::Int32>(id, -1);
}

control_abi::Int16 SetCommBreak(control_abi::Int16 id) {
  CommCall(false);
  return IsOpen(id) ? Input().ConsumeIntegralInRange<control_abi::Int16>(-1, 0) : control_abi::Int16{-1};
}

control_abi::Int16 ClearCommBreak(control_abi::Int16 id) {
  CommCall(false);
  return IsOpen(id) ? Input().ConsumeIntegralInRange<control_abi::Int16>(-1, 0) : control_abi::Int16{-1};
}

control_abi::Int16 FlushComm(control_abi::Int16 id, control_abi::Int16 queue) {
  CommCall(false);
  if (queue != kCommTransmitQueue && queue != kCommReceiveQueue) Fail("unknown queue");
  return IsOpen(id) ? control_abi::Int16{0} : control_abi::Int16{-1};
}

control_abi::Int16 GetCommError(control_abi::Int16 id, CommQueueStatus* status) {
  CommCall(false);
  const bool open = IsOpen(id);
  if (status != nullptr) {
    status->ReceiveCount = open ? Input().ConsumeIntegral<control_abi::UInt16>() : control_abi::UInt16{0};
    status->TransmitCount = open ? Input().ConsumeIntegral<control_abi::UInt16>() : control_abi::UInt16{0};
  }
  // Mostly no error, so that runs go on past the refresh.
  return open && Input().ConsumeBool() ? Input().ConsumeIntegral<control_abi::Int16>() : control_abi::Int16{0};
}

control_abi::Int16 ReadComm(control_abi::Int16 id, void* buffer, control_abi::Int16 size) {
  CommCall(false);
  if (buffer == nullptr || size <= 0) Fail("ReadComm without room");
  // The whole room the control claims must be writable.
  std::memset(buffer, 0xA5, static_cast<std::size_t>(size));
  gRun.lastRead.clear();
  if (!IsOpen(id)) return 0;
  const int count = Input().ConsumeIntegralInRange<int>(0, size);
  gRun.lastRead = Input().ConsumeBytesAsString(static_cast<std::size_t>(count));
  gRun.lastRead.resize(static_cast<std::size_t>(count), '\0');
  std::memcpy(buffer, gRun.lastRead.data(), gRun.lastRead.size());
  return static_cast<control_abi::Int16>(count);
}

control_abi::Int16 WriteComm(control_abi::Int16 id, const void* buffer, control_abi::Int16 size) {
  CommCall(true);
  if (buffer == nullptr || size <= 0) Fail("WriteComm without bytes");
  const std::string bytes(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
  if (bytes != *gRun.expectedWrite) Fail("WriteComm does not send the Transmit text");
  return IsOpen(id) ? size : control_abi::Int16{-1};
}

}  // extern "C"

namespace {

void CreateControl() {
  gRun.control = gRun.host->Create("RS232C", "Rs232c1");
  gRun.control->OnText("Receive", OnReceive);
  gRun.control->OnText("Transmit", OnTransmit);
  gRun.control->OnInteger("Error", OnError);
  gRun.held.reset();
}

// The instance goes as its window does; the driver must be told to stop
// posting to that window.
void DestroyControl() {
  const control_abi::WindowHandle window = gRun.control->Window();
  gRun.control.reset();
  for (const auto& [id, port] : gRun.ports) {
    if (port.window == window) Fail("a port still notifies the window of a destroyed instance");
  }
}

// A notification from the driver's thread for one of the open ports.
void PostNotification() {
  std::vector<std::pair<control_abi::Int16, control_abi::WindowHandle>> targets;
  for (const auto& [id, port] : gRun.ports) {
    if (port.window != nullptr) targets.emplace_back(id, port.window);
  }
  const auto flags = Input().ConsumeIntegral<control_abi::UInt16>();
  if (targets.empty()) return;
  const auto& [id, window] = targets[Input().ConsumeIntegralInRange<std::size_t>(0, targets.size() - 1)];
  window->post(window, control_abi::kMsgCommNotify, static_cast<control_abi::WParam>(id), flags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  gRun = Run{};
  gRun.input = &provider;
  gRun.host = &Host();
  CreateControl();

  while (provider.remaining_bytes() > 0) {
    switch (provider.ConsumeIntegralInRange(0, 7)) {
      case 0: RunRequest(kRequests[provider.ConsumeIntegralInRange<std::size_t>(0, kRequests.size() - 1)]); break;
      case 1: {
        const std::string text = provider.ConsumeRandomLengthString(24);
        RunRequest(text);
        break;
      }
      case 2:
        gRun.control->SetProperty(kProperties[provider.ConsumeIntegralInRange<std::size_t>(0, kProperties.size() - 1)],
                                  provider.ConsumeIntegral<std::int16_t>());
        break;
      case 3:
        // A message handed over directly, with any device id and flags.
        gRun.control->SendMessage(control_abi::kMsgCommNotify, provider.ConsumeIntegral<control_abi::WParam>(),
                                  static_cast<control_abi::LParam>(provider.ConsumeIntegral<std::uint32_t>()));
        break;
      case 4: PostNotification(); break;
      case 5: gRun.host->DeliverPosted(); break;
      case 6:
        DestroyControl();
        CreateControl();
        break;
      default:
        for (const char* name : kProperties) (void)gRun.control->Property(name);
        break;
    }
    if (gRun.writeDue) Fail("a Transmit text was neither written nor dropped");
  }
  DestroyControl();
  gRun.host->DeliverPosted();
  gRun = Run{};
  return 0;
}

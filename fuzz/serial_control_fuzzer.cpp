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

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "check failed: serial control: %s\n", what);
  std::abort();
}

constexpr std::array<std::string_view, 11> kRequests{
    "REQ_OPEN",      "REQ_CLOSE",    "REQ_BREAK_ON", "REQ_BREAK_OFF", "REQ_ERR_CLEAR",
    "REQ_RX_CLEAR",  "REQ_TX_CLEAR", "REQ_ERR_EVENT", "REQ_RX_EVENT", "REQ_TX_EVENT",
    "REQ_RX_QUIET",
};
constexpr std::array<const char*, 17> kProperties{
    "PortName", "BaudRate",  "ByteSize",     "Parity",       "StopBits",   "DtrDsr",
    "RtsCts",   "XonXoff",   "ErrEvent",     "RxEvent",      "RxEvtSize",  "RxDataLength",
    "TxDataLength", "RxBuffSize", "TxBuffSize", "Status", "ErrorCode",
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
  std::string lastRead;                     // bytes the last ReadComm handed out
  bool writeDue = false;                    // a Transmit handler just returned
  std::optional<std::string> expectedWrite; // what must be written then, if anything
  control_abi::UInt16 eventWord = 0;
  std::map<control_abi::Int16, Port> ports;         // open ports by device id
  std::optional<control_abi::Int16> held;           // the port the control opened last
};
Run g_run;

FuzzedDataProvider& input() { return *g_run.input; }

// Every comm call goes through here: after a Transmit handler the next call
// must be the write of its text, or no write at all.
void commCall(bool isWrite) {
  ++g_run.commCalls;
  if (g_run.writeDue) {
    g_run.writeDue = false;
    if (isWrite != g_run.expectedWrite.has_value()) {
      fail(isWrite ? "a Transmit text of 0 or 32768+ bytes was written" : "a Transmit text was not written");
    }
  } else if (isWrite) {
    fail("a write without a Transmit event");
  }
}

void runRequest(std::string_view text);

// A handler's extra action: a nested request or a property change.
void sideAction() {
  switch (input().ConsumeIntegralInRange(0, 4)) {
    case 1:
      if (g_run.nesting < kMaxNesting) runRequest(kRequests[input().ConsumeIntegralInRange<std::size_t>(0, kRequests.size() - 1)]);
      break;
    case 2:
      g_run.control->setProperty(kProperties[input().ConsumeIntegralInRange<std::size_t>(0, kProperties.size() - 1)],
                                 input().ConsumeIntegral<std::int16_t>());
      break;
    case 3:
      // A handler that lets pending messages run.
      if (g_run.nesting < kMaxNesting) {
        ++g_run.nesting;
        g_run.host->deliverPosted();
        --g_run.nesting;
      }
      break;
    default:
      break;
  }
}

void runRequest(std::string_view text) {
  ++g_run.nesting;
  const unsigned long callsBefore = g_run.commCalls;
  const unsigned long eventsBefore = g_run.events;
  const int answer = g_run.control->method(text);
  // The control reads its argument as a NUL-ended text.
  const std::string_view seen = text.substr(0, std::min(text.find('\0'), text.size()));
  const bool known = std::find(kRequests.begin(), kRequests.end(), seen) != kRequests.end();
  if (answer != (known ? 0 : 5)) fail("request answer is neither 0 for a known text nor 5 for another");
  if (!known && (g_run.commCalls != callsBefore || g_run.events != eventsBefore)) {
    fail("an unknown request text did something");
  }
  if (g_run.writeDue) fail("a Transmit handler's text was neither written nor dropped");
  --g_run.nesting;
}

void onReceive(std::string& text) {
  ++g_run.events;
  if (text.empty() || text.size() > 1024) fail("Receive with no bytes or more than 1024");
  if (text != g_run.lastRead) fail("Receive does not carry the bytes read");
  if (input().ConsumeBool()) text = input().ConsumeRandomLengthString(64);
  sideAction();
}

void onTransmit(std::string& text) {
  ++g_run.events;
  if (text.size() != kTransmitArea || text.find_first_not_of('\0') != std::string::npos) {
    fail("Transmit does not start as 1024 zero bytes");
  }
  // Lengths up to beyond 16 bits, so that the signed reading is exercised.
  if (input().ConsumeBool()) {
    const std::size_t length = input().ConsumeIntegralInRange<std::size_t>(0, 70000);
    const std::string pattern = input().ConsumeRandomLengthString(8);
    text.clear();
    while (text.size() < length) text += pattern.empty() ? std::string(1, 'x') : pattern;
    text.resize(length);
  }
  g_run.writeDue = true;
  if (!text.empty() && text.size() <= 32767) {
    g_run.expectedWrite = text;
  } else {
    g_run.expectedWrite.reset();
  }
}

void onError(std::int16_t& code) {
  ++g_run.events;
  if (code != g_run.control->property("ErrorCode")) fail("Error does not carry ErrorCode");
  if (input().ConsumeBool()) code = input().ConsumeIntegral<std::int16_t>();
  sideAction();
}

forms::host::ControlHost& host() {
  static forms::host::ControlHost* host = [] {
    auto* created = new forms::host::ControlHost(forms::host::LibraryExports{&LibEntry, &VBINITCC, &WEP, nullptr});
    std::string error;
    if (!created->load(&error)) {
      std::fprintf(stderr, "cannot load the control: %s\n", error.c_str());
      std::abort();
    }
    return created;
  }();
  return *host;
}

bool isOpen(control_abi::Int16 id) { return g_run.ports.count(id) != 0; }

// The answer of an open port from the input, the driver's refusal otherwise.
template <typename T>
T answer(control_abi::Int16 id, T refusal) {
  return isOpen(id) ? input().ConsumeIntegral<T>() : refusal;
}

}  // namespace

extern "C" {

control_abi::Int16 OpenComm(const char* portName, control_abi::UInt16, control_abi::UInt16) {
  commCall(false);
  if (portName == nullptr || std::strncmp(portName, "COM", 3) != 0 || std::strlen(portName) > 9) {
    fail("OpenComm with a name that is no COM name");
  }
  for (const auto& [id, port] : g_run.ports) {
    if (port.name == portName) return kCommErrAlreadyOpen;
  }
  if (input().ConsumeBool()) return input().ConsumeIntegralInRange<control_abi::Int16>(-9, -1);
  control_abi::Int16 id = input().ConsumeIntegralInRange<control_abi::Int16>(0, 15);
  while (isOpen(id)) ++id;
  // A second REQ_OPEN must close the held port first.
  if (g_run.held && isOpen(*g_run.held)) {
    fail("a port is opened while the instance still holds one");
  }
  g_run.ports[id] = Port{portName, nullptr};
  g_run.held = id;
  return id;
}

control_abi::Int16 CloseComm(control_abi::Int16 id) {
  commCall(false);
  if (!isOpen(id)) return -1;
  if (input().ConsumeIntegralInRange(0, 7) == 0) return -1;  // refused: the port stays open
  g_run.ports.erase(id);
  return 0;
}

control_abi::Int16 GetCommState(control_abi::Int16 id, CommDeviceControl* dcb) {
  commCall(false);
  if (dcb == nullptr) fail("GetCommState without a block");
  if (!isOpen(id)) return -1;
  CommDeviceControl filled{};
  const std::string bytes = input().ConsumeBytesAsString(sizeof filled);
  std::memcpy(&filled, bytes.data(), bytes.size());
  filled.Id = id;
  *dcb = filled;
  return 0;
}

control_abi::Int16 SetCommState(const CommDeviceControl* dcb) {
  commCall(false);
  if (dcb == nullptr) fail("SetCommState without a block");
  return isOpen(dcb->Id) && input().ConsumeBool() ? input().ConsumeIntegralInRange<control_abi::Int16>(-12, -1) : 0;
}

control_abi::UInt16* SetCommEventMask(control_abi::Int16 id, control_abi::UInt16) {
  commCall(false);
  return isOpen(id) ? &g_run.eventWord : nullptr;
}

control_abi::UInt16 GetCommEventMask(control_abi::Int16 id, control_abi::Int16 mask) {
  commCall(false);
  return static_cast<control_abi::UInt16>(answer<control_abi::UInt16>(id, 0) & mask);
}

control_abi::Int16 EnableCommNotification(control_abi::Int16 id, control_abi::WindowHandle window, control_abi::Int16, control_abi::Int16) {
  commCall(false);
  if (!isOpen(id)) return 0;
  g_run.ports[id].window = window;
  return 1;
}

control_abi::Int16 EnableCommQuietReceive(control_abi::Int16 id, control_abi::Int16 on) {
  commCall(false);
  if (on != 1) fail("quiet receive asked with another value than 1");
  return isOpen(id) ? control_abi::Int16{0} : control_abi::Int16{-1};
}

control_abi::Int32 EscapeCommFunction(control_abi::Int16 id, control_abi::Int16 function) {
  commCall(false);
  if (function != kCommSetDtr && function != kCommClearDtr) fail("unknown escape function");
  return answer<control_abi::Int32>(id, -1);
}

control_abi::Int16 SetCommBreak(control_abi::Int16 id) {
  commCall(false);
  return isOpen(id) ? input().ConsumeIntegralInRange<control_abi::Int16>(-1, 0) : control_abi::Int16{-1};
}

control_abi::Int16 ClearCommBreak(control_abi::Int16 id) {
  commCall(false);
  return isOpen(id) ? input().ConsumeIntegralInRange<control_abi::Int16>(-1, 0) : control_abi::Int16{-1};
}

control_abi::Int16 FlushComm(control_abi::Int16 id, control_abi::Int16 queue) {
  commCall(false);
  if (queue != kCommTransmitQueue && queue != kCommReceiveQueue) fail("unknown queue");
  return isOpen(id) ? control_abi::Int16{0} : control_abi::Int16{-1};
}

control_abi::Int16 GetCommError(control_abi::Int16 id, CommQueueStatus* status) {
  commCall(false);
  const bool open = isOpen(id);
  if (status != nullptr) {
    status->ReceiveCount = open ? input().ConsumeIntegral<control_abi::UInt16>() : control_abi::UInt16{0};
    status->TransmitCount = open ? input().ConsumeIntegral<control_abi::UInt16>() : control_abi::UInt16{0};
  }
  // Mostly no error, so that runs go on past the refresh.
  return open && input().ConsumeBool() ? input().ConsumeIntegral<control_abi::Int16>() : control_abi::Int16{0};
}

control_abi::Int16 ReadComm(control_abi::Int16 id, void* buffer, control_abi::Int16 size) {
  commCall(false);
  if (buffer == nullptr || size <= 0) fail("ReadComm without room");
  // The whole room the control claims must be writable.
  std::memset(buffer, 0xA5, static_cast<std::size_t>(size));
  g_run.lastRead.clear();
  if (!isOpen(id)) return 0;
  const int count = input().ConsumeIntegralInRange<int>(0, size);
  g_run.lastRead = input().ConsumeBytesAsString(static_cast<std::size_t>(count));
  g_run.lastRead.resize(static_cast<std::size_t>(count), '\0');
  std::memcpy(buffer, g_run.lastRead.data(), g_run.lastRead.size());
  return static_cast<control_abi::Int16>(count);
}

control_abi::Int16 WriteComm(control_abi::Int16 id, const void* buffer, control_abi::Int16 size) {
  commCall(true);
  if (buffer == nullptr || size <= 0) fail("WriteComm without bytes");
  const std::string bytes(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
  if (bytes != *g_run.expectedWrite) fail("WriteComm does not send the Transmit text");
  return isOpen(id) ? size : control_abi::Int16{-1};
}

}  // extern "C"

namespace {

void createControl() {
  g_run.control = g_run.host->create("RS232C", "Rs232c1");
  g_run.control->onText("Receive", onReceive);
  g_run.control->onText("Transmit", onTransmit);
  g_run.control->onInteger("Error", onError);
  g_run.held.reset();
}

// The instance goes as its window does; the driver must be told to stop
// posting to that window.
void destroyControl() {
  const control_abi::WindowHandle window = g_run.control->window();
  g_run.control.reset();
  for (const auto& [id, port] : g_run.ports) {
    if (port.window == window) fail("a port still notifies the window of a destroyed instance");
  }
}

// A notification from the driver's thread for one of the open ports.
void postNotification() {
  std::vector<std::pair<control_abi::Int16, control_abi::WindowHandle>> targets;
  for (const auto& [id, port] : g_run.ports) {
    if (port.window != nullptr) targets.emplace_back(id, port.window);
  }
  const auto flags = input().ConsumeIntegral<control_abi::UInt16>();
  if (targets.empty()) return;
  const auto& [id, window] = targets[input().ConsumeIntegralInRange<std::size_t>(0, targets.size() - 1)];
  window->post(window, control_abi::kMsgCommNotify, static_cast<control_abi::WParam>(id), flags);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  g_run = Run{};
  g_run.input = &provider;
  g_run.host = &host();
  createControl();

  while (provider.remaining_bytes() > 0) {
    switch (provider.ConsumeIntegralInRange(0, 7)) {
      case 0:
        runRequest(kRequests[provider.ConsumeIntegralInRange<std::size_t>(0, kRequests.size() - 1)]);
        break;
      case 1: {
        const std::string text = provider.ConsumeRandomLengthString(24);
        runRequest(text);
        break;
      }
      case 2:
        g_run.control->setProperty(
            kProperties[provider.ConsumeIntegralInRange<std::size_t>(0, kProperties.size() - 1)],
            provider.ConsumeIntegral<std::int16_t>());
        break;
      case 3:
        // A message handed over directly, with any device id and flags.
        g_run.control->sendMessage(control_abi::kMsgCommNotify, provider.ConsumeIntegral<control_abi::WParam>(),
                                   static_cast<control_abi::LParam>(provider.ConsumeIntegral<std::uint32_t>()));
        break;
      case 4:
        postNotification();
        break;
      case 5:
        g_run.host->deliverPosted();
        break;
      case 6:
        destroyControl();
        createControl();
        break;
      default:
        for (const char* name : kProperties) (void)g_run.control->property(name);
        break;
    }
    if (g_run.writeDue) fail("a Transmit text was neither written nor dropped");
  }
  destroyControl();
  g_run.host->deliverPosted();
  g_run = Run{};
  return 0;
}

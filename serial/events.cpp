/*
 * Turns comm notifications into control events and carries bytes between the port and the event
 * handlers. HandleCommNotify decides from the notification's flags whether to read and raise
 * Receive, and whether to clear pending comm events. Each event passes a one-entry argument array
 * that is read again, or released, after the handlers have run. The port id and the settings come
 * from the instance, which is fetched anew at each use.
 */
#include "serial/events.h"

#include <algorithm>
#include <array>

#include "platform/abi/control_abi.h"
#include "platform/comm/comm.h"
#include "serial/host_link.h"
#include "serial/model.h"
#include "serial/requests.h"

namespace rs232c {

// Makes a single read per call. A count of zero or below raises no event, but the status is
// refreshed all the same.
void ReadAndRaiseReceive(control_abi::ControlHandle control, control_abi::WindowHandle window) {
  std::array<char, kReceiveBufferSize> buffer;
  const control_abi::Int16 read = ReadComm(host::Instance(control).CommId, buffer.data(), kReceiveBufferSize);
  if (read > 0) {
    // Never trust a count beyond the buffer.
    const auto count = static_cast<control_abi::UInt16>(std::min<int>(read, kReceiveBufferSize));
    control_abi::ArgumentEntry arguments[1] = {host::NewCountedString(buffer.data(), count)};
    host::RaiseControlEvent(control, kEventReceive, arguments);
    // Frees the handle the entry holds after the event, not one remembered from before it. The
    // free must follow the event, since the handler uses the string.
    host::FreeCountedString(arguments[0]);
  }
  RefreshStatus(control, window);
}

void RaiseTransmit(control_abi::ControlHandle control, control_abi::WindowHandle window) {
  // Zero-filled, so an unassigned argument sends zeros rather than whatever
  // the stack held before.
  const std::array<char, kTransmitAreaSize> area{};
  control_abi::ArgumentEntry arguments[1] = {host::NewCountedString(area.data(), kTransmitAreaSize)};
  host::RaiseControlEvent(control, kEventTransmit, arguments);
  // Taken from the entry only now, because the handler's text is what gets sent. An empty text
  // skips the write, and the string is freed only after WriteComm has used its bytes.
  const control_abi::CountedStringHandle text = arguments[0];
  const auto length = static_cast<control_abi::Int16>(host::CountedStringLength(text));
  if (length > 0) WriteComm(host::Instance(control).CommId, host::CountedStringData(text), length);
  host::FreeCountedString(text);
  RefreshStatus(control, window);
}

void RaiseError(control_abi::ControlHandle control) {
  control_abi::ArgumentEntry arguments[1] = {control_abi::IntegerArgument(&host::Instance(control).ErrorCode)};
  host::RaiseControlEvent(control, kEventError, arguments);
}

void HandleCommNotify(control_abi::ControlHandle control, control_abi::WindowHandle window,
                      control_abi::LParam lParam) {
  // The flags are the low 16 bits of lParam: 0x00030002 gives 0x0002.
  const auto flags = static_cast<control_abi::UInt16>(lParam & 0xFFFF);
  // With RxEvent at 0 nothing is read here. The two flags are tested separately, so one
  // notification can cause both a read and a clearing of events.
  if (host::Instance(control).RxEvent != 0 && (flags & control_abi::kCommNotifyReceive) != 0) {
    ReadAndRaiseReceive(control, window);
  }
  if ((flags & control_abi::kCommNotifyEvent) != 0) {
    // Called for its side effect of clearing these two events; the mask it returns is not used.
    GetCommEventMask(host::Instance(control).CommId, kCommEventRxChar | kCommEventError);
    RefreshStatus(control, window);
  }
}

}  // namespace rs232c

#include "serial/events.h"

#include <algorithm>
#include <array>

#include "platform/abi/control_abi.h"
#include "platform/comm/comm.h"
#include "serial/host_link.h"
#include "serial/model.h"
#include "serial/requests.h"

namespace rs232c {

void readAndRaiseReceive(control_abi::ControlHandle control, control_abi::WindowHandle window) {
  std::array<char, kReceiveBufferSize> buffer;
  const control_abi::Int16 read = ReadComm(host::instance(control).CommId, buffer.data(), kReceiveBufferSize);
  if (read > 0) {
    // Never trust a count beyond the buffer.
    const auto count = static_cast<control_abi::UInt16>(std::min<int>(read, kReceiveBufferSize));
    control_abi::ArgumentEntry arguments[1] = {host::newCountedString(buffer.data(), count)};
    host::raiseControlEvent(control, kEventReceive, arguments);
    host::freeCountedString(arguments[0]);
  }
  refreshStatus(control, window);
}

void raiseTransmit(control_abi::ControlHandle control, control_abi::WindowHandle window) {
  // Zero-filled, so an unassigned argument sends zeros rather than whatever
  // the stack held before.
  const std::array<char, kTransmitAreaSize> area{};
  control_abi::ArgumentEntry arguments[1] = {host::newCountedString(area.data(), kTransmitAreaSize)};
  host::raiseControlEvent(control, kEventTransmit, arguments);
  const control_abi::CountedStringHandle text = arguments[0];
  const auto length = static_cast<control_abi::Int16>(host::countedStringLength(text));
  if (length > 0) WriteComm(host::instance(control).CommId, host::countedStringData(text), length);
  host::freeCountedString(text);
  refreshStatus(control, window);
}

void raiseError(control_abi::ControlHandle control) {
  control_abi::ArgumentEntry arguments[1] = {control_abi::integerArgument(&host::instance(control).ErrorCode)};
  host::raiseControlEvent(control, kEventError, arguments);
}

void handleCommNotify(control_abi::ControlHandle control, control_abi::WindowHandle window, control_abi::LParam lParam) {
  const auto flags = static_cast<control_abi::UInt16>(lParam & 0xFFFF);
  if (host::instance(control).RxEvent != 0 && (flags & control_abi::kCommNotifyReceive) != 0) {
    readAndRaiseReceive(control, window);
  }
  if ((flags & control_abi::kCommNotifyEvent) != 0) {
    GetCommEventMask(host::instance(control).CommId, kCommEventRxChar | kCommEventError);
    refreshStatus(control, window);
  }
}

}  // namespace rs232c

#include "platform/forms/host/host_operations.h"

#include <algorithm>
#include <cstring>

#include "platform/forms/host/control_host.h"
#include "platform/forms/host/counted_string.h"

namespace forms::host {

struct HostOperationsImpl {
  static ControlInstance& instance(control_abi::ControlHandle control) {
    return *reinterpret_cast<ControlInstance*>(control);
  }

  static control_abi::Int16 registerControlClass(control_abi::ModuleHandle module, const control_abi::ControlModel* model) {
    if (module == nullptr || model == nullptr) return 0;
    const auto* record = static_cast<const ControlHost::ModuleRecord*>(module);
    return record->host->registerClass(*model);
  }

  static void* controlInstanceData(control_abi::ControlHandle control) { return instance(control).data(); }

  static control_abi::LResult defaultControlMessage(control_abi::ControlHandle /*control*/, control_abi::WindowHandle /*window*/,
                                            control_abi::UInt16 message, control_abi::WParam /*wParam*/, control_abi::LParam /*lParam*/) {
    // A window being created goes on being created; nothing else needs the host.
    return message == control_abi::kMsgNcCreate ? 1 : 0;
  }

  static control_abi::Int16 raiseControlEvent(control_abi::ControlHandle control, control_abi::UInt16 event, control_abi::ArgumentEntry* arguments) {
    instance(control).raise(event, arguments);
    return 0;
  }

  static const char* methodArgumentText(control_abi::TextHandle text) {
    return text == 0 ? "" : textOf(text)->c_str();
  }

  static control_abi::CountedStringHandle newCountedString(const void* bytes, control_abi::UInt16 count) {
    auto* string = new CountedString;
    if (count > 0) string->bytes.assign(static_cast<const char*>(bytes), count);
    return countedStringHandle(string);
  }

  static control_abi::Int16 freeCountedString(control_abi::CountedStringHandle string) {
    delete countedString(string);
    return 0;
  }

  static char* countedStringData(control_abi::CountedStringHandle string) { return countedString(string)->bytes.data(); }

  static control_abi::UInt16 countedStringLength(control_abi::CountedStringHandle string) {
    // Saturates, so a long text never reads as a short one.
    return static_cast<control_abi::UInt16>(std::min<std::size_t>(countedString(string)->bytes.size(), 0xFFFF));
  }
};

const control_abi::HostOperations& hostOperations() {
  static constexpr control_abi::HostOperations kOperations{
      .registerControlClass = &HostOperationsImpl::registerControlClass,
      .controlInstanceData = &HostOperationsImpl::controlInstanceData,
      .defaultControlMessage = &HostOperationsImpl::defaultControlMessage,
      .raiseControlEvent = &HostOperationsImpl::raiseControlEvent,
      .methodArgumentText = &HostOperationsImpl::methodArgumentText,
      .newCountedString = &HostOperationsImpl::newCountedString,
      .freeCountedString = &HostOperationsImpl::freeCountedString,
      .countedStringData = &HostOperationsImpl::countedStringData,
      .countedStringLength = &HostOperationsImpl::countedStringLength,
  };
  return kOperations;
}

}  // namespace forms::host

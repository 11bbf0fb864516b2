#include "platform/forms/host/host_operations.h"

#include <algorithm>
#include <cstring>

#include "platform/forms/host/control_host.h"
#include "platform/forms/host/counted_string.h"

namespace forms::host {

struct HostOperationsImpl {
  static ControlInstance& instance(abi::ControlHandle control) {
    return *reinterpret_cast<ControlInstance*>(control);
  }

  static abi::Int16 registerControlClass(abi::ModuleHandle module, const abi::ControlModel* model) {
    if (module == nullptr || model == nullptr) return 0;
    const auto* record = static_cast<const ControlHost::ModuleRecord*>(module);
    return record->host->registerClass(*model);
  }

  static void* controlInstanceData(abi::ControlHandle control) { return instance(control).data(); }

  static abi::LResult defaultControlMessage(abi::ControlHandle /*control*/, abi::WindowHandle /*window*/,
                                            abi::UInt16 message, abi::WParam /*wParam*/, abi::LParam /*lParam*/) {
    // A window being created goes on being created; nothing else needs the host.
    return message == abi::kMsgNcCreate ? 1 : 0;
  }

  static abi::Int16 raiseControlEvent(abi::ControlHandle control, abi::UInt16 event, abi::ArgumentEntry* arguments) {
    instance(control).raise(event, arguments);
    return 0;
  }

  static const char* methodArgumentText(abi::TextHandle text) {
    return text == 0 ? "" : textOf(text)->c_str();
  }

  static abi::CountedStringHandle newCountedString(const void* bytes, abi::UInt16 count) {
    auto* string = new CountedString;
    if (count > 0) string->bytes.assign(static_cast<const char*>(bytes), count);
    return countedStringHandle(string);
  }

  static abi::Int16 freeCountedString(abi::CountedStringHandle string) {
    delete countedString(string);
    return 0;
  }

  static char* countedStringData(abi::CountedStringHandle string) { return countedString(string)->bytes.data(); }

  static abi::UInt16 countedStringLength(abi::CountedStringHandle string) {
    // Saturates, so a long text never reads as a short one.
    return static_cast<abi::UInt16>(std::min<std::size_t>(countedString(string)->bytes.size(), 0xFFFF));
  }
};

const abi::HostOperations& hostOperations() {
  static constexpr abi::HostOperations kOperations{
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

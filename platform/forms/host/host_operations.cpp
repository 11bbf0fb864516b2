/*
 * Answers the calls a control library makes into the host, through one table of function pointers.
 * A handle is the plain address of a host object and is cast back without a check, so the library
 * must pass only handles it was given and whose objects still live. Instance calls go on to
 * ControlInstance and registration to ControlHost; counted strings are heap objects that last from
 * newCountedString to freeCountedString.
 */
#include "platform/forms/host/host_operations.h"

#include <algorithm>
#include <cstring>

#include "platform/forms/host/control_host.h"
#include "platform/forms/host/counted_string.h"

namespace forms::host {

struct HostOperationsImpl {
  static ControlInstance& Instance(control_abi::ControlHandle control) {
    return *reinterpret_cast<ControlInstance*>(control);
  }

  static control_abi::Int16 RegisterControlClass(control_abi::ModuleHandle module,
                                                 const control_abi::ControlModel* model) {
    if (module == nullptr || model == nullptr) return 0;
    // The module handle points at the base part of the host's ModuleRecord, which is how a static
    // callback finds its host.
    const auto* record = static_cast<const ControlHost::ModuleRecord*>(module);
    return record->host->RegisterClass(*model);
  }

  // This is the record itself, not a copy: what the control writes here is what Property reads
  // next.
  static void* ControlInstanceData(control_abi::ControlHandle control) { return Instance(control).data(); }

  static control_abi::LResult DefaultControlMessage(control_abi::ControlHandle /*control*/,
                                                    control_abi::WindowHandle /*window*/, control_abi::UInt16 message,
                                                    control_abi::WParam /*wParam*/, control_abi::LParam /*lParam*/) {
    // A window being created goes on being created; nothing else needs the host.
    return message == control_abi::kMsgNcCreate ? 1 : 0;
  }

  static control_abi::Int16 RaiseControlEvent(control_abi::ControlHandle control, control_abi::UInt16 event,
                                              control_abi::ArgumentEntry* arguments) {
    Instance(control).Raise(event, arguments);
    return 0;
  }

  static const char* MethodArgumentText(control_abi::TextHandle text) { return text == 0 ? "" : TextOf(text)->c_str(); }

  static control_abi::CountedStringHandle NewCountedString(const void* bytes, control_abi::UInt16 count) {
    auto* string = new CountedString;
    // With a count of 0 the bytes are not read, so the pointer may then be null.
    if (count > 0) string->bytes.assign(static_cast<const char*>(bytes), count);
    return GetCountedStringHandle(string);
  }

  static control_abi::Int16 FreeCountedString(control_abi::CountedStringHandle string) {
    delete GetCountedString(string);
    return 0;
  }

  // The pointer holds only until the string changes or is freed; a text handler replaces the bytes
  // during raiseControlEvent, so fetch it again afterwards.
  static char* CountedStringData(control_abi::CountedStringHandle string) {
    return GetCountedString(string)->bytes.data();
  }

  // A string of 70000 bytes is reported as 65535; a plain cast would give 4464.
  static control_abi::UInt16 CountedStringLength(control_abi::CountedStringHandle string) {
    // Saturates, so a long text never reads as a short one.
    return static_cast<control_abi::UInt16>(std::min<std::size_t>(GetCountedString(string)->bytes.size(), 0xFFFF));
  }
};

const control_abi::HostOperations& GetHostOperations() {
  // Static storage keeps the table's address valid while the program runs, so a library can hold
  // on to it.
  static constexpr control_abi::HostOperations kOperations{
      .registerControlClass = &HostOperationsImpl::RegisterControlClass,
      .controlInstanceData = &HostOperationsImpl::ControlInstanceData,
      .defaultControlMessage = &HostOperationsImpl::DefaultControlMessage,
      .raiseControlEvent = &HostOperationsImpl::RaiseControlEvent,
      .methodArgumentText = &HostOperationsImpl::MethodArgumentText,
      .newCountedString = &HostOperationsImpl::NewCountedString,
      .freeCountedString = &HostOperationsImpl::FreeCountedString,
      .countedStringData = &HostOperationsImpl::CountedStringData,
      .countedStringLength = &HostOperationsImpl::CountedStringLength,
  };
  return kOperations;
}

}  // namespace forms::host

/*
 * Keeps the module handle and forwards each host operation through the table that handle points
 * to. Attach sets the handle on entry and clears it on exit, and the other functions read it at
 * each call, so nothing of the table is cached here.
 */
#include "serial/host_link.h"

namespace rs232c::host {
namespace {

// Shared by all instances of the control; null before LibEntry and after WEP.
control_abi::ModuleHandle gModule = nullptr;

// Dereferences the handle unchecked, so a module must be attached. RegisterControlClass tests this
// itself; the control procedure tests it once, before it handles any message.
const control_abi::HostOperations& Operations() { return *gModule->operations; }

}  // namespace

void Attach(control_abi::ModuleHandle module) { gModule = module; }
control_abi::ModuleHandle Module() { return gModule; }

control_abi::Int16 RegisterControlClass(const control_abi::ControlModel& model) {
  // Returns 0 without calling the host when no module is attached.
  if (gModule == nullptr) return 0;
  return control_abi::CallHost<control_abi::HostOp::RegisterControlClass>(Operations(), gModule, &model);
}

// The host returns an untyped pointer, so the cast holds only for controls whose instance data is
// an Rs232cInstance. The reference points to the host's storage: writes through it change the
// instance itself.
Rs232cInstance& Instance(control_abi::ControlHandle control) {
  return *static_cast<Rs232cInstance*>(
      control_abi::CallHost<control_abi::HostOp::ControlInstanceData>(Operations(), control));
}

control_abi::LResult DefaultControlMessage(control_abi::ControlHandle control, control_abi::WindowHandle window,
                                           control_abi::UInt16 message, control_abi::WParam wParam,
                                           control_abi::LParam lParam) {
  return control_abi::CallHost<control_abi::HostOp::DefaultControlMessage>(Operations(), control, window, message,
                                                                           wParam, lParam);
}

// The array stays the caller's. It is passed without a length, so its size must suit the event;
// the events raised in this library pass one entry.
void RaiseControlEvent(control_abi::ControlHandle control, control_abi::UInt16 event,
                       control_abi::ArgumentEntry* arguments) {
  control_abi::CallHost<control_abi::HostOp::RaiseControlEvent>(Operations(), control, event, arguments);
}

const char* MethodArgumentText(control_abi::TextHandle text) {
  return control_abi::CallHost<control_abi::HostOp::MethodArgumentText>(Operations(), text);
}

// The caller owns the new string and must release it with FreeCountedString. The count is
// explicit, so zero bytes can be part of the content.
control_abi::CountedStringHandle NewCountedString(const void* bytes, control_abi::UInt16 count) {
  return control_abi::CallHost<control_abi::HostOp::NewCountedString>(Operations(), bytes, count);
}

void FreeCountedString(control_abi::CountedStringHandle string) {
  control_abi::CallHost<control_abi::HostOp::FreeCountedString>(Operations(), string);
}

const char* CountedStringData(control_abi::CountedStringHandle string) {
  return control_abi::CallHost<control_abi::HostOp::CountedStringData>(Operations(), string);
}

// Use this for the size of the data: the bytes may contain zeros, so a search for a terminator
// could stop too early.
control_abi::UInt16 CountedStringLength(control_abi::CountedStringHandle string) {
  return control_abi::CallHost<control_abi::HostOp::CountedStringLength>(Operations(), string);
}

}  // namespace rs232c::host

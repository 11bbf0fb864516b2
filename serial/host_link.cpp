#include "serial/host_link.h"

namespace rs232c::host {
namespace {

control_abi::ModuleHandle g_module = nullptr;

const control_abi::HostOperations& operations() { return *g_module->operations; }

}  // namespace

void attach(control_abi::ModuleHandle module) { g_module = module; }
control_abi::ModuleHandle module() { return g_module; }

control_abi::Int16 registerControlClass(const control_abi::ControlModel& model) {
  if (g_module == nullptr) return 0;
  return control_abi::callHost<control_abi::HostOp::RegisterControlClass>(operations(), g_module, &model);
}

Rs232cInstance& instance(control_abi::ControlHandle control) {
  return *static_cast<Rs232cInstance*>(control_abi::callHost<control_abi::HostOp::ControlInstanceData>(operations(), control));
}

control_abi::LResult defaultControlMessage(control_abi::ControlHandle control, control_abi::WindowHandle window, control_abi::UInt16 message,
                                   control_abi::WParam wParam, control_abi::LParam lParam) {
  return control_abi::callHost<control_abi::HostOp::DefaultControlMessage>(operations(), control, window, message, wParam, lParam);
}

void raiseControlEvent(control_abi::ControlHandle control, control_abi::UInt16 event, control_abi::ArgumentEntry* arguments) {
  control_abi::callHost<control_abi::HostOp::RaiseControlEvent>(operations(), control, event, arguments);
}

const char* methodArgumentText(control_abi::TextHandle text) {
  return control_abi::callHost<control_abi::HostOp::MethodArgumentText>(operations(), text);
}

control_abi::CountedStringHandle newCountedString(const void* bytes, control_abi::UInt16 count) {
  return control_abi::callHost<control_abi::HostOp::NewCountedString>(operations(), bytes, count);
}

void freeCountedString(control_abi::CountedStringHandle string) {
  control_abi::callHost<control_abi::HostOp::FreeCountedString>(operations(), string);
}

const char* countedStringData(control_abi::CountedStringHandle string) {
  return control_abi::callHost<control_abi::HostOp::CountedStringData>(operations(), string);
}

control_abi::UInt16 countedStringLength(control_abi::CountedStringHandle string) {
  return control_abi::callHost<control_abi::HostOp::CountedStringLength>(operations(), string);
}

}  // namespace rs232c::host

#include "serial/host_link.h"

namespace rs232c::host {
namespace {

abi::ModuleHandle g_module = nullptr;

const abi::HostOperations& operations() { return *g_module->operations; }

}  // namespace

void attach(abi::ModuleHandle module) { g_module = module; }
abi::ModuleHandle module() { return g_module; }

abi::Int16 registerControlClass(const abi::ControlModel& model) {
  if (g_module == nullptr) return 0;
  return abi::callHost<abi::HostOp::RegisterControlClass>(operations(), g_module, &model);
}

Rs232cInstance& instance(abi::ControlHandle control) {
  return *static_cast<Rs232cInstance*>(abi::callHost<abi::HostOp::ControlInstanceData>(operations(), control));
}

abi::LResult defaultControlMessage(abi::ControlHandle control, abi::WindowHandle window, abi::UInt16 message,
                                   abi::WParam wParam, abi::LParam lParam) {
  return abi::callHost<abi::HostOp::DefaultControlMessage>(operations(), control, window, message, wParam, lParam);
}

void raiseControlEvent(abi::ControlHandle control, abi::UInt16 event, abi::ArgumentEntry* arguments) {
  abi::callHost<abi::HostOp::RaiseControlEvent>(operations(), control, event, arguments);
}

const char* methodArgumentText(abi::TextHandle text) {
  return abi::callHost<abi::HostOp::MethodArgumentText>(operations(), text);
}

abi::CountedStringHandle newCountedString(const void* bytes, abi::UInt16 count) {
  return abi::callHost<abi::HostOp::NewCountedString>(operations(), bytes, count);
}

void freeCountedString(abi::CountedStringHandle string) {
  abi::callHost<abi::HostOp::FreeCountedString>(operations(), string);
}

const char* countedStringData(abi::CountedStringHandle string) {
  return abi::callHost<abi::HostOp::CountedStringData>(operations(), string);
}

abi::UInt16 countedStringLength(abi::CountedStringHandle string) {
  return abi::callHost<abi::HostOp::CountedStringLength>(operations(), string);
}

}  // namespace rs232c::host

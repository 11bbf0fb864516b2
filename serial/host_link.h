#pragma once
// The control's way to the host: the module handle kept by the library entry
// and one typed call per host operation the control uses.

#include <string_view>

#include "platform/abi/control_abi.h"
#include "serial/instance.h"

namespace rs232c::host {

void Attach(control_abi::ModuleHandle module);
control_abi::ModuleHandle Module();

control_abi::Int16 RegisterControlClass(const control_abi::ControlModel& model);
// Fetched afresh on every call, so writes made by event handlers are seen.
Rs232cInstance& Instance(control_abi::ControlHandle control);
control_abi::LResult DefaultControlMessage(control_abi::ControlHandle control, control_abi::WindowHandle window,
                                           control_abi::UInt16 message, control_abi::WParam wParam,
                                           control_abi::LParam lParam);
void RaiseControlEvent(control_abi::ControlHandle control, control_abi::UInt16 event,
                       control_abi::ArgumentEntry* arguments);
const char* MethodArgumentText(control_abi::TextHandle text);
control_abi::CountedStringHandle NewCountedString(const void* bytes, control_abi::UInt16 count);
void FreeCountedString(control_abi::CountedStringHandle string);
const char* CountedStringData(control_abi::CountedStringHandle string);
control_abi::UInt16 CountedStringLength(control_abi::CountedStringHandle string);

}  // namespace rs232c::host

#pragma once
// The control's way to the host: the module handle kept by the library entry
// and one typed call per host operation the control uses.

#include <string_view>

#include "platform/abi/control_abi.h"
#include "serial/instance.h"

namespace rs232c::host {

void attach(control_abi::ModuleHandle module);
control_abi::ModuleHandle module();

control_abi::Int16 registerControlClass(const control_abi::ControlModel& model);
// Fetched afresh on every call, so writes made by event handlers are seen.
Rs232cInstance& instance(control_abi::ControlHandle control);
control_abi::LResult defaultControlMessage(control_abi::ControlHandle control, control_abi::WindowHandle window, control_abi::UInt16 message,
                                   control_abi::WParam wParam, control_abi::LParam lParam);
void raiseControlEvent(control_abi::ControlHandle control, control_abi::UInt16 event, control_abi::ArgumentEntry* arguments);
const char* methodArgumentText(control_abi::TextHandle text);
control_abi::CountedStringHandle newCountedString(const void* bytes, control_abi::UInt16 count);
void freeCountedString(control_abi::CountedStringHandle string);
const char* countedStringData(control_abi::CountedStringHandle string);
control_abi::UInt16 countedStringLength(control_abi::CountedStringHandle string);

}  // namespace rs232c::host

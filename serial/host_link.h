#pragma once
// The control's way to the host: the module handle kept by the library entry
// and one typed call per host operation the control uses.

#include <string_view>

#include "platform/abi/control_abi.h"
#include "serial/instance.h"

namespace rs232c::host {

void attach(abi::ModuleHandle module);
abi::ModuleHandle module();

abi::Int16 registerControlClass(const abi::ControlModel& model);
// Fetched afresh on every call, so writes made by event handlers are seen.
Rs232cInstance& instance(abi::ControlHandle control);
abi::LResult defaultControlMessage(abi::ControlHandle control, abi::WindowHandle window, abi::UInt16 message,
                                   abi::WParam wParam, abi::LParam lParam);
void raiseControlEvent(abi::ControlHandle control, abi::UInt16 event, abi::ArgumentEntry* arguments);
const char* methodArgumentText(abi::TextHandle text);
abi::CountedStringHandle newCountedString(const void* bytes, abi::UInt16 count);
void freeCountedString(abi::CountedStringHandle string);
const char* countedStringData(abi::CountedStringHandle string);
abi::UInt16 countedStringLength(abi::CountedStringHandle string);

}  // namespace rs232c::host

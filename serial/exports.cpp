// The library entry, the registration and the exit routine.

#include "serial/exports.h"

#include "serial/host_link.h"
#include "serial/model.h"

extern "C" control_abi::Int16 LibEntry(control_abi::ModuleHandle module) {
  rs232c::host::Attach(module);
  return 1;
}

extern "C" control_abi::Int16 VBINITCC(control_abi::UInt16 /*version*/, control_abi::UInt16 /*runTime*/) {
  return rs232c::host::RegisterControlClass(rs232c::GetControlModel());
}

extern "C" control_abi::Int16 WEP(control_abi::Int16 /*exitKind*/) {
  rs232c::host::Attach(nullptr);
  return 1;
}

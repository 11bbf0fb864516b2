// The library entry, the registration and the exit routine.

#include "serial/exports.h"

#include "serial/host_link.h"
#include "serial/model.h"

extern "C" abi::Int16 LibEntry(abi::ModuleHandle module) {
  rs232c::host::attach(module);
  return 1;
}

extern "C" abi::Int16 VBINITCC(abi::UInt16 /*version*/, abi::UInt16 /*runTime*/) {
  return rs232c::host::registerControlClass(rs232c::controlModel());
}

extern "C" abi::Int16 WEP(abi::Int16 /*exitKind*/) {
  rs232c::host::attach(nullptr);
  return 1;
}

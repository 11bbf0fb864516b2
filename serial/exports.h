/*
 * Declares the entry points through which the host loads, registers, runs and unloads the control,
 * and checks their signatures at compile time. LibEntry must run before VBINITCC, which returns 0
 * while no module is attached; after WEP the control procedure answers 0 to every message.
 */
#pragma once
// The library's exports; everything else in it is hidden.

#include <type_traits>

#include "platform/abi/control_abi.h"

// Keeps a symbol exported even when the build hides symbols by default.
#define RS232C_EXPORT __attribute__((visibility("default")))

extern "C" {
RS232C_EXPORT control_abi::Int16 LibEntry(control_abi::ModuleHandle module);
RS232C_EXPORT control_abi::Int16 VBINITCC(control_abi::UInt16 version, control_abi::UInt16 runTime);
RS232C_EXPORT control_abi::LResult RS232CCTLPROC(control_abi::ControlHandle control, control_abi::WindowHandle window,
                                                 control_abi::UInt16 message, control_abi::WParam wParam,
                                                 control_abi::LParam lParam);
RS232C_EXPORT control_abi::Int16 WEP(control_abi::Int16 exitKind);
RS232C_EXPORT const void* LibResource(control_abi::UInt16 number, control_abi::UInt32* size);
}

// The types must match exactly, so a changed parameter or return type stops the build here instead
// of breaking a call made through the host's function pointer.
static_assert(std::is_same_v<decltype(LibEntry), control_abi::LibraryEntryProc>);
static_assert(std::is_same_v<decltype(VBINITCC), control_abi::InitControlsProc>);
static_assert(std::is_same_v<decltype(RS232CCTLPROC), control_abi::ControlProc>);
static_assert(std::is_same_v<decltype(WEP), control_abi::LibraryExitProc>);
static_assert(std::is_same_v<decltype(LibResource), control_abi::ResourceProc>);

#pragma once
// The library's exports; everything else in it is hidden.

#include <type_traits>

#include "platform/abi/control_abi.h"

#define RS232C_EXPORT __attribute__((visibility("default")))

extern "C" {
RS232C_EXPORT abi::Int16 LibEntry(abi::ModuleHandle module);
RS232C_EXPORT abi::Int16 VBINITCC(abi::UInt16 version, abi::UInt16 runTime);
RS232C_EXPORT abi::LResult RS232CCTLPROC(abi::ControlHandle control, abi::WindowHandle window, abi::UInt16 message,
                                         abi::WParam wParam, abi::LParam lParam);
RS232C_EXPORT abi::Int16 WEP(abi::Int16 exitKind);
RS232C_EXPORT const void* LibResource(abi::UInt16 number, abi::UInt32* size);
}

static_assert(std::is_same_v<decltype(LibEntry), abi::LibraryEntryProc>);
static_assert(std::is_same_v<decltype(VBINITCC), abi::InitControlsProc>);
static_assert(std::is_same_v<decltype(RS232CCTLPROC), abi::ControlProc>);
static_assert(std::is_same_v<decltype(WEP), abi::LibraryExitProc>);
static_assert(std::is_same_v<decltype(LibResource), abi::ResourceProc>);

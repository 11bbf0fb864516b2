#pragma once
// The binary contract between the custom-control host and a control library:
// what a library exports, the model record it registers with its property and
// event entries, the host operations it calls by number, and the argument
// blocks of methods and events.
//
// References, handles and argument-block entries are pointer-sized here. The
// instance record's fields stay 16-bit, property entries keep byte offsets
// into it, and wParam stays 16-bit. All texts are UTF-8.

#include <cstdint>

#include "platform/abi/abi_types.h"

namespace control_abi {

using UInt8 = std::uint8_t;

inline constexpr UInt16 kHostInterfaceVersion = 0x0200;

// Sent by the host when an instance's window goes away; the port owner must
// stop posting to that window before it returns.
inline constexpr UInt16 kMsgNcDestroy = 0x0082;
// The wParam of kMsgMethod that selects the item-adding method.
inline constexpr WParam kMethodAddItem = 1;

// ---- Model record -----------------------------------------------------------

enum ModelFlags : UInt32 {
  kModelInvisibleAtRun = 0x80,
};

enum PropertyFlags : UInt32 {
  kPropertyTypeMask = 0xFF,
  kPropertyTypeInteger = 2,      // signed 16-bit
  kPropertyTypeOnOff = 4,        // any nonzero value is on
  kPropertyTypeEnum = 6,         // 0..enumMax, one text per value
  kPropertyDirectWrite = 0x200,  // the host writes new values straight into the field
  kPropertyDirectRead = 0x2000,  // the host reads the value straight from the field
  kPropertySaved = 0x10000,      // kept with the window's layout, restored at load
};

// Properties the host serves itself; they take the place of an entry in the
// property list.
enum StandardProperty : UInt16 {
  kStandardName = 0xFFFF,
  kStandardIndex = 0xFFFE,
  kStandardLeft = 0xFFFA,
  kStandardTop = 0xFFF9,
  kStandardParent = 0xFFEB,
  kStandardTag = 0xFFE6,
};

struct PropertyEntry {
  const char* name;
  UInt32 flags;  // PropertyFlags
  UInt8 offset;  // byte offset of the 16-bit field in the instance record
  UInt8 bitInfo;
  Int32 declaredDefault;
  const char* enumTexts;  // each text NUL-ended, the list ended by an empty text; nullptr: none
  UInt8 enumMax;
};

// One slot of the property list: either a StandardProperty code or the
// address of a PropertyEntry. The list ends with a 0 slot.
using PropertyListEntry = std::uintptr_t;

inline PropertyListEntry GetPropertyListEntry(const PropertyEntry& entry) {
  return reinterpret_cast<PropertyListEntry>(&entry);
}
constexpr bool IsStandardProperty(PropertyListEntry slot) { return slot >= 0xFF00 && slot <= 0xFFFF; }
inline const PropertyEntry* PropertyEntryOf(PropertyListEntry slot) {
  return slot == 0 || IsStandardProperty(slot) ? nullptr : reinterpret_cast<const PropertyEntry*>(slot);
}

enum ArgumentType : UInt16 {
  kArgumentInteger = 1,  // the entry is the address of an Int16
  kArgumentText = 6,     // the entry is a CountedStringHandle
};

struct EventEntry {
  const char* name;
  UInt16 argumentCount;
  UInt16 argumentWords;         // size of the argument block in 16-bit words
  const UInt16* argumentTypes;  // ArgumentType, one per argument
  const char* profile;          // e.g. "RxString As String"
  UInt32 flags;
};

// The procedure through which the host hands an instance its messages.
using ControlProc = LResult(ControlHandle control, WindowHandle window, UInt16 message, WParam wParam, LParam lParam);

struct ControlModel {
  UInt16 hostVersion;  // kHostInterfaceVersion
  UInt32 flags;        // ModelFlags
  ControlProc* procedure;
  UInt16 classStyle;
  UInt32 defaultWindowStyle;
  UInt16 instanceDataSize;  // bytes of the host-owned instance record
  UInt16 paletteBitmap;     // resource number of the first palette picture
  const char* defaultName;  // instances are named from it: "Name1", "Name2", ...
  const char* className;
  const char* parentClass;              // nullptr: none
  const PropertyListEntry* properties;  // ended by 0
  const EventEntry* const* events;      // ended by nullptr
  UInt8 defaultProperty;                // index into the property list
  UInt8 defaultEvent;                   // index into the event list
  UInt8 valueProperty;                  // index into the property list
};

// ---- Argument blocks --------------------------------------------------------

// One entry per argument, in declaration order (see ArgumentType).
using ArgumentEntry = std::uintptr_t;

inline ArgumentEntry IntegerArgument(Int16* value) { return reinterpret_cast<ArgumentEntry>(value); }
inline Int16* IntegerArgumentOf(ArgumentEntry entry) { return reinterpret_cast<Int16*>(entry); }

// lParam of kMsgMethod: the count of arguments that follow, then the item text.
struct MethodArguments {
  ArgumentEntry argumentCount;
  TextHandle text;
};

// ---- Host operations --------------------------------------------------------

struct HostModule;
using ModuleHandle = const HostModule*;

enum class HostOp : UInt16 {
  RegisterControlClass = 0,
  ControlInstanceData = 1,
  DefaultControlMessage = 2,
  RaiseControlEvent = 3,
  MethodArgumentText = 8,
  NewCountedString = 20,
  FreeCountedString = 22,
  CountedStringData = 23,
  CountedStringLength = 24,
};

struct HostOperations {
  // Nonzero when the class is registered.
  Int16 (*registerControlClass)(ModuleHandle module, const ControlModel* model);
  // The instance record; the same address for the instance's whole life.
  void* (*controlInstanceData)(ControlHandle control);
  LResult (*defaultControlMessage)(ControlHandle control, WindowHandle window, UInt16 message, WParam wParam,
                                   LParam lParam);
  // Returns after the program's handler ran; the handler may have changed the
  // block and the strings behind its handles.
  Int16 (*raiseControlEvent)(ControlHandle control, UInt16 event, ArgumentEntry* arguments);
  // NUL-ended text, valid during the method call.
  const char* (*methodArgumentText)(TextHandle text);
  // A copy of exactly `count` bytes, NUL bytes included.
  CountedStringHandle (*newCountedString)(const void* bytes, UInt16 count);
  Int16 (*freeCountedString)(CountedStringHandle string);
  char* (*countedStringData)(CountedStringHandle string);
  // Lengths beyond 0xFFFF read as 0xFFFF.
  UInt16 (*countedStringLength)(CountedStringHandle string);
};

// The typed slot of each operation number.
template <HostOp op>
struct HostOperationSlot;
#define ABI_HOST_OPERATION_SLOT(op, member)               \
  template <>                                             \
  struct HostOperationSlot<HostOp::op> {                  \
    static constexpr auto slot = &HostOperations::member; \
  }
ABI_HOST_OPERATION_SLOT(RegisterControlClass, registerControlClass);
ABI_HOST_OPERATION_SLOT(ControlInstanceData, controlInstanceData);
ABI_HOST_OPERATION_SLOT(DefaultControlMessage, defaultControlMessage);
ABI_HOST_OPERATION_SLOT(RaiseControlEvent, raiseControlEvent);
ABI_HOST_OPERATION_SLOT(MethodArgumentText, methodArgumentText);
ABI_HOST_OPERATION_SLOT(NewCountedString, newCountedString);
ABI_HOST_OPERATION_SLOT(FreeCountedString, freeCountedString);
ABI_HOST_OPERATION_SLOT(CountedStringData, countedStringData);
ABI_HOST_OPERATION_SLOT(CountedStringLength, countedStringLength);
#undef ABI_HOST_OPERATION_SLOT

// Calls host operation `op` with its own parameter types.
template <HostOp op, class... Args>
auto CallHost(const HostOperations& operations, Args... args) {
  return (operations.*HostOperationSlot<op>::slot)(args...);
}

// What the module handle refers to: the host's side of one loaded library.
struct HostModule {
  UInt16 hostVersion;
  const HostOperations* operations;
};

// ---- Library exports --------------------------------------------------------

// Library entry, run once after loading: keeps the module handle; returns 1.
using LibraryEntryProc = Int16(ModuleHandle module);
// Registers the library's control classes; nonzero on success.
using InitControlsProc = Int16(UInt16 version, UInt16 runTime);
// Run before unloading; returns 1.
using LibraryExitProc = Int16(Int16 exitKind);
// A resource by number (a whole .bmp file for a bitmap); nullptr when absent.
using ResourceProc = const void*(UInt16 number, UInt32* size);

inline constexpr const char* kLibraryEntrySymbol = "LibEntry";
inline constexpr const char* kInitControlsSymbol = "VBINITCC";
inline constexpr const char* kLibraryExitSymbol = "WEP";
inline constexpr const char* kResourceSymbol = "LibResource";

inline constexpr Int16 kExitUnload = 0;  // exitKind: the library is being unloaded

}  // namespace control_abi

/*
 * Builds the static tables that describe the control to the host: properties, events and the model
 * record that ties them together. Each of the control's own properties is an offset into
 * Rs232cInstance plus flags, so a property value and the field that the port code in
 * serial/requests.cpp reads are the same memory. Positions carry meaning: an enum text's place is
 * the stored value, an event's place is its number, and the model picks its default and value
 * properties by index. CommId has no entry, so the port id is not offered as a property.
 */
#include "serial/model.h"

#include <cstddef>

#include "serial/exports.h"
#include "serial/instance.h"

namespace rs232c {
namespace {

using control_abi::PropertyEntry;

constexpr control_abi::UInt32 kDirect = control_abi::kPropertyDirectRead | control_abi::kPropertyDirectWrite;
constexpr control_abi::UInt32 kSaved = control_abi::kPropertySaved;

// `enumMax` is the highest valid index, not the number of texts: three ports give 2.
constexpr PropertyEntry Property(const char* name, control_abi::UInt32 type, std::size_t offset,
                                 control_abi::UInt32 saved, const char* enumTexts = nullptr,
                                 control_abi::UInt8 enumMax = 0) {
  // The offset is narrowed to eight bits. The record is 36 bytes and its last field sits at 34, so
  // all offsets fit; a field placed past 255 would silently wrap onto another one.
  return PropertyEntry{name, type | kDirect | saved, static_cast<control_abi::UInt8>(offset), 0, 0, enumTexts, enumMax};
}

// Each text NUL-ended; the implicit NUL of the literal ends the list.
constexpr const char kPortNames[] =
    "0 - COM1\0"
    "1 - COM2\0"
    "2 - COM3\0";
// The order must match kSpeeds in ApplyLineSettings, which uses the stored value as an index: 3
// shows 9600 here and selects kCommSpeed9600 there.
constexpr const char kBaudRates[] =
    "0 - 1200ﾎﾞｰ\0"
    "1 - 2400ﾎﾞｰ\0"
    "2 - 4800ﾎﾞｰ\0"
    "3 - 9600ﾎﾞｰ\0"
    "4 - 19200ﾎﾞｰ\0"
    "5 - 38400ﾎﾞｰ\0"
    "6 - 57600ﾎﾞｰ\0"
    "7 - 115200ﾎﾞｰ\0";
constexpr const char kByteSizes[] =
    "0 - 7ﾋﾞｯﾄ\0"
    "1 - 8ﾋﾞｯﾄ\0";
// Even comes before odd here, while the device control block has them the other way round;
// ApplyLineSettings translates, so 1 (even) becomes 2 there.
constexpr const char kParities[] =
    "0 - なし\0"
    "1 - 偶数\0"
    "2 - 奇数\0";
constexpr const char kStopBits[] =
    "0 - 1ﾋﾞｯﾄ\0"
    "1 - 1.5ﾋﾞｯﾄ\0"
    "2 - 2ﾋﾞｯﾄ\0";

// Taking offsets from the struct keeps the entries right when its fields move.
#define FIELD(name) offsetof(Rs232cInstance, name)
constexpr PropertyEntry kPortName =
    Property("PortName", control_abi::kPropertyTypeEnum, FIELD(PortName), kSaved, kPortNames, 2);
constexpr PropertyEntry kBaudRate =
    Property("BaudRate", control_abi::kPropertyTypeEnum, FIELD(BaudRate), kSaved, kBaudRates, 7);
constexpr PropertyEntry kByteSize =
    Property("ByteSize", control_abi::kPropertyTypeEnum, FIELD(ByteSize), kSaved, kByteSizes, 1);
constexpr PropertyEntry kParity =
    Property("Parity", control_abi::kPropertyTypeEnum, FIELD(Parity), kSaved, kParities, 2);
constexpr PropertyEntry kStopBitsEntry =
    Property("StopBits", control_abi::kPropertyTypeEnum, FIELD(StopBits), kSaved, kStopBits, 2);
constexpr PropertyEntry kDtrDsr = Property("DtrDsr", control_abi::kPropertyTypeOnOff, FIELD(DtrDsr), kSaved);
constexpr PropertyEntry kRtsCts = Property("RtsCts", control_abi::kPropertyTypeOnOff, FIELD(RtsCts), kSaved);
constexpr PropertyEntry kXonXoff = Property("XonXoff", control_abi::kPropertyTypeOnOff, FIELD(XonXoff), kSaved);
constexpr PropertyEntry kErrEvent = Property("ErrEvent", control_abi::kPropertyTypeOnOff, FIELD(ErrEvent), kSaved);
constexpr PropertyEntry kRxEvent = Property("RxEvent", control_abi::kPropertyTypeOnOff, FIELD(RxEvent), kSaved);
// Handed to the driver when the port opens or on REQ_RX_RESUME, and only while RxEvent is nonzero,
// so a change on an open port waits for one of these.
constexpr PropertyEntry kRxEvtSize = Property("RxEvtSize", control_abi::kPropertyTypeInteger, FIELD(RxEvtSize), kSaved);
// Not saved: RefreshStatus overwrites it with the queue count, capped at 32767.
constexpr PropertyEntry kRxDataLength =
    Property("RxDataLength", control_abi::kPropertyTypeInteger, FIELD(RxDataLength), 0);
constexpr PropertyEntry kTxDataLength =
    Property("TxDataLength", control_abi::kPropertyTypeInteger, FIELD(TxDataLength), 0);
// Read when the port is opened; a later change leaves the open queue as it is.
constexpr PropertyEntry kRxBuffSize =
    Property("RxBuffSize", control_abi::kPropertyTypeInteger, FIELD(RxBuffSize), kSaved);
constexpr PropertyEntry kTxBuffSize =
    Property("TxBuffSize", control_abi::kPropertyTypeInteger, FIELD(TxBuffSize), kSaved);
// Directly writable like the rest, so it can differ from the port's real state; ReleasePort
// therefore goes by CommId.
constexpr PropertyEntry kStatus = Property("Status", control_abi::kPropertyTypeInteger, FIELD(Status), 0);
constexpr PropertyEntry kErrorCode = Property("ErrorCode", control_abi::kPropertyTypeInteger, FIELD(ErrorCode), 0);
#undef FIELD

// Entries 0..5 are the host's standard properties; 6..22 the control's own.
const control_abi::PropertyListEntry kProperties[] = {
    control_abi::kStandardName,
    control_abi::kStandardIndex,
    control_abi::kStandardLeft,
    control_abi::kStandardTop,
    control_abi::kStandardParent,
    control_abi::kStandardTag,
    control_abi::GetPropertyListEntry(kPortName),
    control_abi::GetPropertyListEntry(kBaudRate),
    control_abi::GetPropertyListEntry(kByteSize),
    control_abi::GetPropertyListEntry(kParity),
    control_abi::GetPropertyListEntry(kStopBitsEntry),
    control_abi::GetPropertyListEntry(kDtrDsr),
    control_abi::GetPropertyListEntry(kRtsCts),
    control_abi::GetPropertyListEntry(kXonXoff),
    control_abi::GetPropertyListEntry(kErrEvent),
    control_abi::GetPropertyListEntry(kRxEvent),
    control_abi::GetPropertyListEntry(kRxEvtSize),
    control_abi::GetPropertyListEntry(kRxDataLength),
    control_abi::GetPropertyListEntry(kTxDataLength),
    control_abi::GetPropertyListEntry(kRxBuffSize),
    control_abi::GetPropertyListEntry(kTxBuffSize),
    control_abi::GetPropertyListEntry(kStatus),
    control_abi::GetPropertyListEntry(kErrorCode),
    0,
};

constexpr control_abi::UInt16 kTextArgument[] = {control_abi::kArgumentText};
constexpr control_abi::UInt16 kIntegerArgument[] = {control_abi::kArgumentInteger};
// Counted in 16-bit words, hence the division by two.
constexpr control_abi::UInt16 kOneArgumentWords = sizeof(control_abi::ArgumentEntry) / 2;

constexpr control_abi::EventEntry kReceive{"Receive", 1, kOneArgumentWords, kTextArgument, "RxString As String", 0};
constexpr control_abi::EventEntry kTransmit{"Transmit", 1, kOneArgumentWords, kTextArgument, "TxString As String", 0};
constexpr control_abi::EventEntry kError{"Error", 1, kOneArgumentWords, kIntegerArgument, "ErrorCode As Integer", 0};

// The order must agree with kEventReceive, kEventTransmit and kEventError (0, 1, 2); the null
// pointer ends the list.
constexpr const control_abi::EventEntry* kEvents[] = {&kReceive, &kTransmit, &kError, nullptr};

// The property indexes count from the start of kProperties, standard entries included: six of
// those put PortName at 6, and Status follows fifteen places later at 21. Inserting or moving an
// entry before either means changing these numbers too.
const control_abi::ControlModel kModel{
    .hostVersion = control_abi::kHostInterfaceVersion,
    .flags = control_abi::kModelInvisibleAtRun,
    .procedure = &RS232CCTLPROC,
    .classStyle = 0,
    .defaultWindowStyle = 0,
    .instanceDataSize = sizeof(Rs232cInstance),
    .paletteBitmap = kPaletteBitmap,
    .defaultName = "Rs232c",
    .className = "RS232C",
    .parentClass = nullptr,
    .properties = kProperties,
    .events = kEvents,
    .defaultProperty = 6,  // PortName
    .defaultEvent = kEventError,
    .valueProperty = 21,  // Status
};

}  // namespace

// Refers to the one static record, so it and its lists stay valid for the whole run and the caller
// frees nothing.
const control_abi::ControlModel& GetControlModel() { return kModel; }

}  // namespace rs232c

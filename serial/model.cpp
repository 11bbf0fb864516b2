#include "serial/model.h"

#include <cstddef>

#include "serial/exports.h"
#include "serial/instance.h"

namespace rs232c {
namespace {

using abi::PropertyEntry;

constexpr abi::UInt32 kDirect = abi::kPropertyDirectRead | abi::kPropertyDirectWrite;
constexpr abi::UInt32 kSaved = abi::kPropertySaved;

constexpr PropertyEntry property(const char* name, abi::UInt32 type, std::size_t offset, abi::UInt32 saved,
                                 const char* enumTexts = nullptr, abi::UInt8 enumMax = 0) {
  return PropertyEntry{name, type | kDirect | saved, static_cast<abi::UInt8>(offset), 0, 0, enumTexts, enumMax};
}

// Each text NUL-ended; the implicit NUL of the literal ends the list.
constexpr const char kPortNames[] = "0 - COM1\0" "1 - COM2\0" "2 - COM3\0";
constexpr const char kBaudRates[] = "0 - 1200ﾎﾞｰ\0" "1 - 2400ﾎﾞｰ\0" "2 - 4800ﾎﾞｰ\0" "3 - 9600ﾎﾞｰ\0"
                                  "4 - 19200ﾎﾞｰ\0" "5 - 38400ﾎﾞｰ\0" "6 - 57600ﾎﾞｰ\0" "7 - 115200ﾎﾞｰ\0";
constexpr const char kByteSizes[] = "0 - 7ﾋﾞｯﾄ\0" "1 - 8ﾋﾞｯﾄ\0";
constexpr const char kParities[] = "0 - なし\0" "1 - 偶数\0" "2 - 奇数\0";
constexpr const char kStopBits[] = "0 - 1ﾋﾞｯﾄ\0" "1 - 1.5ﾋﾞｯﾄ\0" "2 - 2ﾋﾞｯﾄ\0";

#define FIELD(name) offsetof(Rs232cInstance, name)
constexpr PropertyEntry kPortName = property("PortName", abi::kPropertyTypeEnum, FIELD(PortName), kSaved, kPortNames, 2);
constexpr PropertyEntry kBaudRate = property("BaudRate", abi::kPropertyTypeEnum, FIELD(BaudRate), kSaved, kBaudRates, 7);
constexpr PropertyEntry kByteSize = property("ByteSize", abi::kPropertyTypeEnum, FIELD(ByteSize), kSaved, kByteSizes, 1);
constexpr PropertyEntry kParity = property("Parity", abi::kPropertyTypeEnum, FIELD(Parity), kSaved, kParities, 2);
constexpr PropertyEntry kStopBitsEntry = property("StopBits", abi::kPropertyTypeEnum, FIELD(StopBits), kSaved, kStopBits, 2);
constexpr PropertyEntry kDtrDsr = property("DtrDsr", abi::kPropertyTypeOnOff, FIELD(DtrDsr), kSaved);
constexpr PropertyEntry kRtsCts = property("RtsCts", abi::kPropertyTypeOnOff, FIELD(RtsCts), kSaved);
constexpr PropertyEntry kXonXoff = property("XonXoff", abi::kPropertyTypeOnOff, FIELD(XonXoff), kSaved);
constexpr PropertyEntry kErrEvent = property("ErrEvent", abi::kPropertyTypeOnOff, FIELD(ErrEvent), kSaved);
constexpr PropertyEntry kRxEvent = property("RxEvent", abi::kPropertyTypeOnOff, FIELD(RxEvent), kSaved);
constexpr PropertyEntry kRxEvtSize = property("RxEvtSize", abi::kPropertyTypeInteger, FIELD(RxEvtSize), kSaved);
constexpr PropertyEntry kRxDataLength = property("RxDataLength", abi::kPropertyTypeInteger, FIELD(RxDataLength), 0);
constexpr PropertyEntry kTxDataLength = property("TxDataLength", abi::kPropertyTypeInteger, FIELD(TxDataLength), 0);
constexpr PropertyEntry kRxBuffSize = property("RxBuffSize", abi::kPropertyTypeInteger, FIELD(RxBuffSize), kSaved);
constexpr PropertyEntry kTxBuffSize = property("TxBuffSize", abi::kPropertyTypeInteger, FIELD(TxBuffSize), kSaved);
constexpr PropertyEntry kStatus = property("Status", abi::kPropertyTypeInteger, FIELD(Status), 0);
constexpr PropertyEntry kErrorCode = property("ErrorCode", abi::kPropertyTypeInteger, FIELD(ErrorCode), 0);
#undef FIELD

// Entries 0..5 are the host's standard properties; 6..22 the control's own.
const abi::PropertyListEntry kProperties[] = {
    abi::kStandardName,
    abi::kStandardIndex,
    abi::kStandardLeft,
    abi::kStandardTop,
    abi::kStandardParent,
    abi::kStandardTag,
    abi::propertyListEntry(kPortName),
    abi::propertyListEntry(kBaudRate),
    abi::propertyListEntry(kByteSize),
    abi::propertyListEntry(kParity),
    abi::propertyListEntry(kStopBitsEntry),
    abi::propertyListEntry(kDtrDsr),
    abi::propertyListEntry(kRtsCts),
    abi::propertyListEntry(kXonXoff),
    abi::propertyListEntry(kErrEvent),
    abi::propertyListEntry(kRxEvent),
    abi::propertyListEntry(kRxEvtSize),
    abi::propertyListEntry(kRxDataLength),
    abi::propertyListEntry(kTxDataLength),
    abi::propertyListEntry(kRxBuffSize),
    abi::propertyListEntry(kTxBuffSize),
    abi::propertyListEntry(kStatus),
    abi::propertyListEntry(kErrorCode),
    0,
};

constexpr abi::UInt16 kTextArgument[] = {abi::kArgumentText};
constexpr abi::UInt16 kIntegerArgument[] = {abi::kArgumentInteger};
constexpr abi::UInt16 kOneArgumentWords = sizeof(abi::ArgumentEntry) / 2;

constexpr abi::EventEntry kReceive{"Receive", 1, kOneArgumentWords, kTextArgument, "RxString As String", 0};
constexpr abi::EventEntry kTransmit{"Transmit", 1, kOneArgumentWords, kTextArgument, "TxString As String", 0};
constexpr abi::EventEntry kError{"Error", 1, kOneArgumentWords, kIntegerArgument, "ErrorCode As Integer", 0};

constexpr const abi::EventEntry* kEvents[] = {&kReceive, &kTransmit, &kError, nullptr};

const abi::ControlModel kModel{
    .hostVersion = abi::kHostInterfaceVersion,
    .flags = abi::kModelInvisibleAtRun,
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
    .defaultProperty = 6,   // PortName
    .defaultEvent = kEventError,
    .valueProperty = 21,    // Status
};

}  // namespace

const abi::ControlModel& controlModel() { return kModel; }

}  // namespace rs232c

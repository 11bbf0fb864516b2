// The control's requests, line configuration and events, run through the real
// host with the control linked in and the comm layer replaced by a recording
// fake.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/forms/host/control_host.h"
#include "serial/exports.h"
#include "tests/support/fake_comm.h"

namespace {

using forms::host::ControlHost;
using forms::host::ControlInstance;
using forms::host::SavedLayout;
using Calls = std::vector<std::string>;

// Differs from COM1's id 0, so a mix-up of the two shows. A second device opened without a reset
// gets 4, and a reset starts again at 3.
constexpr control_abi::Int16 kId = 3;  // the fake's first device id

// Bytes as readable text: printable ASCII as is, everything else as \xNN.
std::string Shown(const std::string& bytes) {
  std::string text;
  // Unsigned, because where char is signed a byte such as 0xAA would be negative and print as
  // \xFFFFFFAA instead of \xAA.
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return text;
}

// Long byte strings shortened to their start, length and count of zero bytes.
std::string Described(const std::string& bytes) {
  // Up to 32 bytes are shown whole. Beyond that 1024 times 'x' becomes "xxxxxxxx... (1024 bytes, 0
  // zero)", so two long strings compare equal here when their first 8 bytes, length and count of
  // zeros agree.
  if (bytes.size() <= 32) return Shown(bytes);
  const auto zeros = std::count(bytes.begin(), bytes.end(), '\0');
  return Shown(bytes.substr(0, 8)) + "... (" + std::to_string(bytes.size()) + " bytes, " + std::to_string(zeros) +
         " zero)";
}

std::vector<std::string> Described(const std::vector<std::string>& strings) {
  std::vector<std::string> result;
  for (const auto& s : strings) result.push_back(Described(s));
  return result;
}

// Holds one control instance and the two logs the tests compare: comm calls in the fake's record
// and raised events in events_. The fake's script decides what the comm calls answer. Tests change
// the script after Renew, which puts it back to its defaults, and usually after Open, whose own
// refresh would use up scripted values.
class Control : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_comm::Reset();
    std::string error;
    ASSERT_TRUE(host_.Load(&error)) << error;
    rs_ = Fresh();
  }

  // A new instance with the given saved properties, events recorded, and
  // the record of comm calls cleared.
  std::unique_ptr<ControlInstance> Fresh(const SavedLayout& layout = {}) {
    auto instance = host_.Create("RS232C", "Rs232c1", layout);
    events_.clear();
    instance->OnText("Receive", [this](std::string& s) { events_.push_back("Receive(" + Described(s) + ")"); });
    // Leaves the text as it was offered, so a transmit request under this handler writes the
    // untouched 1024-byte area.
    instance->OnText("Transmit",
                     [this](std::string& s) { events_.push_back("Transmit(" + std::to_string(s.size()) + ")"); });
    instance->OnInteger("Error", [this](std::int16_t& e) { events_.push_back("Error(" + std::to_string(e) + ")"); });
    // Comes last, so that calls made while the instance was created do not show up in a test's
    // expected list. The script is left as it is; a fake reset is what restores that.
    fake_comm::GetRecord() = {};
    return instance;
  }

  // Replaces the instance with a new one on a fresh comm layer.
  void Renew(const SavedLayout& layout = {}) {
    // The old instance goes first because destroying an open one makes comm calls. Were it
    // replaced only by the assignment below, those calls would come after Fresh has emptied the
    // record and be taken for the new instance's.
    rs_.reset();
    fake_comm::Reset();
    rs_ = Fresh(layout);
  }

  // Opens the port of `rs` and forgets the calls that took.
  void Open() {
    // A failed ASSERT returns from this helper alone and the calling test carries on. Status reads
    // 0 when open, 1 when closed and 2 while a break is on.
    ASSERT_EQ(rs_->Method("REQ_OPEN"), 0);
    ASSERT_EQ(rs_->Property("Status"), 0);
    fake_comm::GetRecord().calls.clear();
    events_.clear();
  }

  void Notify(control_abi::UInt16 flags) {
    // Goes through the message queue as a real notification would, then delivers it at once. A
    // test that needs something to happen between the posting and the delivery has to post by
    // itself.
    rs_->Window()->post(rs_->Window(), control_abi::kMsgCommNotify, static_cast<control_abi::WParam>(kId), flags);
    host_.DeliverPosted();
  }

  const Calls& GetCalls() { return fake_comm::GetRecord().calls; }

  // Declared before rs_, since members are destroyed in reverse order and the instance has to be
  // gone before its host.
  ControlHost host_{forms::host::LibraryExports{&LibEntry, &VBINITCC, &WEP, nullptr}};
  std::unique_ptr<ControlInstance> rs_;
  std::vector<std::string> events_;
};

// What a successful open with the creation defaults does, in order: open, read the device's
// settings, write them back changed, ask for events and notifications, raise DTR, refresh. The
// notification test picks out the fifth entry by its index, so a new call in front of it moves
// that index.
const Calls kOpenCalls = {
    "OpenComm(COM1,256,256)",
    "GetCommState(3)",
    "SetCommState(3)",
    "SetCommEventMask(3,0x81)",
    "EnableCommNotification(3,window,-1,-1)",
    "EscapeCommFunction(3,5)",
    "GetCommError(3)",
};

TEST_F(Control, RequestsAreRecognisedByTheWholeTextAndRunOnAClosedInstanceWithIdMinusOne) {
  struct Row {
    const char* text;
    int result;
    Calls calls;
    std::vector<std::string> events;
  };
  // Apart from open and close, a recognised request makes its own comm call on id -1 and then
  // refreshes with GetCommError. That is why REQ_ERR_CLEAR lists GetCommError twice. REQ_ERR_EVENT
  // makes no comm call and reports the 9 put into ErrorCode below. The last five rows differ from
  // REQ_OPEN by case, a blank, a missing letter or all of the text, and give 5.
  const std::vector<Row> rows = {
      {"REQ_OPEN", 0, kOpenCalls, {}},
      {"REQ_CLOSE", 0, {}, {}},
      {"REQ_BREAK_ON", 0, {"SetCommBreak(-1)", "GetCommError(-1)"}, {}},
      {"REQ_BREAK_OFF", 0, {"ClearCommBreak(-1)", "GetCommError(-1)"}, {}},
      {"REQ_ERR_CLEAR", 0, {"GetCommError(-1)", "GetCommError(-1)"}, {}},
      {"REQ_RX_CLEAR", 0, {"FlushComm(-1,1)", "GetCommError(-1)"}, {}},
      {"REQ_TX_CLEAR", 0, {"FlushComm(-1,0)", "GetCommError(-1)"}, {}},
      {"REQ_ERR_EVENT", 0, {}, {"Error(9)"}},
      {"REQ_RX_EVENT", 0, {"ReadComm(-1,1024)", "GetCommError(-1)"}, {}},
      {"REQ_TX_EVENT", 0, {"WriteComm(-1,1024)", "GetCommError(-1)"}, {"Transmit(1024)"}},
      {"REQ_RX_QUIET", 0, {"EnableCommQuietReceive(-1,1)", "GetCommError(-1)"}, {}},
      {"REQ_RX_HOLD", 0, {"EnableCommNotification(-1,window,-1,-1)", "GetCommError(-1)"}, {}},
      {"REQ_RX_RESUME", 0, {"EnableCommNotification(-1,window,-1,-1)", "GetCommError(-1)"}, {}},
      {"req_open", 5, {}, {}},
      {"REQ_OPEN ", 5, {}, {}},
      {" REQ_OPEN", 5, {}, {}},
      {"REQ_OPE", 5, {}, {}},
      {"", 5, {}, {}},
  };
  const std::vector<const char*> properties = {"PortName",  "BaudRate",     "ByteSize",     "Parity",     "StopBits",
                                               "DtrDsr",    "RtsCts",       "XonXoff",      "ErrEvent",   "RxEvent",
                                               "RxEvtSize", "RxDataLength", "TxDataLength", "RxBuffSize", "TxBuffSize",
                                               "Status",    "ErrorCode"};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("request '") + row.text + "'");
    Renew();
    // Values only a refresh would overwrite.
    for (const char* p : {"RxDataLength", "TxDataLength", "ErrorCode"}) rs_->SetProperty(p, 9);
    std::vector<int> before;
    for (const char* p : properties) before.push_back(rs_->Property(p));
    EXPECT_EQ(rs_->Method(row.text), row.result);
    EXPECT_EQ(GetCalls(), row.calls);
    EXPECT_EQ(events_, row.events);
    // An unrecognised text must not even refresh: the 9s stored beforehand would have been
    // overwritten by the counts and the error word just read.
    if (row.result == 5) {
      for (std::size_t i = 0; i < properties.size(); ++i)
        EXPECT_EQ(rs_->Property(properties[i]), before[i]) << properties[i];
    } else if (std::string_view(row.text) != "REQ_OPEN") {
      EXPECT_EQ(rs_->Property("Status"), 1) << "refusals on id -1 move nothing";
    }
  }
}

TEST_F(Control, TheMethodMessageWithAnotherWParamIsNoRequest) {
  const std::string text = "REQ_OPEN";
  // The text handle is the address of the local string, which has to live until the message
  // returns. The arguments are a proper REQ_OPEN, so the wParam of 2 is the one thing that can
  // turn it away.
  control_abi::MethodArguments arguments{1, reinterpret_cast<control_abi::TextHandle>(&text)};
  EXPECT_EQ(rs_->SendMessage(control_abi::kMsgMethod, 2, reinterpret_cast<control_abi::LParam>(&arguments)), 0);
  // This is the check that decides, because 0 is also what a request that was carried out returns.
  EXPECT_TRUE(GetCalls().empty());
}

TEST_F(Control, OpenTranslatesTheLinePropertiesIntoTheDeviceControlBlock) {
  // Each value differs from what the control would write itself, so a field that was kept can be
  // told from one that was set.
  CommDeviceControl device{};
  device.BaudRate = 0x1234;
  device.ByteSize = 6;
  device.Parity = 4;
  device.StopBits = 9;
  device.RlsTimeout = 111;
  device.CtsTimeout = 222;
  device.DsrTimeout = 333;
  device.XonChar = 'a';
  device.XoffChar = 'b';
  device.XonLim = 7;
  device.XoffLim = 8;
  device.PeChar = 'p';
  device.EofChar = 'e';
  device.EvtChar = 'v';
  device.TxDelay = 444;

  struct Row {
    const char* name;
    SavedLayout layout;
    control_abi::UInt16 deviceFlags;
    const char* openCall;
    control_abi::UInt16 baudRate, byteSize, parity, stopBits, flags, ctsTimeout, dsrTimeout;
  };
  constexpr control_abi::UInt16 kKept = 0xEEEE;  // "the device's value"
  // BaudRate 0 gives 0xFF13 and 7 gives 0xFF1A, one code per step, while 8 and -1 leave the
  // device's speed. Parity swaps its numbers on the way: property 1 is even and becomes 2,
  // property 2 is odd and becomes 1. ByteSize 0 becomes 7 bits. A CTS timeout of 30 goes with
  // RtsCts, a DSR timeout of 30 with DtrDsr, and 0 with either one off.
  const std::vector<Row> rows = {
      {"creation defaults", {}, 0x0000, "OpenComm(COM1,256,256)", 0xFF16, 8, 0, 0, 0x400D, 30, 0},
      {"other flag bits kept", {}, 0xFFFF, "OpenComm(COM1,256,256)", 0xFF16, 8, 0, 0, 0xDC6D, 30, 0},
      {"COM3 at 4800, queue sizes",
       {{"PortName", 2}, {"BaudRate", 2}, {"RxBuffSize", 1024}, {"TxBuffSize", 512}},
       0,
       "OpenComm(COM3,1024,512)",
       0xFF15,
       8,
       0,
       0,
       0x400D,
       30,
       0},
      {"COM2 at 1200", {{"PortName", 1}, {"BaudRate", 0}}, 0, "OpenComm(COM2,256,256)", 0xFF13, 8, 0, 0, 0x400D, 30, 0},
      {"2400", {{"BaudRate", 1}}, 0, "OpenComm(COM1,256,256)", 0xFF14, 8, 0, 0, 0x400D, 30, 0},
      {"19200", {{"BaudRate", 4}}, 0, "OpenComm(COM1,256,256)", 0xFF17, 8, 0, 0, 0x400D, 30, 0},
      {"38400", {{"BaudRate", 5}}, 0, "OpenComm(COM1,256,256)", 0xFF18, 8, 0, 0, 0x400D, 30, 0},
      {"57600", {{"BaudRate", 6}}, 0, "OpenComm(COM1,256,256)", 0xFF19, 8, 0, 0, 0x400D, 30, 0},
      {"115200", {{"BaudRate", 7}}, 0, "OpenComm(COM1,256,256)", 0xFF1A, 8, 0, 0, 0x400D, 30, 0},
      {"unknown speeds keep the device's",
       {{"BaudRate", 8}},
       0,
       "OpenComm(COM1,256,256)",
       kKept,
       8,
       0,
       0,
       0x400D,
       30,
       0},
      {"negative speed keeps the device's",
       {{"BaudRate", -1}},
       0,
       "OpenComm(COM1,256,256)",
       kKept,
       8,
       0,
       0,
       0x400D,
       30,
       0},
      {"7 bits, even parity",
       {{"ByteSize", 0}, {"Parity", 1}},
       0,
       "OpenComm(COM1,256,256)",
       0xFF16,
       7,
       2,
       0,
       0x400D,
       30,
       0},
      {"odd parity, 1.5 stop bits",
       {{"Parity", 2}, {"StopBits", 1}},
       0,
       "OpenComm(COM1,256,256)",
       0xFF16,
       8,
       1,
       1,
       0x400D,
       30,
       0},
      {"unknown size, parity, stop bits kept",
       {{"ByteSize", 2}, {"Parity", 3}, {"StopBits", 3}},
       0,
       "OpenComm(COM1,256,256)",
       0xFF16,
       kKept,
       kKept,
       kKept,
       0x400D,
       30,
       0},
      {"two stop bits", {{"StopBits", 2}}, 0, "OpenComm(COM1,256,256)", 0xFF16, 8, 0, 2, 0x400D, 30, 0},
      {"DTR/DSR instead of RTS/CTS",
       {{"DtrDsr", 1}, {"RtsCts", 0}},
       0,
       "OpenComm(COM1,256,256)",
       0xFF16,
       8,
       0,
       0,
       0x2015,
       0,
       30},
      {"XON/XOFF as well", {{"XonXoff", 1}}, 0, "OpenComm(COM1,256,256)", 0xFF16, 8, 0, 0, 0x430D, 30, 0},
      {"any nonzero value is on",
       {{"DtrDsr", -1}, {"RtsCts", 2}, {"XonXoff", 7}},
       0,
       "OpenComm(COM1,256,256)",
       0xFF16,
       8,
       0,
       0,
       0x631D,
       30,
       30},
      {"no handshake clears the bits",
       {{"RtsCts", 0}},
       0xFFFF,
       "OpenComm(COM1,256,256)",
       0xFF16,
       8,
       0,
       0,
       0x9C65,
       0,
       0},
  };
  // Turns the marker into what the device reported: with BaudRate 8 the row says kKept and the
  // check expects 0x1234. A row can therefore never ask for a real 0xEEEE.
  auto kept = [](control_abi::UInt16 expected, control_abi::UInt16 reported) {
    return expected == kKept ? reported : expected;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Has to precede the script lines, because the reset inside would wipe the device state set
    // there.
    Renew(row.layout);
    fake_comm::GetScript().deviceState = device;
    fake_comm::GetScript().deviceState.Flags = row.deviceFlags;
    ASSERT_EQ(rs_->Method("REQ_OPEN"), 0);
    ASSERT_FALSE(GetCalls().empty());
    EXPECT_EQ(GetCalls()[0], row.openCall);
    ASSERT_EQ(fake_comm::GetRecord().setStates.size(), 1u);
    const CommDeviceControl& set = fake_comm::GetRecord().setStates[0];
    EXPECT_EQ(set.Id, kId);
    EXPECT_EQ(set.BaudRate, kept(row.baudRate, device.BaudRate));
    EXPECT_EQ(set.ByteSize, kept(row.byteSize, device.ByteSize));
    EXPECT_EQ(set.Parity, kept(row.parity, device.Parity));
    EXPECT_EQ(set.StopBits, kept(row.stopBits, device.StopBits));
    // The flags are built from 0x0005, plus 0x4008 for RtsCts, 0x2010 for DtrDsr and 0x0300 for
    // XonXoff; bits 0x0082 are cleared, and bits 0x9C60 stay the device's. So 0xFFFF with the
    // defaults becomes 0x9C60 + 0x0005 + 0x4008 = 0xDC6D, and with no handshake 0x9C65.
    EXPECT_EQ(set.Flags, row.flags) << std::hex << set.Flags;
    EXPECT_EQ(set.CtsTimeout, row.ctsTimeout);
    EXPECT_EQ(set.DsrTimeout, row.dsrTimeout);
    // The flow control characters and both limits are written in each row, whether XonXoff is on
    // or off, in place of the device's 'a', 'b', 7 and 8.
    EXPECT_EQ(set.XonChar, 0x11);
    EXPECT_EQ(set.XoffChar, 0x13);
    EXPECT_EQ(set.XonLim, 100);
    EXPECT_EQ(set.XoffLim, 100);
    // Left as the device reported them.
    EXPECT_EQ(set.RlsTimeout, device.RlsTimeout);
    EXPECT_EQ(set.PeChar, device.PeChar);
    EXPECT_EQ(set.EofChar, device.EofChar);
    EXPECT_EQ(set.EvtChar, device.EvtChar);
    EXPECT_EQ(set.TxDelay, device.TxDelay);
  }
}

// A hold stops receive notifications and keeps the window (errors are still
// told); a resume asks for them again as the open did.
TEST_F(Control, OpenAndResumeAskForReceiveNotificationsOnlyWhenRxEventIsOnAndHoldNever) {
  struct Row {
    SavedLayout layout;
    const char* enable;
  };
  // The receive threshold is RxEvtSize, 80 unless set, and counts only while RxEvent is on. With
  // RxEvent off it is -1, even when a size of 110 is stored.
  const std::vector<Row> rows = {
      {{}, "EnableCommNotification(3,window,-1,-1)"},
      {{{"RxEvent", 1}}, "EnableCommNotification(3,window,80,-1)"},
      {{{"RxEvent", 1}, {"RxEvtSize", 110}}, "EnableCommNotification(3,window,110,-1)"},
      {{{"RxEvent", 0}, {"RxEvtSize", 110}}, "EnableCommNotification(3,window,-1,-1)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.enable);
    Renew(row.layout);
    ASSERT_EQ(rs_->Method("REQ_OPEN"), 0);
    ASSERT_EQ(GetCalls().size(), kOpenCalls.size());
    EXPECT_EQ(GetCalls()[4], row.enable);
    EXPECT_EQ(fake_comm::GetRecord().notifiedWindow, rs_->Window());
    EXPECT_EQ(rs_->Property("Status"), 0);
    fake_comm::GetRecord().calls.clear();
    ASSERT_EQ(rs_->Method("REQ_RX_HOLD"), 0);
    ASSERT_EQ(rs_->Method("REQ_RX_RESUME"), 0);
    // Hold passes -1 whatever RxEvent says, and resume repeats the open's own call, threshold
    // included. Both are followed by a refresh.
    EXPECT_EQ(GetCalls(),
              (Calls{"EnableCommNotification(3,window,-1,-1)", "GetCommError(3)", row.enable, "GetCommError(3)"}));
    EXPECT_EQ(fake_comm::GetRecord().notifiedWindow, rs_->Window());
    EXPECT_EQ(rs_->Property("Status"), 0) << "the port stays open";
  }
}

TEST_F(Control, AFailedOpenStoresTheCodeAndRaisesErrorOnlyWithErrEvent) {
  for (int errEvent : {0, 1}) {
    SCOPED_TRACE("ErrEvent " + std::to_string(errEvent));
    Renew({{"ErrEvent", errEvent}});
    fake_comm::GetScript().openResult = kCommErrAlreadyOpen;
    // The method's result only says that the text was recognised. A failed open still returns 0
    // and is told through ErrorCode, Status and, if ErrEvent is on, the event.
    EXPECT_EQ(rs_->Method("REQ_OPEN"), 0);
    // No refresh follows a failed open; its GetCommError would replace the open's code in
    // ErrorCode with the error word it read.
    EXPECT_EQ(GetCalls(), (Calls{"OpenComm(COM1,256,256)"}));
    EXPECT_EQ(rs_->Property("ErrorCode"), kCommErrAlreadyOpen);
    EXPECT_EQ(rs_->Property("Status"), 1);
    EXPECT_EQ(events_, errEvent ? std::vector<std::string>{"Error(-2)"} : std::vector<std::string>{});
  }
}

TEST_F(Control, ASecondOpenClosesTheHeldPortFirst) {
  const Calls closeFirst = {"EnableCommNotification(3,0,-1,-1)", "EscapeCommFunction(3,6)", "CloseComm(3)"};
  auto then = [&](const Calls& more) {
    Calls all = closeFirst;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // Another port: the first one is closed, the new one is the instance's.
  Open();
  rs_->SetProperty("PortName", 1);
  EXPECT_EQ(rs_->Method("REQ_OPEN"), 0);
  ASSERT_GE(GetCalls().size(), 4u);
  // Only the first four calls are compared, as the rest of the open runs on the new device's id
  // and is covered elsewhere.
  EXPECT_EQ(Calls(GetCalls().begin(), GetCalls().begin() + 4), then({"OpenComm(COM2,256,256)"}));
  fake_comm::GetRecord().calls.clear();
  rs_->Method("REQ_CLOSE");
  // The new port was given id 4. A CloseComm(3) here would mean the instance still held on to the
  // port it had already closed.
  EXPECT_EQ(GetCalls().at(2), "CloseComm(4)");

  // A refused second open leaves the instance closed, not holding a port it
  // no longer names.
  Renew({{"ErrEvent", 1}});
  Open();
  fake_comm::GetScript().openResult = kCommErrAlreadyOpen;
  EXPECT_EQ(rs_->Method("REQ_OPEN"), 0);
  EXPECT_EQ(GetCalls(), then({"OpenComm(COM1,256,256)"}));
  EXPECT_EQ(rs_->Property("ErrorCode"), kCommErrAlreadyOpen);
  EXPECT_EQ(rs_->Property("Status"), 1);
  EXPECT_EQ(events_, (std::vector<std::string>{"Error(-2)"}));
  fake_comm::GetRecord().calls.clear();
  // A break request is used as a probe: the id in its comm call is the one the instance holds,
  // here -1 for none.
  rs_->Method("REQ_BREAK_ON");
  EXPECT_EQ(GetCalls().at(0), "SetCommBreak(-1)");

  // A held port that will not close stays the instance's: nothing is opened.
  Renew();
  Open();
  fake_comm::GetScript().closeResult = -1;
  EXPECT_EQ(rs_->Method("REQ_OPEN"), 0);
  // The list ends at the refused CloseComm, with neither an OpenComm nor a refresh after it. The
  // probe below then finds id 3 still held.
  EXPECT_EQ(GetCalls(), closeFirst);
  fake_comm::GetRecord().calls.clear();
  rs_->Method("REQ_BREAK_ON");
  EXPECT_EQ(GetCalls().at(0), "SetCommBreak(3)");
}

TEST_F(Control, SettingsAfterAFailedReadOfTheDeviceGoToThePortJustOpened) {
  // With the read refused there are no device settings to start from, yet the settings are still
  // written once, and they must carry the id that OpenComm returned.
  fake_comm::GetScript().getStateResult = -1;
  ASSERT_EQ(rs_->Method("REQ_OPEN"), 0);
  ASSERT_EQ(fake_comm::GetRecord().setStates.size(), 1u);
  EXPECT_EQ(fake_comm::GetRecord().setStates[0].Id, kId) << "not COM1's id 0";
}

TEST_F(Control, QueueCountsOf32KiBOrMoreReadAsTheLargestCount) {
  Open();
  // The properties are signed 16-bit numbers, in which 32768 would read as -32768 and 65535 as -1.
  // The first value is the largest that fits and passes unchanged; the other two are held at
  // 32767.
  for (const std::size_t queued : {std::size_t{32767}, std::size_t{32768}, std::size_t{65535}}) {
    SCOPED_TRACE(std::to_string(queued) + " bytes queued");
    fake_comm::GetScript().receiveQueue = std::string(queued, 'r');
    fake_comm::GetScript().transmitCount = static_cast<control_abi::UInt16>(queued);
    // Chosen because it refreshes the counts without taking bytes from either queue.
    rs_->Method("REQ_ERR_CLEAR");
    EXPECT_EQ(rs_->Property("RxDataLength"), 32767);
    EXPECT_EQ(rs_->Property("TxDataLength"), 32767);
  }
}

TEST_F(Control, CloseStopsNotificationsDropsDtrAndClosesFromOpenOrBreak) {
  struct Row {
    const char* name;
    bool breakOn;
    control_abi::Int16 closeResult;
    Calls calls;
    int status;
  };
  // The closing refresh shows which id is left: -1 once the port is closed, 3 when CloseComm was
  // refused. In the refused case notifications and DTR are already off, but Status stays 0 because
  // the port is still held.
  const std::vector<Row> rows = {
      {"from open",
       false,
       0,
       {"EnableCommNotification(3,0,-1,-1)", "EscapeCommFunction(3,6)", "CloseComm(3)", "GetCommError(-1)"},
       1},
      {"from break",
       true,
       0,
       {"EnableCommNotification(3,0,-1,-1)", "EscapeCommFunction(3,6)", "CloseComm(3)", "GetCommError(-1)"},
       1},
      {"refused",
       false,
       -1,
       {"EnableCommNotification(3,0,-1,-1)", "EscapeCommFunction(3,6)", "CloseComm(3)", "GetCommError(3)"},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Renew();
    Open();
    if (row.breakOn) {
      rs_->Method("REQ_BREAK_ON");
      ASSERT_EQ(rs_->Property("Status"), 2);
      fake_comm::GetRecord().calls.clear();
    }
    fake_comm::GetScript().closeResult = row.closeResult;
    EXPECT_EQ(rs_->Method("REQ_CLOSE"), 0);
    EXPECT_EQ(GetCalls(), row.calls);
    EXPECT_EQ(rs_->Property("Status"), row.status);
  }
  // Closed: nothing at all.
  Renew({{"ErrEvent", 1}});
  // Unlike the other requests on a closed instance, this one skips the refresh too, so no Error
  // can come of it even with ErrEvent on.
  EXPECT_EQ(rs_->Method("REQ_CLOSE"), 0);
  EXPECT_TRUE(GetCalls().empty());
  EXPECT_TRUE(events_.empty());
}

TEST_F(Control, BreakOffWithoutABreakLeavesTheInstanceOpen) {
  Open();
  rs_->Method("REQ_BREAK_OFF");
  EXPECT_EQ(GetCalls(), (Calls{"ClearCommBreak(3)", "GetCommError(3)"}));
  EXPECT_EQ(rs_->Property("Status"), 0);
}

TEST_F(Control, RefusedSettingsCloseThePortAndRefreshTwice) {
  Renew({{"ErrEvent", 1}});
  fake_comm::GetScript().setStateResult = -1;
  // Each GetCommError takes the next word. The first refresh reads the frame error and raises
  // Error(8); the second reads 0, which raises nothing and is what ErrorCode then shows. That is
  // why the order of the two words matters.
  fake_comm::GetScript().errorWords = {kCommErrFrame, 0};
  EXPECT_EQ(rs_->Method("REQ_OPEN"), 0);
  EXPECT_EQ(GetCalls(),
            (Calls{"OpenComm(COM1,256,256)", "GetCommState(3)", "SetCommState(3)", "EnableCommNotification(3,0,-1,-1)",
                   "EscapeCommFunction(3,6)", "CloseComm(3)", "GetCommError(-1)", "GetCommError(-1)"}));
  EXPECT_EQ(events_, (std::vector<std::string>{"Error(8)"}));
  EXPECT_EQ(rs_->Property("ErrorCode"), 0) << "what the last refresh read, not the refusal";
  EXPECT_EQ(rs_->Property("Status"), 1);
}

TEST_F(Control, CommNotificationsReadOnceAndRefresh) {
  struct Row {
    const char* name;
    int rxEvent;
    std::string queued;
    control_abi::UInt16 flags;
    Calls calls;
    std::vector<std::string> events;
    int rxDataLength;
  };
  const std::string k1500(1500, 'x');
  // A notification leads to one read of up to 1024 bytes and not to a loop: of 1500 queued bytes
  // 476 remain for the refresh to count. With RxEvent off the receive flag does not even refresh,
  // so RxDataLength stays 0 although 3 bytes wait, whereas the line event refreshes and shows 3.
  // When both flags are set, each part does its own refresh.
  const std::vector<Row> rows = {
      {"received bytes, NUL kept",
       1,
       std::string("ab\0c", 4),
       control_abi::kCommNotifyReceive,
       {"ReadComm(3,1024)", "GetCommError(3)"},
       {"Receive(ab\\x00c)"},
       0},
      {"at most 1024 per read",
       1,
       k1500,
       control_abi::kCommNotifyReceive,
       {"ReadComm(3,1024)", "GetCommError(3)"},
       {"Receive(" + Described(std::string(1024, 'x')) + ")"},
       476},
      {"nothing waiting", 1, "", control_abi::kCommNotifyReceive, {"ReadComm(3,1024)", "GetCommError(3)"}, {}, 0},
      {"RxEvent off reads nothing", 0, "abc", control_abi::kCommNotifyReceive, {}, {}, 0},
      {"line event", 0, "abc", control_abi::kCommNotifyEvent, {"GetCommEventMask(3,0x81)", "GetCommError(3)"}, {}, 3},
      {"both: Receive first",
       1,
       "abc",
       control_abi::kCommNotifyReceive | control_abi::kCommNotifyEvent,
       {"ReadComm(3,1024)", "GetCommError(3)", "GetCommEventMask(3,0x81)", "GetCommError(3)"},
       {"Receive(abc)"},
       0},
      {"transmit flag ignored", 1, "abc", control_abi::kCommNotifyTransmit, {}, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Renew({{"RxEvent", row.rxEvent}});
    Open();
    // Queued after the open, whose own refresh would otherwise have counted the bytes already and
    // spoiled the row that expects 0 with "abc" waiting.
    fake_comm::GetScript().receiveQueue = row.queued;
    Notify(row.flags);
    EXPECT_EQ(GetCalls(), row.calls);
    EXPECT_EQ(events_, row.events);
    EXPECT_EQ(rs_->Property("RxDataLength"), row.rxDataLength);
  }
}

TEST_F(Control, ANotificationAfterCloseReadsNothing) {
  Renew({{"RxEvent", 1}});
  Open();
  fake_comm::GetScript().receiveQueue = "abc";
  // Posted but not yet delivered, so that the close comes in between. The message still carries id
  // 3, but the control uses the id it holds when the message arrives, which is -1, and a read on
  // that yields nothing to raise.
  rs_->Window()->post(rs_->Window(), control_abi::kMsgCommNotify, kId, control_abi::kCommNotifyReceive);
  rs_->Method("REQ_CLOSE");
  fake_comm::GetRecord().calls.clear();
  host_.DeliverPosted();
  EXPECT_EQ(GetCalls(), (Calls{"ReadComm(-1,1024)", "GetCommError(-1)"}));
  EXPECT_TRUE(events_.empty());
}

TEST_F(Control, RxEventRequestReadsEvenWithRxEventOff) {
  // RxEvent is off by default. It governs notifications, not a read the program asks for itself.
  Open();
  fake_comm::GetScript().receiveQueue = "abc";
  rs_->Method("REQ_RX_EVENT");
  EXPECT_EQ(events_, (std::vector<std::string>{"Receive(abc)"}));
}

TEST_F(Control, TransmitWritesWhatTheHandlerAssigned) {
  struct Row {
    const char* name;
    bool assign;
    std::string text;
    std::vector<std::string> written;
  };
  // The length of the assigned text decides what is written, and it is taken as a signed 16-bit
  // number: 32768 turns into -32768 and nothing goes out. For 70000, whose low 16 bits are 4464,
  // nothing is written either, not a shortened block. A handler that assigns nothing sends the
  // whole zeroed area.
  const std::vector<Row> rows = {
      {"empty text writes nothing", true, "", {}},
      {"abc", true, "abc", {"abc"}},
      {"NUL bytes kept", true, std::string("a\0b", 3), {std::string("a\0b", 3)}},
      {"untouched argument: 1024 zero bytes", false, "", {std::string(1024, '\0')}},
      {"32768 bytes read as negative", true, std::string(32768, 'y'), {}},
      {"longer than 16 bits", true, std::string(70000, 'y'), {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Renew();
    Open();
    // Leaves received bytes on the stack where the transmit area will lie.
    fake_comm::GetScript().receiveQueue = std::string(1024, '\xAA');
    rs_->Method("REQ_RX_EVENT");
    std::string offered;
    rs_->OnText("Transmit", [&](std::string& text) {
      offered = text;
      if (row.assign) text = row.text;
    });
    fake_comm::GetRecord().calls.clear();
    EXPECT_EQ(rs_->Method("REQ_TX_EVENT"), 0);
    // The description's count of zeros is what matters here: a single leftover 0xAA past the first
    // 8 bytes would make it 1023 instead of 1024.
    EXPECT_EQ(Described(offered), Described(std::string(1024, '\0')));
    EXPECT_EQ(Described(fake_comm::GetRecord().written), Described(row.written));
    EXPECT_EQ(GetCalls().back(), "GetCommError(3)");
  }
}

TEST_F(Control, ErrorCarriesTheErrorCodeFieldItself) {
  Renew({{"ErrEvent", 1}});
  Open();
  // Scripted after Open, whose refresh would have used up the word. The refresh behind
  // REQ_RX_CLEAR is the one that reads it.
  fake_comm::GetScript().errorWords = {kCommErrOverrun};
  std::vector<int> seen;
  // The code comes by reference to the property's own storage, which is how the 0 assigned here
  // ends up in ErrorCode.
  rs_->OnInteger("Error", [&](std::int16_t& code) {
    seen.push_back(code);
    code = 0;
  });
  rs_->Method("REQ_RX_CLEAR");
  EXPECT_EQ(seen, (std::vector<int>{kCommErrOverrun}));
  EXPECT_EQ(rs_->Property("ErrorCode"), 0) << "the handler's assignment is the property's";

  // On request, whatever ErrEvent and ErrorCode hold, and without a refresh.
  rs_->SetProperty("ErrEvent", 0);
  rs_->SetProperty("ErrorCode", 0);
  fake_comm::GetRecord().calls.clear();
  rs_->Method("REQ_ERR_EVENT");
  EXPECT_EQ(seen, (std::vector<int>{kCommErrOverrun, 0}));
  EXPECT_TRUE(GetCalls().empty());
}

TEST_F(Control, RequestsFromInsideAHandlerAreSeenByTheStepsAfterIt) {
  // The monitor closes the port as soon as a block arrives.
  Renew({{"RxEvent", 1}});
  Open();
  fake_comm::GetScript().receiveQueue = "line";
  rs_->OnText("Receive", [&](std::string&) { EXPECT_EQ(rs_->Method("REQ_CLOSE"), 0); });
  Notify(control_abi::kCommNotifyReceive);
  // The handler's close adds its three calls and its own refresh, both inside the notification.
  // The refresh that belongs to the read then runs last and already uses -1; an id remembered from
  // before the event would have shown 3.
  EXPECT_EQ(GetCalls(), (Calls{"ReadComm(3,1024)", "EnableCommNotification(3,0,-1,-1)", "EscapeCommFunction(3,6)",
                               "CloseComm(3)", "GetCommError(-1)", "GetCommError(-1)"}));
  EXPECT_EQ(rs_->Property("Status"), 1);

  // An Error handler that clears the error: ErrorCode shows the clearing
  // refresh, not the value the handler was called with.
  Renew({{"ErrEvent", 1}});
  Open();
  // The first word is read by the refresh of REQ_TX_CLEAR and calls the handler. The two zeros
  // serve REQ_ERR_CLEAR inside it, one for its own GetCommError and one for its refresh. As 0
  // raises no Error, the handler is not entered again and calledWith keeps the parity error.
  fake_comm::GetScript().errorWords = {kCommErrParity, 0, 0};
  int calledWith = 0;
  rs_->OnInteger("Error", [&](std::int16_t& code) {
    calledWith = code;
    rs_->Method("REQ_ERR_CLEAR");
  });
  rs_->Method("REQ_TX_CLEAR");
  EXPECT_EQ(calledWith, kCommErrParity);
  EXPECT_EQ(rs_->Property("ErrorCode"), 0);
}

TEST_F(Control, DestroyingAnOpenInstanceReleasesThePortAndDropsItsMessages) {
  Renew({{"RxEvent", 1}, {"ErrEvent", 1}});
  Open();
  // Would come out as an Error event if destruction did a refresh.
  fake_comm::GetScript().errorWords = {kCommErrFrame};
  rs_->Window()->post(rs_->Window(), control_abi::kMsgCommNotify, kId, control_abi::kCommNotifyReceive);
  rs_.reset();
  // The same three steps as a close request but without the refresh, as no instance is left to
  // hold its results.
  EXPECT_EQ(GetCalls(), (Calls{"EnableCommNotification(3,0,-1,-1)", "EscapeCommFunction(3,6)", "CloseComm(3)"}));
  fake_comm::GetRecord().calls.clear();
  // The message posted before the destruction is still delivered here, and must reach nobody.
  host_.DeliverPosted();
  EXPECT_TRUE(GetCalls().empty());
  EXPECT_TRUE(events_.empty());
}

}  // namespace

// The control under a host of the test's own: one that puts new string
// handles into the event block (as a host may), and one that is gone (WEP).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/abi/control_abi.h"
#include "serial/exports.h"
#include "serial/instance.h"
#include "serial/model.h"
#include "tests/support/fake_comm.h"

namespace {

// Live strings by handle; a free of anything else is a fault.
std::map<control_abi::CountedStringHandle, std::unique_ptr<std::string>> gStrings;
int gBadFrees = 0;
rs232c::Rs232cInstance gRecord{};
std::string gReplacement;  // what the handler puts in a new handle
std::string gReceived;
control_abi::Window gWindow{nullptr};

control_abi::CountedStringHandle NewString(const void* bytes, control_abi::UInt16 count) {
  auto s = std::make_unique<std::string>(static_cast<const char*>(bytes), count);
  const auto handle = reinterpret_cast<control_abi::CountedStringHandle>(s.get());
  gStrings[handle] = std::move(s);
  return handle;
}

control_abi::Int16 FreeString(control_abi::CountedStringHandle handle) {
  if (gStrings.erase(handle) == 0) ++gBadFrees;
  return 0;
}

// The handler's text goes into a new string; the host frees the old one.
control_abi::Int16 Raise(control_abi::ControlHandle, control_abi::UInt16 event, control_abi::ArgumentEntry* arguments) {
  if (event == rs232c::kEventError) return 0;
  if (event == rs232c::kEventReceive) gReceived = *gStrings.at(arguments[0]);
  FreeString(arguments[0]);
  arguments[0] = NewString(gReplacement.data(), static_cast<control_abi::UInt16>(gReplacement.size()));
  return 0;
}

const control_abi::HostOperations kOperations{
    .registerControlClass = [](control_abi::ModuleHandle, const control_abi::ControlModel*) -> control_abi::Int16 {
      return 1;
    },
    .controlInstanceData = [](control_abi::ControlHandle) -> void* { return &gRecord; },
    .defaultControlMessage = [](control_abi::ControlHandle, control_abi::WindowHandle, control_abi::UInt16,
                                control_abi::WParam, control_abi::LParam) -> control_abi::LResult { return 0; },
    .raiseControlEvent = &Raise,
    .methodArgumentText = [](control_abi::TextHandle text) { return reinterpret_cast<const char*>(text); },
    .newCountedString = &NewString,
    .freeCountedString = &FreeString,
    .countedStringData = [](control_abi::CountedStringHandle h) { return gStrings.at(h)->data(); },
    .countedStringLength =
        [](control_abi::CountedStringHandle h) { return static_cast<control_abi::UInt16>(gStrings.at(h)->size()); },
};
const control_abi::HostModule kModule{control_abi::kHostInterfaceVersion, &kOperations};

control_abi::LResult Request(const char* text) {
  control_abi::MethodArguments arguments{1, reinterpret_cast<control_abi::TextHandle>(text)};
  return RS232CCTLPROC(1, &gWindow, control_abi::kMsgMethod, control_abi::kMethodAddItem,
                       reinterpret_cast<control_abi::LParam>(&arguments));
}

class OwnHost : public testing::Test {
 protected:
  void SetUp() override {
    fake_comm::Reset();
    gStrings.clear();
    gBadFrees = 0;
    ASSERT_EQ(LibEntry(&kModule), 1);
    ASSERT_NE(VBINITCC(0, 0), 0);
    RS232CCTLPROC(1, &gWindow, control_abi::kMsgNcCreate, 0, 0);
    ASSERT_EQ(Request("REQ_OPEN"), 0);
  }
  void TearDown() override { LibEntry(nullptr); }
};

TEST_F(OwnHost, TheControlUsesAndFreesTheHandleReadBackAfterTheEvent) {
  gReplacement = "abc";
  ASSERT_EQ(Request("REQ_TX_EVENT"), 0);
  EXPECT_EQ(fake_comm::GetRecord().written, (std::vector<std::string>{"abc"})) << "the text of the new handle";

  fake_comm::GetScript().receiveQueue = "fix";
  gReplacement = "changed";
  ASSERT_EQ(Request("REQ_RX_EVENT"), 0);
  EXPECT_EQ(gReceived, "fix");

  EXPECT_EQ(gBadFrees, 0) << "a handle the host had freed already was freed again";
  EXPECT_TRUE(gStrings.empty()) << gStrings.size() << " string(s) left: the new handle was not freed";
}

TEST_F(OwnHost, NothingReachesTheHostAfterTheExitRoutine) {
  EXPECT_EQ(WEP(control_abi::kExitUnload), 1);
  // A notification the driver posted before, and any late message: the
  // host's operations are gone, so the control must not call them.
  EXPECT_EQ(RS232CCTLPROC(1, &gWindow, control_abi::kMsgCommNotify, 3, control_abi::kCommNotifyReceive), 0);
  EXPECT_EQ(Request("REQ_CLOSE"), 0);
  EXPECT_EQ(RS232CCTLPROC(1, &gWindow, control_abi::kMsgNcDestroy, 0, 0), 0);
  EXPECT_EQ(VBINITCC(0, 0), 0);
}

}  // namespace

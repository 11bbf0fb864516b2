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
std::map<abi::CountedStringHandle, std::unique_ptr<std::string>> g_strings;
int g_badFrees = 0;
rs232c::Rs232cInstance g_record{};
std::string g_replacement;  // what the handler puts in a new handle
std::string g_received;
abi::Window g_window{nullptr};

abi::CountedStringHandle NewString(const void* bytes, abi::UInt16 count) {
  auto s = std::make_unique<std::string>(static_cast<const char*>(bytes), count);
  const auto handle = reinterpret_cast<abi::CountedStringHandle>(s.get());
  g_strings[handle] = std::move(s);
  return handle;
}

abi::Int16 FreeString(abi::CountedStringHandle handle) {
  if (g_strings.erase(handle) == 0) ++g_badFrees;
  return 0;
}

// The handler's text goes into a new string; the host frees the old one.
abi::Int16 Raise(abi::ControlHandle, abi::UInt16 event, abi::ArgumentEntry* arguments) {
  if (event == rs232c::kEventError) return 0;
  if (event == rs232c::kEventReceive) g_received = *g_strings.at(arguments[0]);
  FreeString(arguments[0]);
  arguments[0] = NewString(g_replacement.data(), static_cast<abi::UInt16>(g_replacement.size()));
  return 0;
}

const abi::HostOperations kOperations{
    .registerControlClass = [](abi::ModuleHandle, const abi::ControlModel*) -> abi::Int16 { return 1; },
    .controlInstanceData = [](abi::ControlHandle) -> void* { return &g_record; },
    .defaultControlMessage = [](abi::ControlHandle, abi::WindowHandle, abi::UInt16, abi::WParam,
                                abi::LParam) -> abi::LResult { return 0; },
    .raiseControlEvent = &Raise,
    .methodArgumentText = [](abi::TextHandle text) { return reinterpret_cast<const char*>(text); },
    .newCountedString = &NewString,
    .freeCountedString = &FreeString,
    .countedStringData = [](abi::CountedStringHandle h) { return g_strings.at(h)->data(); },
    .countedStringLength = [](abi::CountedStringHandle h) { return static_cast<abi::UInt16>(g_strings.at(h)->size()); },
};
const abi::HostModule kModule{abi::kHostInterfaceVersion, &kOperations};

abi::LResult Request(const char* text) {
  abi::MethodArguments arguments{1, reinterpret_cast<abi::TextHandle>(text)};
  return RS232CCTLPROC(1, &g_window, abi::kMsgMethod, abi::kMethodAddItem, reinterpret_cast<abi::LParam>(&arguments));
}

class OwnHost : public testing::Test {
 protected:
  void SetUp() override {
    fake_comm::reset();
    g_strings.clear();
    g_badFrees = 0;
    ASSERT_EQ(LibEntry(&kModule), 1);
    ASSERT_NE(VBINITCC(0, 0), 0);
    RS232CCTLPROC(1, &g_window, abi::kMsgNcCreate, 0, 0);
    ASSERT_EQ(Request("REQ_OPEN"), 0);
  }
  void TearDown() override { LibEntry(nullptr); }
};

TEST_F(OwnHost, TheControlUsesAndFreesTheHandleReadBackAfterTheEvent) {
  g_replacement = "abc";
  ASSERT_EQ(Request("REQ_TX_EVENT"), 0);
  EXPECT_EQ(fake_comm::record().written, (std::vector<std::string>{"abc"})) << "the text of the new handle";

  fake_comm::script().receiveQueue = "fix";
  g_replacement = "changed";
  ASSERT_EQ(Request("REQ_RX_EVENT"), 0);
  EXPECT_EQ(g_received, "fix");

  EXPECT_EQ(g_badFrees, 0) << "a handle the host had freed already was freed again";
  EXPECT_TRUE(g_strings.empty()) << g_strings.size() << " string(s) left: the new handle was not freed";
}

TEST_F(OwnHost, NothingReachesTheHostAfterTheExitRoutine) {
  EXPECT_EQ(WEP(abi::kExitUnload), 1);
  // A notification the driver posted before, and any late message: the
  // host's operations are gone, so the control must not call them.
  EXPECT_EQ(RS232CCTLPROC(1, &g_window, abi::kMsgCommNotify, 3, abi::kCommNotifyReceive), 0);
  EXPECT_EQ(Request("REQ_CLOSE"), 0);
  EXPECT_EQ(RS232CCTLPROC(1, &g_window, abi::kMsgNcDestroy, 0, 0), 0);
  EXPECT_EQ(VBINITCC(0, 0), 0);
}

}  // namespace

// The program may write any value into the control's Status (no property is
// write-protected at run time). Destroying the instance must still stop the
// driver's notifications to its window, or the driver's thread posts to a
// window that is gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/host/control_host.h"
#include "serial/exports.h"
#include "tests/support/fake_comm.h"

namespace {

using Calls = std::vector<std::string>;

TEST(SerialControlBadInput, DestroyingReleasesTheOpenPortWhateverStatusWasSetTo) {
  forms::host::ControlHost host{forms::host::LibraryExports{&LibEntry, &VBINITCC, &WEP, nullptr}};
  std::string error;
  ASSERT_TRUE(host.Load(&error)) << error;
  const Calls release = {"EnableCommNotification(3,0,-1,-1)", "EscapeCommFunction(3,6)", "CloseComm(3)"};
  for (const int status : {0, 1, 2, -1, 9}) {
    SCOPED_TRACE("Status set to " + std::to_string(status));
    fake_comm::Reset();
    auto rs = host.Create("RS232C", "Rs232c1", {{"RxEvent", 1}});
    ASSERT_EQ(rs->Method("REQ_OPEN"), 0);
    ASSERT_NE(fake_comm::GetRecord().notifiedWindow, nullptr);
    rs->SetProperty("Status", status);
    fake_comm::GetRecord().calls.clear();
    rs.reset();
    EXPECT_EQ(fake_comm::GetRecord().calls, release);
    EXPECT_EQ(fake_comm::GetRecord().notifiedWindow, nullptr);
  }
  // A port closed by request is not closed again.
  fake_comm::Reset();
  auto rs = host.Create("RS232C", "Rs232c1");
  ASSERT_EQ(rs->Method("REQ_OPEN"), 0);
  ASSERT_EQ(rs->Method("REQ_CLOSE"), 0);
  fake_comm::GetRecord().calls.clear();
  rs.reset();
  EXPECT_EQ(fake_comm::GetRecord().calls, Calls{});
}

}  // namespace

// The serial control library through the host: created with a form's saved
// properties, and its received bytes delivered by the event loop after a
// wake-up from the driver's thread.
#include "platform/forms/hosted_controls.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <string>

#include "platform/forms/controls.h"
#include "tests/support/test_line.h"

namespace {

// The design is a function-local static, built on first use and kept until the program ends, so
// each LineForm can share it.
const forms::FormDesign& LineDesign() {
  static const forms::FormDesign kDesign{
      .name = "LineForm",
      .client = {0, 0, 1500, 1500},
      .controls = {{.kind = forms::ControlKind::Custom,
                    .name = "Rs232c1",
                    .className = "RS232C",
                    .saved = {{"PortName", 0}, {"BaudRate", 3}, {"RxEvent", 1}, {"RxEvtSize", 6}}}},
  };
  return kDesign;
}

class LineForm : public forms::Form {
 public:
  LineForm() : Form(LineDesign()) {}
  // The base class is constructed from the design first, so the control already exists when this
  // member looks it up by name.
  forms::CustomControl Rs232c1{*this, "Rs232c1"};
};

class HostedSerialControl : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host_.Load(&error)) << error;
    forms::InstallCustomControls(&controls_);
  }
  // The pointer is withdrawn here because controls_ is destroyed right after TearDown. Forms are
  // locals of the test body and are gone by then.
  void TearDown() override { forms::InstallCustomControls(nullptr); }

  forms::host::ControlHost host_{RS232C_LIBRARY};
  // controls_ refers to host_, so it must be declared after it and is destroyed before it.
  forms::HostedControls controls_{host_};
};

TEST_F(HostedSerialControl, InstanceTakesTheSavedPropertiesOverItsDefaults) {
  LineForm form;
  EXPECT_EQ(form.Rs232c1.Property("RxEvtSize"), 6);
  EXPECT_EQ(form.Rs232c1.Property("RxEvent"), 1);
  EXPECT_EQ(form.Rs232c1.Property("RxBuffSize"), 256) << "not saved: the control's default";
  EXPECT_EQ(form.Rs232c1.Property("Status"), 1) << "closed";
  EXPECT_EQ(form.Rs232c1.Method("REQ_CLOSE"), 0);
  EXPECT_EQ(form.Rs232c1.Method("NO_SUCH_REQUEST"), 5);
}

TEST_F(HostedSerialControl, ReceivedBytesArriveThroughTheEventLoop) {
  comm::test::ConfigHome config;
  comm::test::PtyLine line;
  // Port 1 has to be linked before REQ_OPEN, since PortName 0 in the design stands for COM1.
  config.Link(1, line.SlavePath());

  LineForm form;
  std::string received;
  // The line is eight bytes and RxEvtSize is 6, so it may arrive in more than one event. The
  // handler appends, and the loop below waits for the full length.
  form.Rs232c1.OnText("Receive", [&](std::string& data) { received += data; });
  ASSERT_EQ(form.Rs232c1.Method("REQ_OPEN"), 0);
  ASSERT_EQ(form.Rs232c1.Property("Status"), 0) << "ErrorCode " << form.Rs232c1.Property("ErrorCode");

  line.Write("$GPRMC\r\n");
  QDeadlineTimer deadline(10000);
  while (received.size() < 8 && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  EXPECT_EQ(received, "$GPRMC\r\n");
  form.Rs232c1.Method("REQ_CLOSE");
}

}  // namespace

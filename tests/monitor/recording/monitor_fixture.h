#pragma once
// The monitor's windows with a stand-in serial control whose requests are
// recorded, the test services (scripted message boxes, a test clock and
// clock setter, real files) and a private directory; the run state and the
// settings start fresh for every test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "monitor/app/monitor.h"
#include "monitor/run_state/run_state.h"
#include "monitor/state/shades.h"
#include "tests/monitor/windows/fake_serial_control.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_services.h"

namespace monitor_test {

// Keeps the instance it made, so that a test reads its requests.
struct RecordedSerialControls : FakeSerialControls {
  std::unique_ptr<forms::CustomControlInstance> Create(std::string_view className, std::string_view instanceName,
                                                       std::span<const forms::SavedProperty> saved) override {
    auto control = FakeSerialControls::Create(className, instanceName, saved);
    instance = static_cast<FakeSerialControl*>(control.get());
    return control;
  }
  FakeSerialControl* instance = nullptr;
};

using Requests = std::vector<std::string>;

class MonitorFixture : public ::testing::Test {
 protected:
  MonitorFixture() {
    forms::InstallCustomControls(&controls_);
    monitor::RunSettings() = monitor::Settings{};
    monitor::RunState() = monitor::MonitorState{};
    windows_.form1.Load();
    GetRequests().clear();
  }
  ~MonitorFixture() override { forms::InstallCustomControls(nullptr); }

  Requests& GetRequests() { return controls_.instance->requests; }
  int SerialProperty(const char* name) { return controls_.instance->properties.at(name); }
  const std::vector<forms::ScriptedMessageBoxService::Shown>& Shown() { return services_.messageBox.Log(); }
  monitor::Form1& Main() { return windows_.form1; }

  // Opens the file selection window from `item`, moves it to `folder` and
  // presses OK on `name`.
  void Choose(forms::MenuItem& item, const std::string& folder, const std::string& name) {
    item.Click();
    monitor::Form7& f = windows_.form7;
    ASSERT_TRUE(f.Visible());
    ASSERT_EQ(f.dirF.SetPath(folder), forms::DirList::Result::Ok);
    f.txtFileName.SetText(name);
    f.cmdOK.Click();
  }

  RecordedSerialControls controls_;
  forms::TestServices services_;
  forms::testing::TempDir dir_;
  monitor::Monitor windows_;
};

}  // namespace monitor_test

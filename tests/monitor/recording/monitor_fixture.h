#pragma once
// The monitor's windows with a stand-in serial control whose requests are
// recorded, the test services (scripted message boxes, a test clock and
// clock setter, real files) and a private directory; the run state and the
// settings start fresh for every test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "monitor/shared/run_state.h"
#include "monitor/state/shades.h"
#include "monitor/app/monitor.h"
#include "platform/forms/services/test_services.h"
#include "tests/monitor/windows/fake_serial_control.h"
#include "tests/support/temp_dir.h"

namespace monitor_test {

// Keeps the instance it made, so that a test reads its requests.
struct RecordedSerialControls : FakeSerialControls {
  std::unique_ptr<forms::CustomControlInstance> create(std::string_view className, std::string_view instanceName,
                                                       std::span<const forms::SavedProperty> saved) override {
    auto control = FakeSerialControls::create(className, instanceName, saved);
    instance = static_cast<FakeSerialControl*>(control.get());
    return control;
  }
  FakeSerialControl* instance = nullptr;
};

using Requests = std::vector<std::string>;

class MonitorFixture : public ::testing::Test {
 protected:
  MonitorFixture() {
    forms::installCustomControls(&controls);
    monitor::settings() = monitor::Settings{};
    monitor::runState() = monitor::MonitorState{};
    windows.form1.load();
    requests().clear();
  }
  ~MonitorFixture() override { forms::installCustomControls(nullptr); }

  Requests& requests() { return controls.instance->requests; }
  int serialProperty(const char* name) { return controls.instance->properties.at(name); }
  const std::vector<forms::ScriptedMessageBoxService::Shown>& shown() { return services.messageBox.shown(); }
  monitor::Form1& main() { return windows.form1; }

  // Opens the file selection window from `item`, moves it to `folder` and
  // presses OK on `name`.
  void choose(forms::MenuItem& item, const std::string& folder, const std::string& name) {
    item.click();
    monitor::Form7& f = windows.form7;
    ASSERT_TRUE(f.visible());
    ASSERT_EQ(f.dirF.setPath(folder), forms::DirList::Result::Ok);
    f.txtFileName.setText(name);
    f.cmdOK.click();
  }

  RecordedSerialControls controls;
  forms::TestServices services;
  forms::testing::TempDir dir;
  monitor::Monitor windows;
};

}  // namespace monitor_test

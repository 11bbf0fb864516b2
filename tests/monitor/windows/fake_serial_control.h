#pragma once
// Stands in for the serial control library: records what the windows ask
// to be created and keeps properties in a map.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/custom_control.h"

namespace monitor_test {

struct FakeSerialControl : forms::CustomControlInstance {
  int Property(std::string_view name) override { return properties.at(std::string(name)); }
  void SetProperty(std::string_view name, int value) override { properties[std::string(name)] = value; }
  int Method(std::string_view text) override {
    requests.emplace_back(text);
    return 0;
  }
  void OnText(std::string_view, std::function<void(std::string&)>) override {}
  void OnInteger(std::string_view, std::function<void(std::int16_t&)>) override {}

  std::map<std::string, int> properties;
  std::vector<std::string> requests;
};

struct FakeSerialControls : forms::CustomControlProvider {
  std::unique_ptr<forms::CustomControlInstance> Create(std::string_view className, std::string_view instanceName,
                                                       std::span<const forms::SavedProperty> saved) override {
    created.push_back({std::string(className), std::string(instanceName)});
    savedLayout.assign(saved.begin(), saved.end());
    auto control = std::make_unique<FakeSerialControl>();
    for (const auto& p : saved) control->properties[std::string(p.name)] = p.value;
    return control;
  }
  std::vector<std::pair<std::string, std::string>> created;  // class, instance
  std::vector<forms::SavedProperty> savedLayout;
};

// Installs the fake for the lifetime of the object.
struct InstalledFakeSerialControls : FakeSerialControls {
  InstalledFakeSerialControls() { forms::InstallCustomControls(this); }
  ~InstalledFakeSerialControls() override { forms::InstallCustomControls(nullptr); }
};

}  // namespace monitor_test

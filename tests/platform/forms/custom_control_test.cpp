// Custom controls: created by the installed provider at every load with the
// saved properties, events reach the form's handlers, unload drops them.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/custom_control.h"

namespace {

// Checks how a form's custom control works with the instance a provider makes for it, using a fake
// provider and a fake control that record what they are told. Loading the form asks the provider
// for an instance by class and name and hands over the design's saved properties. Calls on the
// handle then go to that instance, and its events come back to the handlers wired on the handle.
// The fixture installs the provider before a form loads and takes it away afterwards, so a test
// outside the fixture finds none.
const forms::FormDesign& PortDesign() {
  static const forms::FormDesign kDesign{
      .name = "PortForm",
      .client = {0, 0, 1500, 1500},
      .controls = {{.kind = forms::ControlKind::Custom,
                    .name = "Port1",
                    .at = {120, 120, 420, 420},
                    .className = "PORT",
                    .saved = {{"Speed", 3}, {"Threshold", 110}}}},
  };
  return kDesign;
}

class PortForm : public forms::Form {
 public:
  PortForm() : Form(PortDesign()) {}
  forms::CustomControl Port1{*this, "Port1"};
};

struct FakeControl : forms::CustomControlInstance {
  // The counter belongs to the provider, which must outlive the control because the destructor
  // writes to it. A form local to the test body goes before the fixture's provider does.
  explicit FakeControl(int& counter) : alive(counter) { ++alive; }
  ~FakeControl() override { --alive; }
  // A name never set reads as 0 and is added to the map, rather than failing.
  int Property(std::string_view name) override { return properties[std::string(name)]; }
  void SetProperty(std::string_view name, int value) override { properties[std::string(name)] = value; }
  int Method(std::string_view text) override {
    requests.emplace_back(text);
    if (text == "RAISE") {
      std::string data = "bytes";
      // The handler gets the string by reference, so its changes are in data when the call
      // returns; at() throws if nothing was wired for the event.
      textHandlers.at("Receive")(data);
      received = data;
      std::int16_t code = 8;
      integerHandlers.at("Error")(code);
      errorBack = code;
    }
    return 0;
  }
  void OnText(std::string_view event, std::function<void(std::string&)> h) override {
    textHandlers[std::string(event)] = std::move(h);
  }
  void OnInteger(std::string_view event, std::function<void(std::int16_t&)> h) override {
    integerHandlers[std::string(event)] = std::move(h);
  }

  int& alive;
  std::map<std::string, int> properties;
  std::vector<std::string> requests;
  std::map<std::string, std::function<void(std::string&)>> textHandlers;
  std::map<std::string, std::function<void(std::int16_t&)>> integerHandlers;
  std::string received;
  std::int16_t errorBack = 0;
};

struct FakeProvider : forms::CustomControlProvider {
  std::unique_ptr<forms::CustomControlInstance> Create(std::string_view className, std::string_view instanceName,
                                                       std::span<const forms::SavedProperty> saved) override {
    if (className != "PORT") throw std::runtime_error("not registered");
    created.push_back(std::string(instanceName));
    auto control = std::make_unique<FakeControl>(alive);
    for (const auto& p : saved) control->properties[std::string(p.name)] = p.value;
    // Lets a test look into the newest control. The returned unique_ptr owns it, so this pointer
    // may be used only while that instance lives.
    last = control.get();
    return control;
  }
  std::vector<std::string> created;
  FakeControl* last = nullptr;
  int alive = 0;
};

class CustomControls : public ::testing::Test {
 protected:
  void SetUp() override { forms::InstallCustomControls(&provider_); }
  void TearDown() override { forms::InstallCustomControls(nullptr); }
  FakeProvider provider_;
};

TEST_F(CustomControls, CreatedAtLoadWithTheSavedPropertiesAndDroppedAtUnload) {
  PortForm form;
  EXPECT_EQ(form.Port1.Property("Speed"), 3);
  EXPECT_EQ(form.Port1.Property("Threshold"), 110);
  EXPECT_EQ(provider_.created, std::vector<std::string>{"Port1"});
  form.Port1.SetProperty("Speed", 2);
  EXPECT_EQ(form.Port1.Property("Speed"), 2);

  form.Unload();
  EXPECT_EQ(provider_.alive, 0);
  // Reading the property loads the form again: the new instance gets 3 from the design, and the 2
  // written above went with the old one.
  EXPECT_EQ(form.Port1.Property("Speed"), 3) << "a reload starts from the saved layout";
  EXPECT_EQ(provider_.alive, 1);
}

TEST_F(CustomControls, EventsReachHandlersWiredBeforeAndAfterLoad) {
  PortForm form;
  std::string seen;
  form.Port1.OnText("Receive", [&](std::string& data) {
    seen = data;
    data = "changed";
  });
  // This call loads the form, with "Receive" wired before it and "Error" after it.
  EXPECT_EQ(form.Port1.Method("OPEN"), 0);
  std::int16_t code = 0;
  form.Port1.OnInteger("Error", [&](std::int16_t& value) {
    code = value;
    value = 0;
  });

  form.Port1.Method("RAISE");
  EXPECT_EQ(seen, "bytes");
  EXPECT_EQ(provider_.last->received, "changed") << "the control reads the argument back";
  EXPECT_EQ(code, 8);
  EXPECT_EQ(provider_.last->errorBack, 0);

  // Wiring survives a reload.
  form.Unload();
  // Emptied so that "bytes" can only come from the second event.
  seen.clear();
  form.Port1.Method("RAISE");
  EXPECT_EQ(seen, "bytes");
}

TEST(CustomControlsMissing, LoadFailsWithoutAProvider) {
  PortForm form;
  EXPECT_THROW(form.Load(), std::runtime_error);
  EXPECT_FALSE(form.Loaded());
}

}  // namespace

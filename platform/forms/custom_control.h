#pragma once
// Controls made by a loaded control library (the serial-line control). A
// form's design names the class and the properties saved with the window; the
// run time asks the installed provider for an instance at every load of the
// form and drops it at unload.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/forms/controls.h"
#include "platform/forms/design.h"

namespace forms {

class CustomControlInstance {
 public:
  virtual ~CustomControlInstance() = default;
  virtual int Property(std::string_view name) = 0;
  virtual void SetProperty(std::string_view name, int value) = 0;
  // The control's method taking one text; returns the control's answer.
  virtual int Method(std::string_view text) = 0;
  // The handler runs when the control raises the event; it may change the
  // argument, which the control reads back.
  virtual void OnText(std::string_view event, std::function<void(std::string&)> handler) = 0;
  virtual void OnInteger(std::string_view event, std::function<void(std::int16_t&)> handler) = 0;
};

class CustomControlProvider {
 public:
  virtual ~CustomControlProvider() = default;
  // A new instance of `className` with the saved properties applied; throws
  // std::runtime_error when the class is not registered.
  virtual std::unique_ptr<CustomControlInstance> Create(std::string_view className, std::string_view instanceName,
                                                        std::span<const SavedProperty> saved) = 0;
};

// The provider used by every later load (not owned; nullptr: none).
void InstallCustomControls(CustomControlProvider* provider);

// The handle of a custom control on a form.
class CustomControl : public Control {
 public:
  CustomControl(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::Custom) {}
  int Property(std::string_view name);
  void SetProperty(std::string_view name, int value);
  int Method(std::string_view text);
  void OnText(std::string_view event, std::function<void(std::string&)> handler);
  void OnInteger(std::string_view event, std::function<void(std::int16_t&)> handler);

 private:
  CustomControlInstance& Instance();
};

}  // namespace forms

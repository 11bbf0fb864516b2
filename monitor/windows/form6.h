#pragma once
// The grid locator window: one line high.

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace monitor {

const forms::FormDesign& Form6Design();

class Form6 : public forms::Form {
 public:
  Form6();

  forms::Label Label7{*this, "Label7"};
  forms::Label Label8{*this, "Label8"};  // the locator
  forms::CommandButton Command1{*this, "Command1"};

  // monitor/windows
  void Command1_Click();  // "OFF": hides the window
};

}  // namespace monitor

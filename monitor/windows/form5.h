#pragma once
// The receiver status window: display items 6 to 12.

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace monitor {

const forms::FormDesign& Form5Design();

class Form5 : public forms::Form {
 public:
  Form5();

  forms::Frame Frame2{*this, "Frame2"};
  forms::ControlArray<forms::Label> Label4{*this, "Label4"};    // captions, 6..12
  forms::ControlArray<forms::Label> Label15{*this, "Label15"};  // values, 6..12
  forms::CommandButton Command1{*this, "Command1"};

  // monitor/windows
  void Command1_Click();  // "OFF": hides the window
};

}  // namespace monitor

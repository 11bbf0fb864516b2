#pragma once
// The satellite status window: eight channel frames of five labels each.

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace monitor {

const forms::FormDesign& Form3Design();

class Form3 : public forms::Form {
 public:
  Form3();

  forms::CommandButton Command1{*this, "Command1"};
  forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
  forms::ControlArray<forms::Label> Label6{*this, "Label6"};    // satellite number
  forms::ControlArray<forms::Label> Label7{*this, "Label7"};    // elevation
  forms::ControlArray<forms::Label> Label8{*this, "Label8"};    // azimuth
  forms::ControlArray<forms::Label> Label9{*this, "Label9"};    // state
  forms::ControlArray<forms::Label> Label10{*this, "Label10"};  // signal

  // monitor/windows
  void Command1_Click();  // "OFF": hides the window
};

}  // namespace monitor

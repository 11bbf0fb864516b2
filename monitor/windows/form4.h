#pragma once
// The picture window: the title picture, borderless, centred on the screen.

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace monitor {

const forms::FormDesign& Form4Design();

class Form4 : public forms::Form {
 public:
  Form4();

  forms::PictureBox Picture1{*this, "Picture1"};

  // monitor/windows
  void Form_Load();  // centres the window
  void Picture1_Click();
  void Picture1_KeyDown(int keyCode, int shift);
};

}  // namespace monitor

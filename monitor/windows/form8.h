#pragma once
// The sky window (衛星配置): a polar plot of the satellites in view and their
// signal bars, drawn by the pictures part once per receiver cycle.

#include "monitor/windows/form_events.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace monitor {

const forms::FormDesign& Form8Design();

class Form8 : public forms::Form {
 public:
  Form8();

  forms::Drawing Picture1{*this, "Picture1"};
  forms::CommandButton Command1{*this, "Command1"};

  // monitor/pictures (PicturesPart)
  void Command1_Click();  // "OFF"
  void Form_Unload(int& Cancel);

  void ForwardTo(PictureEvents* pictures) { pictures_ = pictures; }

 private:
  PictureEvents* pictures_ = nullptr;
};

}  // namespace monitor

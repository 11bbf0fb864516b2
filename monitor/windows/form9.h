#pragma once
// The scatter window (測位分布): the last valid fixes around their mean with
// their CEP rings, or a moving receiver's track, drawn by the pictures part
// once per receiver cycle; how many fixes, a scale reset and OFF below.

#include "monitor/windows/form_events.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace monitor {

const forms::FormDesign& Form9Design();

class Form9 : public forms::Form {
 public:
  Form9();

  forms::Drawing Picture1{*this, "Picture1"};
  forms::Label Label1{*this, "Label1"};
  forms::ComboList Combo1{*this, "Combo1"};
  forms::CommandButton Command2{*this, "Command2"};  // scale reset
  forms::CommandButton Command1{*this, "Command1"};  // OFF

  // monitor/windows: the choice of how many fixes, from kFixCountTexts.
  void Form_Load();

  // monitor/pictures (PicturesPart)
  void Command1_Click();
  void Command2_Click();
  void Combo1_Click();
  void Form_Unload(int& Cancel);

  void ForwardTo(PictureEvents* pictures) { pictures_ = pictures; }

 private:
  PictureEvents* pictures_ = nullptr;
  bool filling_ = false;
};

// Combo1's items, in order.
inline constexpr const char* kFixCountTexts[] = {"60", "600", "3600"};

}  // namespace monitor

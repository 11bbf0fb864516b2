/*
 * Binds the settings window's named controls to typed members and hands its events to a separate
 * object. Each control member is built from the form and a name, and the control list in
 * form2_design.cpp uses the same names. What happens on a click, scroll or load is decided by the
 * SettingsEvents given to ForwardTo, so that call has to come before the window is loaded if
 * Form_Load is to be forwarded.
 */
#pragma once
// The settings window; its handlers forward to the settings part
// (monitor/settings).

#include "monitor/windows/form_events.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace monitor {

const forms::FormDesign& Form2Design();

class Form2 : public forms::Form {
 public:
  Form2();

  // This text and the design's .name for the control are the same string; rename both together.
  forms::Frame Frame3{*this, "Frame3"};
  forms::OptionButton Option3{*this, "Option3"};
  forms::OptionButton Option4{*this, "Option4"};
  forms::OptionButton Option5{*this, "Option5"};
  forms::OptionButton Option6{*this, "Option6"};
  forms::CommandButton Command2{*this, "Command2"};
  forms::CommandButton Command1{*this, "Command1"};
  forms::Frame Frame4{*this, "Frame4"};
  forms::OptionButton Option8{*this, "Option8"};
  forms::OptionButton Option9{*this, "Option9"};
  forms::Frame Frame1{*this, "Frame1"};
  forms::CheckBox Check1{*this, "Check1"};
  forms::CheckBox Check2{*this, "Check2"};
  forms::CheckBox Check3{*this, "Check3"};
  forms::CheckBox Check4{*this, "Check4"};
  forms::CheckBox Check5{*this, "Check5"};
  forms::Frame Frame2{*this, "Frame2"};
  forms::OptionButton Option1{*this, "Option1"};
  forms::OptionButton Option2{*this, "Option2"};
  forms::Frame Frame5{*this, "Frame5"};
  forms::OptionButton Option10{*this, "Option10"};
  forms::OptionButton Option11{*this, "Option11"};
  forms::Label Label1{*this, "Label1"};
  forms::Label Label2{*this, "Label2"};
  forms::HScrollBar HScroll1{*this, "HScroll1"};
  forms::Label Label3{*this, "Label3"};
  forms::Label Label4{*this, "Label4"};
  forms::Label Label5{*this, "Label5"};  // the NMEA receiver's speed in use
  forms::HScrollBar HScroll2{*this, "HScroll2"};
  forms::Label Label6{*this, "Label6"};
  forms::ComboList Combo1{*this, "Combo1"};  // the device of the chosen COM

  // monitor/settings (SettingsPart): the settings window's behaviour.
  void Form_Load();
  void Option8_Click();
  void Option9_Click();
  void Check1_Click();
  void Option10_Click();
  void Option11_Click();
  void Check4_Click();
  void Check5_Click();
  void HScroll1_Change();
  void HScroll2_Change();
  void Option3_Click();
  void Option4_Click();
  void Option5_Click();
  void Combo1_DropDown();
  void Command1_Click();
  void Command2_Click();
  // Cancel comes by reference, so a handler can write its answer back to the caller.
  void Form_QueryUnload(int& Cancel, int UnloadMode);

  // The part the handlers above forward to; none given: they do nothing.
  void ForwardTo(SettingsEvents* settings) { settings_ = settings; }

 private:
  // Not owned: whoever calls ForwardTo must keep the object alive while this pointer is set.
  SettingsEvents* settings_ = nullptr;
};

}  // namespace monitor

/*
 * Passes the events of the settings window on to the settings part. The constructor binds each
 * event to a method of the window, and that method calls the one of the same name through
 * settings_. No setting is read or changed here, and while settings_ is null the events have no
 * effect.
 */
#include "monitor/windows/form2.h"

namespace monitor {

// The pointer is read when an event arrives, not when the handler is bound, so the part may be
// supplied after the window is built. It has to be there before the window loads, or the part
// misses Form_Load.
Form2::Form2() : Form(Form2Design()) {
  OnLoad([this] { Form_Load(); });
  Option8.OnClick([this] { Option8_Click(); });
  Option9.OnClick([this] { Option9_Click(); });
  Check1.OnClick([this] { Check1_Click(); });
  Option10.OnClick([this] { Option10_Click(); });
  Option11.OnClick([this] { Option11_Click(); });
  Check4.OnClick([this] { Check4_Click(); });
  Check5.OnClick([this] { Check5_Click(); });
  HScroll1.OnChange([this] { HScroll1_Change(); });
  HScroll2.OnChange([this] { HScroll2_Change(); });
  Option3.OnClick([this] { Option3_Click(); });
  Option4.OnClick([this] { Option4_Click(); });
  Option5.OnClick([this] { Option5_Click(); });
  Combo1.OnDropDown([this] { Combo1_DropDown(); });
  Command1.OnClick([this] { Command1_Click(); });
  Command2.OnClick([this] { Command2_Click(); });
  OnQueryUnload([this](int& cancel, int unloadMode) { Form_QueryUnload(cancel, unloadMode); });
}

// One line a handler, as a table.
// clang-format off
void Form2::Form_Load() { if (settings_) settings_->Form_Load(); }
void Form2::Option8_Click() { if (settings_) settings_->Option8_Click(); }
void Form2::Option9_Click() { if (settings_) settings_->Option9_Click(); }
void Form2::Check1_Click() { if (settings_) settings_->Check1_Click(); }
void Form2::Option10_Click() { if (settings_) settings_->Option10_Click(); }
void Form2::Option11_Click() { if (settings_) settings_->Option11_Click(); }
void Form2::Check4_Click() { if (settings_) settings_->Check4_Click(); }
void Form2::Check5_Click() { if (settings_) settings_->Check5_Click(); }
void Form2::HScroll1_Change() { if (settings_) settings_->HScroll1_Change(); }
void Form2::HScroll2_Change() { if (settings_) settings_->HScroll2_Change(); }
void Form2::Option3_Click() { if (settings_) settings_->Option3_Click(); }
void Form2::Option4_Click() { if (settings_) settings_->Option4_Click(); }
void Form2::Option5_Click() { if (settings_) settings_->Option5_Click(); }
void Form2::Combo1_DropDown() { if (settings_) settings_->Combo1_DropDown(); }
void Form2::Command1_Click() { if (settings_) settings_->Command1_Click(); }
void Form2::Command2_Click() { if (settings_) settings_->Command2_Click(); }
// Cancel is handed on by reference, so an answer the part writes into it reaches the caller;
// without a part it keeps the value it came with.
void Form2::Form_QueryUnload(int& Cancel, int UnloadMode) { if (settings_) settings_->Form_QueryUnload(Cancel, UnloadMode); }
// clang-format on

}  // namespace monitor

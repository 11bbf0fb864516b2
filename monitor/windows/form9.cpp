#include "monitor/windows/form9.h"

namespace monitor {

Form9::Form9() : Form(Form9Design()) {
  OnLoad([this] { Form_Load(); });
  Command1.OnClick([this] { Command1_Click(); });
  Command2.OnClick([this] { Command2_Click(); });
  Combo1.OnClick([this] { Combo1_Click(); });
  OnUnload([this](int& cancel) { Form_Unload(cancel); });
}

// The first item added becomes the selection, which raises Click: not a
// choice of the user's, so it is not forwarded.
void Form9::Form_Load() {
  filling_ = true;
  for (const char* text : kFixCountTexts) Combo1.AddItem(text);
  filling_ = false;
}

// clang-format off
void Form9::Command1_Click() { if (pictures_) pictures_->ScatterCommand1_Click(); }
void Form9::Command2_Click() { if (pictures_) pictures_->ScatterCommand2_Click(); }
void Form9::Combo1_Click() { if (pictures_ && !filling_) pictures_->ScatterCombo1_Click(); }
void Form9::Form_Unload(int&) { if (pictures_) pictures_->ScatterUnload(); }
// clang-format on

}  // namespace monitor

/*
 * Passes the OFF button's click and the unload to the PictureEvents object, when one is set.
 */
#include "monitor/windows/form8.h"

namespace monitor {

Form8::Form8() : Form(Form8Design()) {
  Command1.OnClick([this] { Command1_Click(); });
  OnUnload([this](int& cancel) { Form_Unload(cancel); });
}

// clang-format off
void Form8::Command1_Click() { if (pictures_) pictures_->SkyCommand1_Click(); }
// Cancel is left as it came.
void Form8::Form_Unload(int&) { if (pictures_) pictures_->SkyUnload(); }
// clang-format on

}  // namespace monitor

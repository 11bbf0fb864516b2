/*
 * Centres the picture window at load and hides it on a click or any key press in Picture1.
 */
#include "monitor/windows/form4.h"

namespace monitor {

Form4::Form4() : Form(Form4Design()) {
  OnLoad([this] { Form_Load(); });
  Picture1.OnClick([this] { Picture1_Click(); });
  Picture1.OnKeyDown([this](int keyCode, int shift) { Picture1_KeyDown(keyCode, shift); });
}

void Form4::Form_Load() {
  forms::TwipsSize screen = forms::ScreenSize();
  forms::TwipsRect window = Geometry();
  // A 15360 wide screen and a 4800 wide window give left 5280.
  Move((screen.width - window.width) / 2, (screen.height - window.height) / 2);
}

void Form4::Picture1_Click() { Hide(); }

void Form4::Picture1_KeyDown(int, int) { Hide(); }

}  // namespace monitor

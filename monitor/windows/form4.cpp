#include "monitor/windows/form4.h"

namespace monitor {

Form4::Form4() : Form(form4Design()) {
  onLoad([this] { Form_Load(); });
  Picture1.onClick([this] { Picture1_Click(); });
  Picture1.onKeyDown([this](int keyCode, int shift) { Picture1_KeyDown(keyCode, shift); });
}

void Form4::Form_Load() {
  forms::TwipsSize screen = forms::screenSize();
  forms::TwipsRect window = geometry();
  move((screen.width - window.width) / 2, (screen.height - window.height) / 2);
}

void Form4::Picture1_Click() { hide(); }

void Form4::Picture1_KeyDown(int, int) { hide(); }

}  // namespace monitor

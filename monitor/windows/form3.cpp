#include "monitor/windows/form3.h"

namespace monitor {

Form3::Form3() : Form(Form3Design()) {
  Command1.OnClick([this] { Command1_Click(); });
}

// Hidden, not unloaded: the fields keep being updated.
void Form3::Command1_Click() { Hide(); }

}  // namespace monitor

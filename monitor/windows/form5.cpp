#include "monitor/windows/form5.h"

namespace monitor {

Form5::Form5() : Form(Form5Design()) {
  Command1.OnClick([this] { Command1_Click(); });
}

// Hidden, not unloaded: the fields keep being updated.
void Form5::Command1_Click() { Hide(); }

}  // namespace monitor

#include "monitor/windows/form6.h"

namespace monitor {

Form6::Form6() : Form(Form6Design()) {
  Command1.OnClick([this] { Command1_Click(); });
}

// Hidden, not unloaded: the locator keeps being updated.
void Form6::Command1_Click() { Hide(); }

}  // namespace monitor

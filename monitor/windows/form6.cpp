#include "monitor/windows/form6.h"

namespace monitor {

Form6::Form6() : Form(form6Design()) { Command1.onClick([this] { Command1_Click(); }); }

// Hidden, not unloaded: the locator keeps being updated.
void Form6::Command1_Click() { hide(); }

}  // namespace monitor

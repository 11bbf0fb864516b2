#include "monitor/windows/form5.h"

namespace monitor {

Form5::Form5() : Form(form5Design()) { Command1.onClick([this] { Command1_Click(); }); }

// Hidden, not unloaded: the fields keep being updated.
void Form5::Command1_Click() { hide(); }

}  // namespace monitor

#include "monitor/windows/form2.h"

namespace monitor {

Form2::Form2() : Form(form2Design()) {}

}  // namespace monitor

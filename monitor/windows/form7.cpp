#include "monitor/windows/form7.h"

namespace monitor {

Form7::Form7() : Form(form7Design()) {}

}  // namespace monitor

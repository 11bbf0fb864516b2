#include "monitor/windows/form2.h"

namespace monitor {

Form2::Form2() : Form(form2Design()) {
  onLoad([this] { Form_Load(); });
  Option8.onClick([this] { Option8_Click(); });
  Option9.onClick([this] { Option9_Click(); });
  Check1.onClick([this] { Check1_Click(); });
  Option10.onClick([this] { Option10_Click(); });
  Option11.onClick([this] { Option11_Click(); });
  Check4.onClick([this] { Check4_Click(); });
  Check5.onClick([this] { Check5_Click(); });
  HScroll1.onChange([this] { HScroll1_Change(); });
  HScroll2.onChange([this] { HScroll2_Change(); });
  Command1.onClick([this] { Command1_Click(); });
  Command2.onClick([this] { Command2_Click(); });
}

}  // namespace monitor

#include "monitor/windows/windows.h"

#include <stdexcept>

namespace monitor {
namespace {

Windows* current = nullptr;

Windows& windows() {
  if (!current) throw std::logic_error("the monitor's windows are not made yet");
  return *current;
}

}  // namespace

Windows::Windows() {
  if (current) throw std::logic_error("the monitor's windows are made twice");
  current = this;
}

Windows::~Windows() { current = nullptr; }

Form1& form1() { return windows().form1; }
Form2& form2() { return windows().form2; }
Form3& form3() { return windows().form3; }
Form4& form4() { return windows().form4; }
Form5& form5() { return windows().form5; }
Form6& form6() { return windows().form6; }
Form7& form7() { return windows().form7; }

}  // namespace monitor

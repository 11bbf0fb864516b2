/*
 * Keeps a pointer to the one living Windows object; the form functions go through it and throw
 * std::logic_error while there is none.
 */
#include "monitor/windows/windows.h"

#include <stdexcept>

namespace monitor {
namespace {

Windows* current = nullptr;

Windows& GetWindows() {
  if (!current) throw std::logic_error("the monitor's windows are not made yet");
  return *current;
}

}  // namespace

Windows::Windows() {
  if (current) throw std::logic_error("the monitor's windows are made twice");
  // Runs after the member forms are built, so their constructors cannot use form1() and the others
  // yet.
  current = this;
}

Windows::~Windows() { current = nullptr; }

Form1& form1() { return GetWindows().form1; }
Form2& form2() { return GetWindows().form2; }
Form3& form3() { return GetWindows().form3; }
Form4& form4() { return GetWindows().form4; }
Form5& form5() { return GetWindows().form5; }
Form6& form6() { return GetWindows().form6; }
Form7& form7() { return GetWindows().form7; }
Form8& form8() { return GetWindows().form8; }
Form9& form9() { return GetWindows().form9; }

}  // namespace monitor

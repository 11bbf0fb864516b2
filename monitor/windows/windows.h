#pragma once
// The windows of the monitor, made together; handlers reach them
// through form1() .. form7().
//
//   form5().Label15(6).SetCaption(text);   // loads Form5 hidden if needed
//   form1().ips3000disp.SetEnabled(false);

#include "monitor/windows/form1.h"
#include "monitor/windows/form2.h"
#include "monitor/windows/form3.h"
#include "monitor/windows/form4.h"
#include "monitor/windows/form5.h"
#include "monitor/windows/form6.h"
#include "monitor/windows/form7.h"
#include "monitor/windows/form8.h"
#include "monitor/windows/form9.h"

namespace monitor {

// Becomes the set that form1() .. form7() return for as long as it lives
// (one at a time). Make it after the forms::Application.
class Windows {
 public:
  Windows();
  ~Windows();
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  Form1 form1;
  Form2 form2;
  Form3 form3;
  Form4 form4;
  Form5 form5;
  Form6 form6;
  Form7 form7;
  Form8 form8;  // the sky
  Form9 form9;  // the scatter
};

Form1& form1();
Form2& form2();
Form3& form3();
Form4& form4();
Form5& form5();
Form6& form6();
Form7& form7();
Form8& form8();
Form9& form9();

}  // namespace monitor

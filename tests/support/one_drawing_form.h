#pragma once
// A form whose client area is one drawing control, `Pixels` square at 96 dpi,
// and the event-loop passes that let its paints run.

#include <QCoreApplication>

#include "platform/forms/controls.h"

namespace testsupport {

template <int Pixels>
const forms::FormDesign& OneDrawingDesign() {
  static constexpr int kTwips = Pixels * 15;
  static const forms::FormDesign kDesign{
      .name = "Drawn",
      .client = {1500, 1500, kTwips, kTwips},
      .controls = {{.kind = forms::ControlKind::Drawing, .name = "Plot", .at = {0, 0, kTwips, kTwips}}},
  };
  return kDesign;
}

template <int Pixels>
class OneDrawingForm : public forms::Form {
 public:
  OneDrawingForm() : Form(OneDrawingDesign<Pixels>()) {}
  forms::Drawing plot{*this, "Plot"};
};

inline void LetPaintsRun() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

}  // namespace testsupport

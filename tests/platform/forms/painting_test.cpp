// What a new caption repaints: the label alone, not the bevel lines over its
// edges, to the same pixels as a repaint of the whole window; and a burst of
// captions with messages let through after each paints once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <map>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "platform/forms/widget_access.h"

namespace {

using forms::ControlKind;

// A value field as the monitor's windows have them: filled, right-aligned,
// a 3-pixel bevel over its outermost pixels (grey top and left, white bottom
// and right), and a plain caption beside it.
const forms::FormDesign& BevelDesign() {
  auto line = [](const char* name, forms::LineEnds ends, forms::Color colour) {
    return forms::ControlDesign{
        .kind = ControlKind::Line, .name = name, .ends = ends, .lineColor = colour, .lineWidth = 3};
  };
  const forms::Color grey = forms::Rgb(128, 128, 128), white = forms::Rgb(255, 255, 255);
  static const forms::FormDesign kDesign{
      .name = "Bevel",
      .caption = "bevel",
      .client = {1500, 1800, 4500, 1500},
      .controls =
          {
              {.kind = ControlKind::Label, .name = "Caption", .at = {120, 120, 1200, 375}, .caption = "受信"},
              {.kind = ControlKind::Label,
               .name = "Counter",
               .at = {1500, 120, 1095, 375},
               .caption = "0",
               .font = forms::FontSpec{"ＭＳ ゴシック", 18},
               .back = forms::Rgb(255, 255, 0),
               .align = forms::Alignment::Right},
              line("Top", {1500, 120, 2580, 120}, grey),
              line("Left", {1500, 120, 1500, 480}, grey),
              line("Bottom", {1500, 480, 2580, 480}, white),
              line("Right", {2580, 120, 2580, 480}, white),
          },
  };
  return kDesign;
}

class BevelForm : public forms::Form {
 public:
  BevelForm() : Form(BevelDesign()) {}
  forms::Label counter{*this, "Counter"};
};

class PaintCounter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints[watched->objectName().toStdString()];
    return false;
  }
  std::map<std::string, int> paints;
};

// The window as the screen has it: what its paints left, not a fresh render.
QImage OnScreen(QWidget* window) { return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage(); }

// Lets the window's paints through until it is drawn.
void Settle(QWidget* window) {
  for (int i = 0; i < 20 && !(window->windowHandle() && window->windowHandle()->isExposed()); ++i) {
    QCoreApplication::processEvents();
  }
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(Painting, ANewCaptionRepaintsTheLabelAloneToTheWholeWindowsPixels) {
  BevelForm form;
  form.Show();
  QWidget* window = forms::inspect::WindowOf(form);
  Settle(window);
  PaintCounter paints;
  for (QWidget* w : window->findChildren<QWidget*>()) w->installEventFilter(&paints);
  // Wider to narrower and back: what the longer caption drew must go.
  for (const char* caption : {"16", "999999", "7", "0"}) {
    SCOPED_TRACE(caption);
    paints.paints.clear();
    form.counter.SetCaption(caption);
    Settle(window);
    EXPECT_EQ(paints.paints, (std::map<std::string, int>{{"Counter", 1}})) << "widgets painted";
    const QImage partial = OnScreen(window);
    window->repaint();
    Settle(window);
    EXPECT_TRUE(partial == OnScreen(window)) << "the new caption's pixels differ from a whole repaint's";
  }
}

TEST(Painting, CaptionsSetWhileMessagesAreLetThroughPaintOnceAtTheEnd) {
  BevelForm form;
  form.Show();
  QWidget* window = forms::inspect::WindowOf(form);
  Settle(window);
  PaintCounter paints;
  forms::inspect::WidgetOf(form, "Counter")->installEventFilter(&paints);
  // Five lines of one burst, each followed by the handler's DoEvents.
  for (int line = 1; line <= 5; ++line) {
    form.counter.SetCaption(std::to_string(line));
    forms::DoEvents();
  }
  EXPECT_EQ(paints.paints["Counter"], 0) << "painted while the burst was handled";
  Settle(window);
  EXPECT_EQ(paints.paints["Counter"], 1) << "paints once the handler is done";
}

}  // namespace

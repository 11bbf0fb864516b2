// What a new caption repaints: the label alone, not the bevel lines over its
// edges, to the same pixels as a repaint of the whole window; a burst of
// captions with messages let through after each paints once; and a caption
// laid out once for measuring and painting lands where drawText puts it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <map>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "platform/forms/widget_access.h"
#include "platform/forms/widgets.h"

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

// The handlers write every field on every line, mostly the text it has.
TEST(Painting, ACaptionWrittenAgainPaintsNothingAndOneSetOtherwiseIsWrittenAnew) {
  BevelForm form;
  form.Show();
  QWidget* window = forms::inspect::WindowOf(form);
  Settle(window);
  form.counter.SetCaption("5");
  Settle(window);
  PaintCounter paints;
  auto* counter = static_cast<forms::detail::LabelWidget*>(forms::inspect::WidgetOf(form, "Counter"));
  counter->installEventFilter(&paints);
  form.counter.SetCaption("5");
  Settle(window);
  EXPECT_EQ(paints.paints["Counter"], 0) << "the same caption painted again";
  // Set as the design's reload sets it, not through the handle: the next
  // "5" from the handle is a change.
  counter->SetCaption(QStringLiteral("6"));
  form.counter.SetCaption("5");
  EXPECT_EQ(form.counter.Caption(), "5");
  Settle(window);
  EXPECT_EQ(paints.paints["Counter"], 1);
}

int LabelFlags(Qt::Alignment align) {
  return static_cast<int>(align | Qt::AlignTop) | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

// Where a borderless label's glyphs may go: between the lines on its sides
// (those along the top and bottom only hide what reaches into them).
QRect Room(QSize size, const QMargins& covered) {
  return QRect(QPoint(0, 0), size).marginsRemoved(QMargins(covered.left(), 0, covered.right(), 0));
}

// A label's caption as drawText draws it, at PlaceCaption's place: fill,
// clipped to the room between the side lines, the first line at the top.
QImage DrawnByDrawText(const QString& caption, const QFont& font, Qt::Alignment align, const QMargins& covered,
                       QSize size, const QColor& fill) {
  const int flags = LabelFlags(align);
  const QRect area(QPoint(0, 0), size);
  const QRect room = Room(size, covered);
  const forms::detail::CaptionPlacement placement = forms::detail::PlaceCaption(font, caption, flags, area, room);
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  p.fillRect(area, fill);
  p.setClipRect(room);
  p.setFont(placement.font);
  p.setPen(Qt::black);
  p.drawText(area.translated(placement.offset), flags | Qt::TextDontClip, caption);
  p.end();
  return pixmap.toImage();
}

TEST(Painting, ACaptionLaidOutOnceHasDrawTextsPlaceAndPixels) {
  enum class Way { Glyphs, Layout, General };  // looked up, laid out once, or measured and drawn by drawText
  struct Row {
    const char* caption;
    Qt::Alignment align;
    QMargins covered;
    int width;  // the label's, in pixels; 25 high
    Way way;
  };
  const QMargins bevel(3, 3, 3, 3);
  const Row rows[] = {
      {"0", Qt::AlignRight, {}, 73, Way::Glyphs},
      {"12345", Qt::AlignRight, bevel, 73, Way::Glyphs},  // its last glyph reaches into the right line: moved left
      {"12:34:56", Qt::AlignLeft, bevel, 129, Way::Glyphs},
      {"-0.5 m/s", Qt::AlignHCenter, bevel, 129, Way::Glyphs},
      {"123456", Qt::AlignLeft, {}, 72, Way::Layout},  // as wide as the label: one line only by a layout's rule
      {"35°39'", Qt::AlignHCenter, {}, 129, Way::Layout},
      {"ｽﾄｱｶｳﾝﾄ", Qt::AlignLeft, bevel, 129, Way::Glyphs},
      {" N 035ﾟ39'48.0\"", Qt::AlignLeft, bevel, 216, Way::Glyphs},
      {" 7", Qt::AlignRight, {}, 73, Way::Glyphs},              // a leading blank is drawn
      {"999999", Qt::AlignRight, bevel, 73, Way::General},      // fits the label, not the room: a smaller face
      {"受信(&R)", Qt::AlignLeft, {}, 129, Way::General},       // an access key
      {"7 ", Qt::AlignRight, {}, 73, Way::General},             // drawText's line leaves the blank out
      {"N 35 E 139", Qt::AlignLeft, {}, 73, Way::General},      // wraps
      {"1234567890123", Qt::AlignRight, {}, 73, Way::General},  // one word wider than the label
  };
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPointSizeF(18);
  const QColor fill(255, 255, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    const QSize size(row.width, 25);
    const QString caption = QString::fromUtf8(row.caption);
    forms::detail::LabelWidget label(nullptr);
    label.setFont(font);
    label.resize(size);
    label.SetFill(fill);
    label.SetTextAlignment(row.align);
    label.SetCoveredMargins(row.covered);
    label.SetCaption(caption);
    const forms::detail::CaptionPlacement& placement = label.Placement();
    const Way way = placement.run ? Way::Glyphs : placement.laid ? Way::Layout : Way::General;
    EXPECT_EQ(way, row.way);
    const forms::detail::CaptionPlacement general = forms::detail::PlaceCaption(
        label.font(), caption, LabelFlags(row.align), QRect(QPoint(0, 0), size), Room(size, row.covered));
    EXPECT_EQ(placement.offset, general.offset);
    EXPECT_EQ(placement.font.pixelSize(), general.font.pixelSize());
    EXPECT_EQ(placement.fits, general.fits);
    EXPECT_TRUE(label.grab().toImage() == DrawnByDrawText(caption, label.font(), row.align, row.covered, size, fill))
        << "pixels differ from drawText's";
  }
}

// A face that kerns: "A" is seen at its own advance before "X", then
// closer before "V". Looked up with the first advance, "AV" would be drawn
// too wide; the contradiction turns the face's look-up off.
TEST(Painting, AFaceThatKernsIsLaidOutAsEver) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(20);
  const QSize size(129, 25);
  const QColor fill(255, 255, 0);
  forms::detail::LabelWidget label(nullptr);
  label.setFont(font);
  label.resize(size);
  label.SetFill(fill);
  for (const char* caption : {"AX", "AV", "XAV", "AV"}) {
    SCOPED_TRACE(caption);
    label.SetCaption(QString::fromUtf8(caption));
    EXPECT_FALSE(label.Placement().run) << "looked up";
    EXPECT_TRUE(label.grab().toImage() ==
                DrawnByDrawText(QString::fromUtf8(caption), label.font(), Qt::AlignLeft, {}, size, fill))
        << "pixels differ from drawText's";
  }
}

}  // namespace

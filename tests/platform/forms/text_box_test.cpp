// A box the user can neither type in nor select, laid out once per text and
// painted from that layout: the same pixels as the document paints, the
// document's way wherever the text does not fit or the box needs it, and
// the set text read back by the program and by assistive technology.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/design.h"
#include "platform/forms/form.h"
#include "platform/forms/widget_access.h"
#include "platform/forms/widgets.h"

namespace {

using forms::ControlKind;

// The received-line box of the main window, twice (one painted by the
// document for comparison), and a read-only box the user may select in.
const forms::FormDesign& BoxDesign() {
  auto box = [](const char* name, int top, bool enabled) {
    return forms::ControlDesign{.kind = ControlKind::TextBox,
                                .name = name,
                                .at = {120, top, 7335, 975},
                                .font = forms::FontSpec{"ＭＳ ゴシック", 13.5, true},
                                .back = forms::Rgb(255, 255, 0),
                                .fore = forms::Rgb(0, 0, 0),
                                .multiLine = true,
                                .enabled = enabled,
                                .readOnly = true};
  };
  static const forms::FormDesign kDesign{
      .name = "Boxes",
      .caption = "boxes",
      .client = {1500, 1500, 7600, 3600},
      .controls = {box("Laid", 120, false), box("Plain", 1200, false), box("Selectable", 2280, true)},
  };
  return kDesign;
}

class BoxForm : public forms::Form {
 public:
  BoxForm() : Form(BoxDesign()) {}
  forms::TextBox laid{*this, "Laid"};
  forms::TextBox plain{*this, "Plain"};
  forms::TextBox selectable{*this, "Selectable"};
};

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class PaintCounter final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++count;
      painted = painted.united(static_cast<QPaintEvent*>(e)->region());
    }
    return false;
  }
  int count = 0;
  QRegion painted;
};

// The window as the screen has it: what its paints left, not a fresh render.
QImage OnScreen(QWidget* window) { return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage(); }

int Area(const QRegion& region) {
  int area = 0;
  for (const QRect& r : region) area += r.width() * r.height();
  return area;
}

// The boxes' window, shown.
class TextBox : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.Show();
    Settle();
  }
  forms::detail::TextBoxWidget* Widget(const char* name) {
    return dynamic_cast<forms::detail::TextBoxWidget*>(forms::inspect::WidgetOf(form_, name));
  }
  BoxForm form_;
};

QString AccessibleText(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  if (!a || !a->textInterface()) return QStringLiteral("<no text interface>");
  return a->textInterface()->text(0, a->textInterface()->characterCount());
}

struct Row {
  const char* name;
  std::string text;
  bool fits;    // painted from its own layout
  bool reused;  // painted from the shape its twin was laid out in
};

// The text with every digit one up: the next record of a receiver.
std::string Twin(std::string text) {
  for (char& c : text) {
    if (c >= '0' && c <= '9') c = c == '9' ? '0' : static_cast<char>(c + 1);
  }
  return text;
}

const std::string kRecord =
    "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAAAAFAAAAFAAAAFAAAAFAAAAFAAAAFAAAAFAC00A0";

// In this order on one box, each after its twin: the overflowing texts send
// it the document's way and the next text that fits brings it back.
const Row kRows[] = {
    {"short", "$GPGSA", true, false},
    {"empty", "", true, false},
    {"one line", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,4", true, true},
    {"wraps at a word", "received line one two three four five six seven eight nine ten eleven", true, false},
    {"long word wraps anywhere", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", true, true},
    {"a record, wrapped anywhere", kRecord, true, true},
    {"digits", "0123456789 1111111111 0000000000 98765", true, true},
    {"punctuation", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ 1.5", true, true},
    {"broken at a blank", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ 1.5 -2 (3) 4% 6/7 8:9", true, true},
    {"spaces", "  7 lead,  9   inner and trailing  ", true, true},
    {"spaces at a break", "1234567890 1234567890 1234567890 1234567890 1234567890 1234567890", true, true},
    {"tabs", "a\tbb\tccc\td", true, false},
    {"half-width kana", "ｼﾞｭｼﾝ ﾁｭｳ ｾｲｼ ｶｲｼ ﾃﾞｰﾀ", true, false},
    {"half-width kana, digits", "ｼﾞｭｼﾝ 1024 ｶｳﾝﾄ 035ﾟ39'48.0\"", true, true},
    {"not ASCII, with digits", "$GPTXT,01,01,02,ｱﾝﾃﾅ 2026年12月31日", true, false},
    {"just fits", "first\r\nsecond\r\nthird", true, false},
    {"lines", "first 1\nsecond 2\nthird 3", true, true},
    {"overflows", "first\r\nsecond\r\nthird\r\nfourth", false, false},
    {"back after overflowing", "$GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00*74", true, true},
    {"overflows by wrapping", std::string(200, 'W'), false, false},
    {"a record that overflows", kRecord + kRecord, false, false},
    {"fits again", "short again", true, false},
};

TEST_F(TextBox, ABoxNobodyTypesInPaintsItsOwnLayoutToTheDocumentsPixels) {
  auto* laid = Widget("Laid");
  auto* plain = Widget("Plain");
  ASSERT_TRUE(laid && plain);
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    form_.laid.SetText(Twin(r.text));
    form_.laid.SetText(r.text);
    form_.plain.SetText(r.text);
    plain->UseDocument();
    Settle();
    EXPECT_EQ(laid->PaintsOwnLayout(), r.fits);
    EXPECT_EQ(laid->PaintsLaidShape(), r.reused);
    EXPECT_EQ(laid->verticalScrollBar()->isVisible(), plain->verticalScrollBar()->isVisible()) << "scroll bar";
    const QImage own = laid->grab().toImage(), document = plain->grab().toImage();
    if (own != document) {
      const std::string stem = std::string("/tmp/text_box_") + r.name;
      own.save(QString::fromStdString(stem + "_own.png"));
      document.save(QString::fromStdString(stem + "_document.png"));
      ADD_FAILURE() << "pixels differ from the document's; kept in " << stem << "_*.png";
    }
    EXPECT_EQ(form_.laid.Text(), r.text);
  }
}

// A shape holds for the width it was laid out at: narrower, the sentence
// breaks elsewhere.
TEST_F(TextBox, AResizedBoxLaysItsShapesOutAgain) {
  auto* laid = Widget("Laid");
  auto* plain = Widget("Plain");
  const std::string sentence = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,4";
  form_.laid.SetText(Twin(sentence));
  form_.laid.SetText(sentence);
  Settle();
  for (auto* box : {laid, plain}) box->resize(box->width() * 2 / 3, box->height());
  form_.laid.SetText(Twin(sentence));
  form_.plain.SetText(Twin(sentence));
  plain->UseDocument();
  Settle();
  EXPECT_TRUE(laid->PaintsLaidShape()) << "the shape laid out again at the new width";
  EXPECT_EQ(laid->grab().toImage(), plain->grab().toImage()) << "painted from a shape of the old width";
}

// Runs of the same shape: only the glyphs that changed are painted, among
// them narrower and wider ones in each other's place.
TEST_F(TextBox, ANewTextOfTheSameShapeRepaintsItsChangedGlyphsToTheWholeRepaintsPixels) {
  auto* laid = Widget("Laid");
  QWidget* window = forms::inspect::WindowOf(form_);
  auto with = [](std::size_t at, const std::string& part) {
    return std::string(kRecord).replace(at, part.size(), part);
  };
  form_.laid.SetText(kRecord);
  form_.laid.SetText(Twin(kRecord));  // painted whole from the shape
  Settle();
  // The next second, another position, letters wider and narrower, and back.
  const std::string texts[] = {with(17, "06"), with(20, "3539301"), with(62, "WWWIW"), with(62, "IIIWI"), kRecord};
  PaintCounter paints;
  laid->viewport()->installEventFilter(&paints);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    paints.painted = QRegion();
    form_.laid.SetText(text);
    Settle();
    ASSERT_TRUE(laid->PaintsLaidShape());
    EXPECT_LT(Area(paints.painted), laid->viewport()->width() * laid->viewport()->height() / 2) << "painted whole";
    const QImage shown =
        OnScreen(window).copy(QRect(laid->mapTo(window, QPoint()), laid->size())).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == laid->grab().toImage().convertToFormat(QImage::Format_RGB32))
        << "the changed glyphs' pixels differ from a whole repaint's";
  }
}

TEST_F(TextBox, TheSameTextAgainPaintsNothingAndIsNoChange) {
  auto* laid = Widget("Laid");
  form_.laid.SetText("$GPGSA,A,3");
  Settle();
  ASSERT_TRUE(laid->PaintsOwnLayout());
  PaintCounter paints;
  laid->viewport()->installEventFilter(&paints);
  QSignalSpy changes(laid, &QPlainTextEdit::textChanged);
  form_.laid.SetText("$GPGSA,A,3");
  Settle();
  EXPECT_EQ(changes.count(), 0);
  EXPECT_EQ(paints.count, 0) << "the same text painted";
  form_.laid.SetText("$GPGSA,A,2");
  Settle();
  EXPECT_EQ(changes.count(), 1) << "a new text is one change";
  EXPECT_EQ(paints.count, 1) << "a new text paints once";
}

// No reader can be present offscreen; the box is told as the interface
// factory tells it when one asks (the screen-reader end-to-end test reads
// the box through a real accessibility bus).
TEST_F(TextBox, AssistiveTechnologyReadsTheTextSet) {
  Widget("Laid")->KeepDocumentForReaders();
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    form_.laid.SetText(r.text);
    QString expected = QString::fromStdString(r.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(AccessibleText(Widget("Laid")), expected);
    EXPECT_EQ(form_.laid.Text(), r.text);
  }
}

// The program's own relations ask for interfaces with no reader there;
// that must not make the box keep its document, which costs on every line.
TEST_F(TextBox, AnInterfaceAskedWithNoReaderThereLeavesTheDocumentAlone) {
  ASSERT_FALSE(QAccessible::isActive());
  auto* box = Widget("Laid");
  ASSERT_NE(QAccessible::queryAccessibleInterface(box), nullptr);
  form_.laid.SetText("$GPZDA,201530.00,31,12,2026,00,00*6B");
  EXPECT_TRUE(box->PaintsOwnLayout());
  EXPECT_TRUE(box->document()->toPlainText().isEmpty());
  EXPECT_EQ(form_.laid.Text(), "$GPZDA,201530.00,31,12,2026,00,00*6B");
}

TEST_F(TextBox, SelectingInAReadOnlyBoxSelectsInTheTextSet) {
  auto* box = Widget("Selectable");
  box->clearFocus();  // the window's only control that takes it
  form_.selectable.SetText("$GPZDA,201530.00");
  ASSERT_TRUE(box->PaintsOwnLayout());
  form_.selectable.SetSelection(1, 5);
  EXPECT_FALSE(box->PaintsOwnLayout()) << "a selection is painted by the document";
  EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("GPZDA"));
  form_.selectable.SelectAll();
  EXPECT_EQ(box->textCursor().selectedText(), QStringLiteral("$GPZDA,201530.00"));
  EXPECT_EQ(form_.selectable.Text(), "$GPZDA,201530.00");
  // A box with the focus is the document's too.
  form_.selectable.SetText("$GPZDA,201531.00");
  box->setFocus();
  Settle();
  form_.selectable.SetText("$GPZDA,201532.00");
  EXPECT_FALSE(box->PaintsOwnLayout());
  EXPECT_EQ(box->toPlainText(), QStringLiteral("$GPZDA,201532.00"));
}

}  // namespace

// What the windows draw: every fixed caption fits its control and the speed
// in use stands clear of its frame's caption, in Japanese and in English; the directory label keeps a deep
// path on one line, the received line fits Text1 without a scroll bar, and
// Form5's bordered field shows its border over the bevel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <string>

#include "monitor/tables/lookup_tables.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/translation.h"
#include "platform/forms/widget_access.h"
#include "platform/forms/widgets.h"
#include "tests/monitor/windows/fake_serial_control.h"
#include "tests/support/shown_language.h"
#include "tests/support/test_services.h"

namespace {

using forms::ControlKind;
using monitor::Windows;

class WindowDrawing : public ::testing::Test {
 protected:
  monitor_test::InstalledFakeSerialControls controls_;
  forms::TestServices services_;
  Windows windows_;
};

// The same windows loaded in each language.
class CaptionDrawing : public ::testing::TestWithParam<forms::Language> {
 protected:
  testsupport::ShownLanguage language_{GetParam()};
  monitor_test::InstalledFakeSerialControls controls_;
  forms::TestServices services_;
  Windows windows_;
};

std::string LanguageName(const ::testing::TestParamInfo<forms::Language>& info) {
  return info.param == forms::Language::English ? "English" : "Japanese";
}

std::string NameOf(const forms::Form& form, const forms::ControlDesign& row) {
  return std::string(form.Name()) + "." + std::string(row.name) +
         (row.index >= 0 ? "(" + std::to_string(row.index) + ")" : "");
}

// Where the caption's glyphs fall when drawn where the control draws it,
// with nothing clipped: an image with room all round.
QRect InkOf(const QFont& font, const QRect& room, int flags, const QString& text) {
  constexpr int kMargin = 64;
  QImage image(room.right() + 2 * kMargin, room.bottom() + 2 * kMargin, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(room.translated(kMargin, kMargin), flags | Qt::TextDontClip, text);
  }
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // A pixel less than half covered is the smoothing of an edge, not the glyph.
      if (qAlpha(image.pixel(x, y)) >= 128) ink |= QRect(x - kMargin, y - kMargin, 1, 1);
    }
  }
  return ink;
}

// The caption's ink outside what the control shows of it, or an empty
// string when it all shows.
std::string ClipOf(const forms::Form& form, const forms::ControlDesign& row, QWidget* w) {
  QString caption = QString::fromStdString(forms::Tr(form.Name(), row.caption));
  QRect shown = w->rect();
  QRect ink;
  switch (row.kind) {
    case ControlKind::Label: {
      // In the face and at the place the label draws it, which may differ
      // from the design's where the design's face is not installed.
      auto* label = static_cast<forms::detail::LabelWidget*>(w);
      if (row.border) shown.adjust(1, 1, -1, -1);
      const int align = row.align == forms::Alignment::Right    ? Qt::AlignRight
                        : row.align == forms::Alignment::Center ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
      ink = InkOf(label->Placement().font, shown.translated(label->Placement().offset),
                  align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
      break;
    }
    case ControlKind::Frame: {
      QFontMetrics metrics(w->font());
      QString plain = QString(caption).remove('&');
      QRect label(6, 0, metrics.horizontalAdvance(plain) + 4, metrics.height());
      ink = InkOf(w->font(), label, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
      shown.setWidth(w->width() - 2);  // the etched edge on the right
      break;
    }
    case ControlKind::CommandButton:
    case ControlKind::OptionButton:
    case ControlKind::CheckBox: {
      // The style's place for the text, beside the mark or inside the frame.
      auto* button = static_cast<QAbstractButton*>(w);
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      bool push = row.kind == ControlKind::CommandButton;
      QStyle::SubElement part = push ? QStyle::SE_PushButtonContents
                                : row.kind == ControlKind::OptionButton ? QStyle::SE_RadioButtonContents
                                                                        : QStyle::SE_CheckBoxContents;
      QRect room = button->style()->subElementRect(part, &option, button);
      int align = push ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
      ink = InkOf(w->font(), room, align | Qt::TextShowMnemonic, caption);
      if (push) shown.adjust(1, 1, -1, -1);  // the button's frame
      break;
    }
    default:
      return {};
  }
  if (ink.isEmpty() || shown.contains(ink)) return {};
  auto text = [](const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at (" + std::to_string(r.x()) + "," +
           std::to_string(r.y()) + ")";
  };
  return "glyphs " + text(ink) + ", shown " + text(shown);
}

TEST_P(CaptionDrawing, EveryFixedCaptionFitsItsControlAtItsFont) {
  forms::Form* forms[] = {&windows_.form1, &windows_.form2, &windows_.form3, &windows_.form4, &windows_.form5,
                          &windows_.form6, &windows_.form7, &windows_.form8, &windows_.form9};
  int checked = 0;
  for (forms::Form* form : forms) {
    for (const forms::ControlDesign& row : form->Design().controls) {
      if (row.caption.empty()) continue;
      QWidget* w = nullptr;
      if (row.kind == ControlKind::Label || row.kind == ControlKind::Frame || row.kind == ControlKind::CommandButton ||
          row.kind == ControlKind::OptionButton || row.kind == ControlKind::CheckBox) {
        w = forms::inspect::WidgetOf(*form, row.name, row.index);
      }
      if (!w) continue;
      ++checked;
      std::string clip = ClipOf(*form, row, w);
      EXPECT_EQ(clip, "") << NameOf(*form, row) << " \"" << forms::Tr(form->Name(), row.caption) << "\" is clipped";
    }
  }
  EXPECT_GT(checked, 50) << "the captions of the seven windows";
}

// The speed in use sits on Frame4's top edge after the frame's caption: with
// its longest texts its glyphs stay a full-width character clear of the
// caption's, so the two do not read as one caption.
TEST_P(CaptionDrawing, TheSpeedInUseStandsClearOfItsFramesCaption) {
  QWidget* frame = forms::inspect::WidgetOf(windows_.form2, "Frame4");
  QWidget* label = forms::inspect::WidgetOf(windows_.form2, "Label5");
  ASSERT_TRUE(frame && label);
  ASSERT_EQ(label->parentWidget(), frame);
  const QString caption = QString::fromStdString(windows_.form2.Frame4.Caption());
  const QFontMetrics frameMetrics(frame->font());
  const QRect captionRoom(6, 0, frameMetrics.horizontalAdvance(caption) + 4, frameMetrics.height());
  const QRect captionInk = InkOf(frame->font(), captionRoom, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
  const int gap = QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("選"));
  int align = Qt::AlignLeft;
  for (const forms::ControlDesign& row : windows_.form2.Design().controls) {
    if (row.name == "Label5" && row.align == forms::Alignment::Right) align = Qt::AlignRight;
    if (row.name == "Label5" && row.align == forms::Alignment::Center) align = Qt::AlignHCenter;
  }
  const std::string texts[] = {forms::Fill(forms::Tr("Form2", "速度探索中 %1bps"), {"4800"}),
                               forms::Fill(forms::Tr("Form2", "受信中 %1bps"), {"115200"}),
                               forms::Fill(forms::Tr("Form2", "速度探索中 %1bps"), {"115200"})};
  for (const std::string& shown : texts) {
    SCOPED_TRACE(shown);
    windows_.form2.Label5.SetCaption(shown);
    const QRect ink = InkOf(label->font(), label->rect(), align | Qt::AlignTop, QString::fromStdString(shown));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(label->x() + ink.left(), captionInk.right() + gap)
        << "the speed starts at x " << label->x() + ink.left() << ", the caption ends at " << captionInk.right();
    EXPECT_LE(label->x() + ink.right(), frame->width() - 2) << "inside the frame's etched edge";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CaptionDrawing,
                         ::testing::Values(forms::Language::Japanese, forms::Language::English), LanguageName);

// The columns of a picture that hold a pixel other than the ground, and the
// rows likewise.
struct Inked {
  int left = -1, right = -1, top = -1, bottom = -1;
};
Inked InkOf(const QImage& image, QRgb ground) {
  Inked ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == ground) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      ink.right = std::max(ink.right, x);
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  }
  return ink;
}

TEST_F(WindowDrawing, DirectoryLabelShowsTheEndOfADeepPathOnOneLine) {
  const std::string deep = "/tmp/run-farkje5s/work/rovantis/records/2026/december/twentieth/afternoon";
  struct Case {
    std::string path;
    bool elided;
  };
  const Case cases[] = {{deep, true}, {"/tmp", false}};
  QWidget* label = forms::inspect::WidgetOf(windows_.form7, "lblDirName");
  const QFontMetrics metrics(label->font());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    windows_.form7.lblDirName.SetCaption(c.path);
    EXPECT_EQ(windows_.form7.lblDirName.Caption(), c.path) << "the caption keeps the whole path";
    EXPECT_EQ(label->toolTip().toStdString(), c.path);
    QImage drawn = label->grab().toImage();
    Inked ink = InkOf(drawn, drawn.pixel(drawn.width() - 1, drawn.height() - 1));
    ASSERT_GE(ink.left, 0) << "nothing drawn";
    EXPECT_LT(ink.bottom, metrics.height()) << "a second line";
    if (c.elided) {
      // Cut at the left: the text reaches the right end, the end of the path shown.
      EXPECT_GT(ink.right, label->width() - metrics.horizontalAdvance("n") - 2);
    } else {
      EXPECT_LE(ink.right, metrics.horizontalAdvance(QString::fromStdString(c.path)));
    }
  }
}

TEST_F(WindowDrawing, ReceivedLineFitsTextOneWithoutAScrollBar) {
  const std::string record =
      "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAAAAFAAAAFAAAAFAAAAFAAAAFAAAAFAAAAFAC00A0\r\n";
  const std::string sentence = "$GPRMC,123520,A,3540.125,N,13944.470,E,000.5,054.7,120695,003.1,W*67\r\n";
  struct Case {
    const char* name;
    std::string text;
    bool scrollBar;
  };
  const Case cases[] = {
      {"IPS-3000 record", record, false},
      {"$GPRMC sentence", sentence, false},
      {"five lines, more than the box holds", "1\r\n2\r\n3\r\n4\r\n5\r\n", true},
  };
  windows_.form1.Show();
  auto* box = static_cast<QPlainTextEdit*>(forms::inspect::WidgetOf(windows_.form1, "Text1"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windows_.form1.Text1.SetText(c.text);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->verticalScrollBar()->isVisible(), c.scrollBar);
    EXPECT_EQ(windows_.form1.Text1.Text(), c.text) << "the text as set, line end included";
    if (!c.scrollBar) {
      // Wrapped at the width of the whole box, as with no scroll bar.
      EXPECT_EQ(box->viewport()->width(), box->width() - 2 * box->frameWidth());
    }
  }
}

TEST_F(WindowDrawing, BorderedStatusFieldShowsItsBorderOverItsBevel) {
  windows_.form5.Show();
  QWidget* field = forms::inspect::WidgetOf(windows_.form5, "Label15", 6);
  QWidget* frame = field->parentWidget();
  QImage drawn = frame->grab().toImage();
  QRect edge = field->geometry();  // right() and bottom() are its last pixels
  int notBlack = 0;
  for (int x = edge.left(); x <= edge.right(); ++x) {
    notBlack += drawn.pixel(x, edge.top()) != qRgb(0, 0, 0);
    notBlack += drawn.pixel(x, edge.bottom()) != qRgb(0, 0, 0);
  }
  for (int y = edge.top(); y <= edge.bottom(); ++y) {
    notBlack += drawn.pixel(edge.left(), y) != qRgb(0, 0, 0);
    notBlack += drawn.pixel(edge.right(), y) != qRgb(0, 0, 0);
  }
  EXPECT_EQ(notBlack, 0) << "pixels of Label15(6)'s border that are not black";
  // Just outside the border the bevel still shows: grey above, white below.
  EXPECT_EQ(drawn.pixel(edge.center().x(), edge.top() - 1), qRgb(128, 128, 128));
  EXPECT_EQ(drawn.pixel(edge.center().x(), edge.bottom() + 1), qRgb(255, 255, 255));
}

// The pixels of a label's caption as the window shows them: how many, and
// which of them lie under a control stacked above the label.
struct ShownCaption {
  int pixels = 0;
  int covered = 0;
};

QColor GroundOf(forms::detail::LabelWidget* label) {
  return label->Fill().isValid() ? label->Fill() : QColor(255, 0, 255);
}

ShownCaption ShownPixels(forms::detail::LabelWidget* label) {
  QImage drawn(label->size(), QImage::Format_RGB32);
  const QColor ground = GroundOf(label);
  drawn.fill(ground);
  label->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
  QRegion above;
  bool seen = false;
  for (QObject* child : label->parentWidget()->children()) {
    auto* sibling = qobject_cast<QWidget*>(child);
    if (sibling == label) seen = true;
    auto* other = dynamic_cast<forms::detail::LabelWidget*>(sibling);
    const bool covers = !other || other->Fill().isValid();  // a transparent label hides nothing
    if (!seen || !sibling || sibling == label || sibling->isHidden() || !covers) continue;
    const QRect over = sibling->geometry().intersected(label->geometry()).translated(-label->pos());
    // The bevel lines along the top and bottom hide the ends of the tallest
    // glyphs (parentheses), as designed; those at the sides must hide none.
    const bool line = dynamic_cast<forms::detail::LineWidget*>(sibling) != nullptr;
    if (!line || over.height() == label->height()) above += over;
  }
  const QRect inside = label->rect().adjusted(1, 1, -1, -1);  // a border is no glyph
  const bool border = label->property("testBorder").toBool();
  ShownCaption shown;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixel(x, y) == ground.rgb() || (border && !inside.contains(x, y))) continue;
      ++shown.pixels;
      shown.covered += above.contains(QPoint(x, y));
    }
  }
  return shown;
}

// The caption drawn alone in the label's face, with room all round.
int WholeCaptionPixels(forms::detail::LabelWidget* label, int flags) {
  constexpr int kMargin = 64;
  const QColor ground = GroundOf(label);
  QImage image(label->width() + 2 * kMargin, 4 * label->height() + 2 * kMargin, QImage::Format_RGB32);
  image.fill(ground);
  {
    QPainter p(&image);
    p.setFont(label->Placement().font);
    p.setPen(label->TextColor());
    QRect room = label->property("testBorder").toBool() ? label->rect().adjusted(1, 1, -1, -1) : label->rect();
    p.drawText(room.translated(label->Placement().offset + QPoint(kMargin, kMargin)), flags | Qt::TextDontClip,
               label->Caption());
  }
  int pixels = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) pixels += image.pixel(x, y) != ground.rgb();
  }
  return pixels;
}

// Whatever face stands in for the design's, every value and caption shows
// whole: no glyph is cut off or lies under a bevel line at its sides (the
// last digit of a right-aligned counter, the end of the longest datum name).
TEST_F(WindowDrawing, NoCaptionIsCutOrDrawnUnderALine) {
  struct Row {
    forms::Form& form;
    const char* name;
    int index;
    std::string text;
  };
  std::vector<Row> rows = {
      {windows_.form1, "Label3", -1, "0"},
      {windows_.form1, "Label3", -1, "16"},
      {windows_.form1, "Label3", -1, "999999"},
      {windows_.form1, "Label6", -1, "0"},
      {windows_.form1, "Label6", -1, "999999"},
      {windows_.form1, "Label15", 0, " N 035ﾟ39'23.8\""},
      {windows_.form1, "Label15", 1, " E 139ﾟ44'28.4\""},
      {windows_.form1, "Label15", 2, " JST: 2095/06/12 (WED) 23:59:59"},
      {windows_.form1, "Label15", 3, " 00035m"},
      {windows_.form1, "Label15", 4, " 045km/h"},
      {windows_.form1, "Label15", 5, " 359ﾟ"},
      {windows_.form5, "Label15", 6, " GPS: 2095/06/12 (MON) 03:04:09"},
      {windows_.form5, "Label15", 7, "5 "},
      {windows_.form5, "Label15", 8, " 12 SATELLITES"},
      {windows_.form5, "Label15", 10, " -5200Hz"},
      {windows_.form5, "Label15", 11, " DMS"},
      {windows_.form5, "Label15", 12, " 01"},
      {windows_.form6, "Label8", -1, "PM95VQ"},
  };
  for (std::string_view datum : monitor::DatumNames) rows.push_back({windows_.form5, "Label15", 9, " " + std::string(datum)});
  // Design captions too, Form2's counters and labels included.
  forms::Form* forms[] = {&windows_.form1, &windows_.form2, &windows_.form3, &windows_.form5, &windows_.form6,
                          &windows_.form7};
  for (forms::Form* form : forms) {
    for (const forms::ControlDesign& row : form->Design().controls) {
      if (row.kind == ControlKind::Label && !row.caption.empty() && !row.elideLeft) {
        rows.push_back({*form, row.name.data(), row.index, std::string(row.caption)});
      }
    }
  }
  for (const Row& row : rows) {
    auto* label = dynamic_cast<forms::detail::LabelWidget*>(forms::inspect::WidgetOf(row.form, row.name, row.index));
    ASSERT_NE(label, nullptr) << row.name;
    int flags = Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
    for (const forms::ControlDesign& design : row.form.Design().controls) {
      if (design.name != row.name || design.index != row.index) continue;
      label->setProperty("testBorder", design.border);
      if (design.align == forms::Alignment::Right) flags |= Qt::AlignRight;
      if (design.align == forms::Alignment::Center) flags |= Qt::AlignHCenter;
    }
    label->SetCaption(QString::fromStdString(row.text));
    const std::string where = std::string(row.form.Name()) + "." + row.name +
                              (row.index >= 0 ? "(" + std::to_string(row.index) + ")" : "") + " \"" + row.text +
                              "\" in " + QFontInfo(label->Placement().font).family().toStdString() + " " +
                              std::to_string(QFontInfo(label->Placement().font).pixelSize()) + " px";
    const ShownCaption shown = ShownPixels(label);
    EXPECT_GT(shown.pixels, 0) << where;
    EXPECT_EQ(shown.covered, 0) << where << ": pixels under a line";
    EXPECT_EQ(shown.pixels, WholeCaptionPixels(label, flags)) << where << ": pixels shown against the whole caption's";
  }
}

}  // namespace

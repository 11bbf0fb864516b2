// What a screen reader learns of labels, frames and scroll bars, asked in
// process through QAccessible as Qt's accessibility bridge asks.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include "platform/forms/accessibility.h"
#include "platform/forms/widget_access.h"
#include "platform/forms/widgets.h"
#include "tests/platform/forms/sample_form.h"

namespace {

using sample::SampleForm;

QString Text(QWidget* w, QAccessible::Text kind) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a != nullptr ? a->text(kind) : QStringLiteral("<no interface>");
}

TEST(Accessibility, LabelsAndFramesAreNamedByTheCaptionTheyShow) {
  SampleForm form;
  form.Show();
  struct Row {
    const char* name;
    int index;
    QAccessible::Role role;
    const char* shownName;
    const char* value;
  };
  const Row rows[] = {
      {"Title", -1, QAccessible::StaticText, "見出し", "見出し"},
      {"NameLabel", -1, QAccessible::StaticText, "名前(N):", "名前(N):"},  // the access mark is not read out
      {"Value", 0, QAccessible::StaticText, "", ""},
      {"Frame1", -1, QAccessible::Grouping, "A", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QWidget* w = forms::inspect::WidgetOf(form, r.name, r.index);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), r.role);
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(r.shownName));
    EXPECT_EQ(a->text(QAccessible::Value), QString::fromUtf8(r.value));
  }
}

// The interface is asked afresh (as the bridge asks after the change events,
// which only a running bridge receives): it reads the caption of now.
TEST(Accessibility, NameAndValueFollowEveryCaptionChange) {
  SampleForm form;
  form.Show();
  QWidget* value = forms::inspect::WidgetOf(form, "Value", 1);
  QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(value);
  const struct {
    const char* caption;
    const char* heard;  // with the degree sign read as degrees
  } captions[] = {{" 35ﾟ39'29\"", " 35°39'29\""}, {"", ""}, {" 12:00:00", " 12:00:00"}, {"&&1", "&1"}};
  for (const auto& c : captions) {
    SCOPED_TRACE(c.caption);
    form.value(1).SetCaption(c.caption);
    const QString heard = QString::fromUtf8(c.heard);
    EXPECT_EQ(Text(value, QAccessible::Name), heard);
    EXPECT_EQ(Text(value, QAccessible::Value), heard);
    EXPECT_EQ(kept->text(QAccessible::Value), heard) << "an interface the bridge keeps";
  }
  QWidget* frame = forms::inspect::WidgetOf(form, "Frame1");
  static_cast<forms::detail::FrameWidget*>(frame)->SetCaption(QStringLiteral("新しい(&B)"));
  EXPECT_EQ(Text(frame, QAccessible::Name), QStringLiteral("新しい(B)"));
}

// Read out as a screen reader's dictionary has it: "ﾟ" after a number is the
// degree sign, elsewhere it belongs to its kana; half-width kana and
// full-width Latin become the usual letters.
TEST(Accessibility, SpokenTextReadsTheDegreeSignAndHalfWidthKana) {
  const struct {
    const char* shown;
    const char* heard;
  } rows[] = {
      {" N 035ﾟ39'29.5\"", " N 035°39'29.5\""},
      {"090ﾟ", "090°"},
      {"ﾎﾟｰﾄ", "ポート"},
      {"受信ﾃﾞｰﾀ", "受信データ"},
      {"ＧＬ", "GL"},
      {"ﾟ", "\u309A"},  // alone it is the mark, not a degree
      {"緯度", "緯度"},
      {"", ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(forms::detail::SpokenText(QString::fromUtf8(r.shown)).toStdString(), r.heard) << r.shown;
  }
}

TEST(Accessibility, ScrollBarsTakeTheirNameFromTheDesign) {
  SampleForm form;
  form.Show();
  QWidget* scroll = forms::inspect::WidgetOf(form, "Scroll");
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(scroll);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->role(), QAccessible::ScrollBar);
  EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("値の選択"));
}

}  // namespace

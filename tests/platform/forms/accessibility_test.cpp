// What a screen reader learns of labels, frames and scroll bars, asked in
// process through QAccessible as Qt's accessibility bridge asks.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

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
  for (const char* caption : {" 35ﾟ39'29\"", "", " 12:00:00", "&&1"}) {
    SCOPED_TRACE(caption);
    form.value(1).SetCaption(caption);
    const QString shown = QString::fromUtf8(caption).replace("&&", "&");
    EXPECT_EQ(Text(value, QAccessible::Name), shown);
    EXPECT_EQ(Text(value, QAccessible::Value), shown);
    EXPECT_EQ(kept->text(QAccessible::Value), shown) << "an interface the bridge keeps";
  }
  QWidget* frame = forms::inspect::WidgetOf(form, "Frame1");
  static_cast<forms::detail::FrameWidget*>(frame)->SetCaption(QStringLiteral("新しい(&B)"));
  EXPECT_EQ(Text(frame, QAccessible::Name), QStringLiteral("新しい(B)"));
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

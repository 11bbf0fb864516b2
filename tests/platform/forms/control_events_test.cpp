// Property writes raise the events a user's action would, once per change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/forms/widget_access.h"
#include "tests/platform/forms/sample_form.h"

namespace {

using sample::SampleForm;

TEST(ControlEvents, ValueWritesRaiseClickOrChangeOncePerChange) {
  SampleForm form;
  int checkClicks = 0, scrollChanges = 0, pickClicks = 0;
  form.Check1.onClick([&] { ++checkClicks; });
  form.Scroll.onChange([&] { ++scrollChanges; });
  form.Pick.onClick([&] { ++pickClicks; });

  form.Check1.setValue(1);
  form.Check1.setValue(1);
  EXPECT_EQ(form.Check1.value(), 1);
  EXPECT_EQ(checkClicks, 1) << "a disabled check box still takes its value from code";
  form.Check1.setValue(0);
  EXPECT_EQ(checkClicks, 2);

  EXPECT_EQ(form.Scroll.value(), 1) << "the design's minimum";
  form.Scroll.setValue(7);
  form.Scroll.setValue(7);
  form.Scroll.setValue(99);
  EXPECT_EQ(form.Scroll.value(), 10) << "kept within the maximum";
  EXPECT_EQ(scrollChanges, 2);

  form.Pick.addItem("*.IPS; *.NME");
  form.Pick.addItem("*.*");
  pickClicks = 0;  // the first item added becomes the selection
  form.Pick.setListIndex(1);
  EXPECT_EQ(form.Pick.text(), "*.*");
  EXPECT_EQ(pickClicks, 1);
}

// Shows the form and gives its window the keyboard.
void activate(SampleForm& form) {
  form.show();
  QWidget* window = forms::inspect::windowOf(form);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST(ControlEvents, ScrollBarTakesTheFocusAndStepsByArrowAndPage) {
  SampleForm form;
  activate(form);
  form.Scroll.setFocus();
  QWidget* bar = forms::inspect::widgetOf(form, "Scroll");
  ASSERT_EQ(QApplication::focusWidget(), bar);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(form.Scroll.value(), 2);
  QTest::keyClick(bar, Qt::Key_PageDown);
  EXPECT_EQ(form.Scroll.value(), 4);
}

TEST(ControlEvents, TextBoxReportsFocusAndSelects) {
  SampleForm form;
  int got = 0, lost = 0;
  form.NameBox.onGotFocus([&] {
    ++got;
    form.NameBox.selectAll();
  });
  form.NameBox.onLostFocus([&] { ++lost; });
  activate(form);
  form.NameBox.setText("TRIP.IPS");
  form.NameBox.setFocus();
  EXPECT_EQ(got, 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
  EXPECT_EQ(form.NameBox.text(), "x") << "the whole text was selected";
  form.Ok.setFocus();
  EXPECT_EQ(lost, 1);
}

}  // namespace

// Property writes raise the events a user's action would, once per change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "platform/forms/widget_access.h"
#include "tests/platform/forms/sample_form.h"

namespace {

using sample::SampleForm;

// Drives a sample form's controls through their handles and through the widgets behind them, and
// counts the handler calls that result. The first case writes values with no window shown. Opening
// the list needs the form shown, and keys and focus need its window active as well, so those tests
// go through Activate before they set the focus or send a key.
TEST(ControlEvents, ValueWritesRaiseClickOrChangeOncePerChange) {
  SampleForm form;
  int checkClicks = 0, scrollChanges = 0, pickClicks = 0;
  form.Check1.OnClick([&] { ++checkClicks; });
  form.scroll.OnChange([&] { ++scrollChanges; });
  form.pick.OnClick([&] { ++pickClicks; });

  form.Check1.SetValue(1);
  form.Check1.SetValue(1);
  EXPECT_EQ(form.Check1.Value(), 1);
  EXPECT_EQ(checkClicks, 1) << "a disabled check box still takes its value from code";
  form.Check1.SetValue(0);
  EXPECT_EQ(checkClicks, 2);

  EXPECT_EQ(form.scroll.Value(), 1) << "the design's minimum";
  form.scroll.SetValue(7);
  form.scroll.SetValue(7);
  // 99 is brought down to 10, which differs from 7 and raises one change; the repeated 7 raises
  // none, so the count ends at 2.
  form.scroll.SetValue(99);
  EXPECT_EQ(form.scroll.Value(), 10) << "kept within the maximum";
  EXPECT_EQ(scrollChanges, 2);

  form.pick.AddItem("*.IPS; *.NME");
  form.pick.AddItem("*.*");
  pickClicks = 0;  // the first item added becomes the selection
  form.pick.SetListIndex(1);
  EXPECT_EQ(form.pick.Text(), "*.*");
  EXPECT_EQ(pickClicks, 1);
}

// The list is filled by its drop-down handler before it opens, so what the
// handler adds is what the open list shows.
TEST(ControlEvents, OpeningAListRaisesDropDownFirst) {
  SampleForm form;
  int drops = 0;
  form.pick.OnDropDown([&] {
    ++drops;
    // Clearing first keeps the list at one entry however often it opens; otherwise a second
    // opening would add a second "fresh".
    form.pick.Clear();
    form.pick.AddItem("fresh");
  });
  form.Show();
  auto* box = static_cast<QComboBox*>(forms::inspect::WidgetOf(form, "Pick"));
  EXPECT_EQ(drops, 0) << "nothing asks while the list is closed";
  box->showPopup();
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(form.pick.ListCount(), 1);
  EXPECT_EQ(form.pick.List(0), "fresh");
  box->hidePopup();
}

// Shows the form and gives its window the keyboard.
void Activate(SampleForm& form) {
  form.Show();
  QWidget* window = forms::inspect::WindowOf(form);
  window->activateWindow();
  // On failure this leaves only the helper, not the test that called it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

TEST(ControlEvents, ScrollBarTakesTheFocusAndStepsByArrowAndPage) {
  SampleForm form;
  Activate(form);
  form.scroll.SetFocus();
  QWidget* bar = forms::inspect::WidgetOf(form, "Scroll");
  ASSERT_EQ(QApplication::focusWidget(), bar);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(form.scroll.Value(), 2);
  // The page step is 2, from 2 to 4, where the arrow moved by 1.
  QTest::keyClick(bar, Qt::Key_PageDown);
  EXPECT_EQ(form.scroll.Value(), 4);
}

TEST(ControlEvents, TextBoxReportsFocusAndSelects) {
  SampleForm form;
  int got = 0, lost = 0;
  form.nameBox.OnGotFocus([&] {
    ++got;
    // Selecting inside the focus handler lets the next typed key replace "TRIP.IPS" instead of
    // adding to it.
    form.nameBox.SelectAll();
  });
  form.nameBox.OnLostFocus([&] { ++lost; });
  Activate(form);
  form.nameBox.SetText("TRIP.IPS");
  form.nameBox.SetFocus();
  EXPECT_EQ(got, 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
  EXPECT_EQ(form.nameBox.Text(), "x") << "the whole text was selected";
  form.ok.SetFocus();
  EXPECT_EQ(lost, 1);
}

}  // namespace

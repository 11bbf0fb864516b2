// Option groups, default and cancel buttons, access keys and menu shortcuts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "platform/forms/widget_access.h"
#include "tests/platform/forms/sample_form.h"

namespace {

using sample::SampleForm;

// Shows the form and gives its window the keyboard.
QWidget* ActiveWindowOf(SampleForm& form) {
  form.Show();
  QWidget* window = forms::inspect::WindowOf(form);
  window->activateWindow();
  // Keys and focus reach a window only while it is active. This is EXPECT because ASSERT can't be
  // used in a function that returns a value.
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  return window;
}

TEST(OptionGroups, EachFrameIsItsOwnGroup) {
  SampleForm form;
  int clicksA2 = 0;
  form.OptionA2.OnClick([&] { ++clicksA2; });
  QWidget* window = ActiveWindowOf(form);
  (void)window;

  // The design starts with OptionA1 and OptionB2 chosen, so choosing OptionA2 must clear the first
  // and leave the second.
  form.OptionA2.SetValue(true);
  EXPECT_EQ(clicksA2, 1) << "selecting in code raises Click";
  EXPECT_FALSE(form.OptionA1.Value());
  EXPECT_TRUE(form.OptionB2.Value()) << "the other frame's choice stays";

  // The point is in the widget's own coordinates, near its left edge instead of the centre that
  // QTest would use by default.
  QTest::mouseClick(forms::inspect::WidgetOf(form, "OptionB1"), Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_TRUE(form.OptionB1.Value());
  EXPECT_FALSE(form.OptionB2.Value());
  EXPECT_TRUE(form.OptionA2.Value());

  // Clearing the chosen button must not bring back OptionB2, which held the choice before.
  form.OptionB1.SetValue(false);
  EXPECT_FALSE(form.OptionB1.Value());
  EXPECT_FALSE(form.OptionB2.Value()) << "clearing leaves the group with none";
}

TEST(Buttons, EnterPressesTheDefaultAndEscTheCancelButton) {
  SampleForm form;
  int ok = 0, cancel = 0;
  form.ok.OnClick([&] { ++ok; });
  form.cancel.OnClick([&] { ++cancel; });
  ActiveWindowOf(form);
  QWidget* box = forms::inspect::WidgetOf(form, "NameBox");
  box->setFocus();

  // Return and the keypad's Enter are different keys in Qt, so both are sent and Ok counts two.
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(cancel, 1);

  // A focused button takes Enter itself.
  QWidget* cancelButton = forms::inspect::WidgetOf(form, "Cancel");
  cancelButton->setFocus();
  QTest::keyClick(cancelButton, Qt::Key_Return);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(cancel, 2);

  // A disabled default button is not pressed.
  form.ok.SetEnabled(false);
  // The focus goes back to the text box first, because the focused Cancel button would take Enter
  // itself.
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(ok, 2);
}

TEST(Buttons, CancelButtonThatUnloadsItsFormByEsc) {
  SampleForm form;
  // The handler unloads the form while the key press is still being processed.
  form.cancel.OnClick([&] { form.Unload(); });
  ActiveWindowOf(form);
  QTest::keyClick(forms::inspect::WidgetOf(form, "NameBox"), Qt::Key_Escape);
  EXPECT_FALSE(form.Loaded());
  // Unloading and deleting the window are separate steps: the window may be deleted only once the
  // key event has returned.
  forms::inspect::DeleteUnloadedWindows();
}

TEST(AccessKeys, LabelMovesFocusToTheNextControlInTabOrder) {
  SampleForm form;
  QWidget* window = ActiveWindowOf(form);
  // The focus starts on a control that neither access key leads to, so each move shows.
  forms::inspect::WidgetOf(form, "Ok")->setFocus();

  // After NameLabel come the disabled Check1, then NameBox.
  QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), forms::inspect::WidgetOf(form, "NameBox"));
  // PickLabel is followed directly by Pick in the tab order, so nothing is skipped this time.
  QTest::keyClick(window, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), forms::inspect::WidgetOf(form, "Pick"));
}

TEST(Menus, ShortcutFollowsTheItemsEnabledState) {
  SampleForm form;
  int go = 0;
  form.go.OnClick([&] { ++go; });
  QWidget* window = ActiveWindowOf(form);

  QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(go, 1);
  form.go.SetEnabled(false);
  QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
  // The disabled state has to stop a click made in code as well as the shortcut.
  form.go.Click();
  EXPECT_EQ(go, 1) << "a disabled item does nothing";
  form.go.SetEnabled(true);
  QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(go, 2);
}

TEST(Menus, CommandOnTheMenuBarRunsItsHandler) {
  SampleForm form;
  int settings = 0;
  form.settings.OnClick([&] { ++settings; });
  ActiveWindowOf(form);
  QAction* command = forms::inspect::ActionOf(form, "settings");
  // In the design no deeper entry follows settings, so it becomes a plain command on the bar
  // instead of a menu.
  EXPECT_EQ(command->menu(), nullptr) << "no drop-down";
  command->trigger();
  EXPECT_EQ(settings, 1);
  // The caption is returned as written, with the ampersand of its access key.
  EXPECT_EQ(form.settings.Caption(), "設定(&S)");
}

}  // namespace

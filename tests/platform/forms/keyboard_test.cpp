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
QWidget* activeWindowOf(SampleForm& form) {
  form.show();
  QWidget* window = forms::inspect::windowOf(form);
  window->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  return window;
}

TEST(OptionGroups, EachFrameIsItsOwnGroup) {
  SampleForm form;
  int clicksA2 = 0;
  form.OptionA2.onClick([&] { ++clicksA2; });
  QWidget* window = activeWindowOf(form);
  (void)window;

  form.OptionA2.setValue(true);
  EXPECT_EQ(clicksA2, 1) << "selecting in code raises Click";
  EXPECT_FALSE(form.OptionA1.value());
  EXPECT_TRUE(form.OptionB2.value()) << "the other frame's choice stays";

  QTest::mouseClick(forms::inspect::widgetOf(form, "OptionB1"), Qt::LeftButton, {}, QPoint(5, 10));
  EXPECT_TRUE(form.OptionB1.value());
  EXPECT_FALSE(form.OptionB2.value());
  EXPECT_TRUE(form.OptionA2.value());

  form.OptionB1.setValue(false);
  EXPECT_FALSE(form.OptionB1.value());
  EXPECT_FALSE(form.OptionB2.value()) << "clearing leaves the group with none";
}

TEST(Buttons, EnterPressesTheDefaultAndEscTheCancelButton) {
  SampleForm form;
  int ok = 0, cancel = 0;
  form.Ok.onClick([&] { ++ok; });
  form.Cancel.onClick([&] { ++cancel; });
  activeWindowOf(form);
  QWidget* box = forms::inspect::widgetOf(form, "NameBox");
  box->setFocus();

  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(box, Qt::Key_Escape);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(cancel, 1);

  // A focused button takes Enter itself.
  QWidget* cancelButton = forms::inspect::widgetOf(form, "Cancel");
  cancelButton->setFocus();
  QTest::keyClick(cancelButton, Qt::Key_Return);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(cancel, 2);

  // A disabled default button is not pressed.
  form.Ok.setEnabled(false);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(ok, 2);
}

TEST(Buttons, CancelButtonThatUnloadsItsFormByEsc) {
  SampleForm form;
  form.Cancel.onClick([&] { form.unload(); });
  activeWindowOf(form);
  QTest::keyClick(forms::inspect::widgetOf(form, "NameBox"), Qt::Key_Escape);
  EXPECT_FALSE(form.loaded());
  forms::inspect::deleteUnloadedWindows();
}

TEST(AccessKeys, LabelMovesFocusToTheNextControlInTabOrder) {
  SampleForm form;
  QWidget* window = activeWindowOf(form);
  forms::inspect::widgetOf(form, "Ok")->setFocus();

  // After NameLabel come the disabled Check1, then NameBox.
  QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), forms::inspect::widgetOf(form, "NameBox"));
  QTest::keyClick(window, Qt::Key_P, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), forms::inspect::widgetOf(form, "Pick"));
}

TEST(Menus, ShortcutFollowsTheItemsEnabledState) {
  SampleForm form;
  int go = 0;
  form.go.onClick([&] { ++go; });
  QWidget* window = activeWindowOf(form);

  QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(go, 1);
  form.go.setEnabled(false);
  QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
  form.go.click();
  EXPECT_EQ(go, 1) << "a disabled item does nothing";
  form.go.setEnabled(true);
  QTest::keyClick(window, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(go, 2);
}

TEST(Menus, CommandOnTheMenuBarRunsItsHandler) {
  SampleForm form;
  int settings = 0;
  form.settings.onClick([&] { ++settings; });
  activeWindowOf(form);
  QAction* command = forms::inspect::actionOf(form, "settings");
  EXPECT_EQ(command->menu(), nullptr) << "no drop-down";
  command->trigger();
  EXPECT_EQ(settings, 1);
  EXPECT_EQ(form.settings.caption(), "設定(&S)");
}

}  // namespace

// What the windows do themselves: design values at load, load on access,
// menu items showing windows, OFF buttons and Esc, the picture window, the
// version box, the help command, Form7's keyboard and Form2's groups.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "monitor/state/shades.h"
#include "monitor/windows/windows.h"
#include "platform/forms/widget_access.h"
#include "platform/forms/widgets.h"
#include "platform/forms/services/test_services.h"
#include "tests/monitor/windows/fake_serial_control.h"

namespace {

using monitor::Windows;

class MonitorWindows : public ::testing::Test {
 protected:
  // Shows the form and gives its window the keyboard.
  QWidget* active(forms::Form& form) {
    form.show();
    QWidget* window = forms::inspect::windowOf(form);
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << form.name();
    return window;
  }

  monitor_test::InstalledFakeSerialControls controls;
  forms::TestServices services;
  Windows windows;
};

TEST_F(MonitorWindows, MainWindowStartsWithItsDesignValues) {
  monitor::Form1& f = windows.form1;
  EXPECT_EQ(f.caption(), "ROVANTIS β Ver. 0.46");
  EXPECT_EQ(f.Label3.caption(), "0");
  // The start-up that opens the port and turns it yellow is reception's
  // (monitor_receiver_live_test); the windows alone keep the design.
  EXPECT_EQ(f.Label3.backColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(f.Label6.backColor(), monitor::shade::kDarkOlive);
  for (int i = 0; i <= 5; ++i) {
    EXPECT_EQ(f.Label15(i).caption(), "") << i;
    EXPECT_EQ(f.Label15(i).backColor(), monitor::shade::kDarkGreen) << i;
  }
  EXPECT_EQ(f.Label4(2).caption(), "時間");
  EXPECT_FALSE(f.Text1.enabled()) << "takes no typing";
  f.Text1.setText("SONY line\r\n");
  EXPECT_EQ(f.Text1.text(), "SONY line\r\n") << "its text still changes";
  EXPECT_FALSE(f.Timer1.enabled());
  EXPECT_EQ(f.Timer1.interval(), 50);
  for (forms::MenuItem* item : {&f.loadfile, &f.newfile, &f.fileclose, &f.endope, &f.setope, &f.gldisp,
                                &f.ips3000disp, &f.satdisp, &f.dsphelp, &f.dispmsg, &f.version}) {
    EXPECT_TRUE(item->enabled() && item->visible()) << item->name();
  }
  EXPECT_EQ(f.satdisp.caption(), "衛星状態(&S)...");
}

// Every label of every window tells a screen reader the text it shows, also
// after the handlers change it, and the settings' scroll bars say what they set.
TEST_F(MonitorWindows, ScreenReadersReadEveryLabelAndTheSettingsScrollBars) {
  windows.form1.Label15(0).setCaption(" N 035ﾟ39'29.5\"");
  windows.form5.Label15(10).setCaption(" + 600Hz");
  int labels = 0;
  for (forms::Form* form : {static_cast<forms::Form*>(&windows.form1), static_cast<forms::Form*>(&windows.form2),
                            static_cast<forms::Form*>(&windows.form3), static_cast<forms::Form*>(&windows.form5),
                            static_cast<forms::Form*>(&windows.form6), static_cast<forms::Form*>(&windows.form7)}) {
    for (QWidget* w : forms::inspect::windowOf(*form)->findChildren<QWidget*>()) {
      const auto* label = dynamic_cast<const forms::detail::LabelWidget*>(w);
      if (label == nullptr) continue;
      ++labels;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      ASSERT_NE(a, nullptr) << form->name();
      QString shown = label->caption();
      shown.remove(QRegularExpression("&(?=.)"));
      EXPECT_EQ(a->role(), QAccessible::StaticText) << form->name() << " " << shown.toStdString();
      EXPECT_EQ(a->text(QAccessible::Name), shown) << form->name();
      EXPECT_EQ(a->text(QAccessible::Value), shown) << form->name();
    }
  }
  EXPECT_GT(labels, 60) << "the labels of six windows";
  EXPECT_EQ(QAccessible::queryAccessibleInterface(forms::inspect::widgetOf(windows.form1, "Label15", 0))
                ->text(QAccessible::Value),
            QString::fromUtf8(" N 035ﾟ39'29.5\""));

  const struct {
    const char* bar;
    const char* name;
  } bars[] = {{"HScroll1", "ﾃﾞｰﾀｽｷｯﾌﾟ間隔"}, {"HScroll2", "記録再生ｽﾋﾟｰﾄﾞ"}};
  for (const auto& b : bars) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(forms::inspect::widgetOf(windows.form2, b.bar));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ScrollBar);
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(b.name)) << b.bar;
  }
}

TEST_F(MonitorWindows, SerialControlIsCreatedWithItsStoredProperties) {
  windows.form1.load();
  ASSERT_EQ(controls.created.size(), 1u);
  EXPECT_EQ(controls.created[0], (std::pair<std::string, std::string>{"RS232C", "Rs232c1"}));
  std::ostringstream stored;
  for (const auto& p : controls.savedLayout) stored << p.name << "=" << p.value << " ";
  EXPECT_EQ(stored.str(),
            "PortName=0 BaudRate=3 ByteSize=1 Parity=0 StopBits=0 DtrDsr=0 RtsCts=1 XonXoff=0 ErrEvent=1 RxEvent=1 "
            "RxEvtSize=110 RxBuffSize=1024 TxBuffSize=256 ");
  EXPECT_EQ(windows.form1.Rs232c1.property("RxEvtSize"), 110);
}

TEST_F(MonitorWindows, WritingAnUnloadedWindowLoadsItHiddenAndUnloadingRestoresTheDesign) {
  monitor::Form5& f = windows.form5;
  ASSERT_FALSE(f.loaded());
  f.Label15(6).setCaption(" 12:00:00");
  EXPECT_TRUE(f.loaded());
  EXPECT_FALSE(f.visible());
  f.show();
  EXPECT_EQ(f.Label15(6).caption(), " 12:00:00") << "showing shows the latest values at once";

  f.unload();
  EXPECT_EQ(f.Label15(6).caption(), "");
  EXPECT_EQ(f.Label4(6).caption(), "計算時間");
  EXPECT_EQ(f.Label4(12).caption(), "ROM Ver.");
  EXPECT_EQ(f.Label15(9).backColor(), monitor::shade::kGreen);
  EXPECT_FALSE(f.visible());
}

TEST_F(MonitorWindows, ViewAndHelpItemsShowTheirWindowsModeless) {
  struct Row {
    forms::MenuItem& item;
    forms::Form& window;
  };
  monitor::Form1& f = windows.form1;
  const Row rows[] = {{f.gldisp, windows.form6}, {f.ips3000disp, windows.form5}, {f.satdisp, windows.form3},
                      {f.dispmsg, windows.form4}};
  f.show();
  for (const Row& row : rows) {
    row.item.click();
    EXPECT_TRUE(row.window.visible()) << row.item.name();
    EXPECT_TRUE(f.visible()) << row.item.name();
  }
}

TEST_F(MonitorWindows, CtrlShortcutsOnlyWhileTheirItemsAreEnabled) {
  monitor::Form1& f = windows.form1;
  QWidget* main = active(f);
  f.ips3000disp.setEnabled(false);
  f.satdisp.setEnabled(false);
  QTest::keyClick(main, Qt::Key_I, Qt::ControlModifier);
  QTest::keyClick(main, Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(windows.form5.loaded());
  EXPECT_FALSE(windows.form3.loaded());

  QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(windows.form6.visible());
  f.ips3000disp.setEnabled(true);
  main = active(f);
  QTest::keyClick(main, Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(windows.form5.visible());
}

TEST_F(MonitorWindows, OffButtonAndEscHideTheirWindowWhichStaysLoaded) {
  struct Row {
    forms::Form& window;
    forms::CommandButton& off;
  };
  const Row rows[] = {{windows.form3, windows.form3.Command1},
                      {windows.form5, windows.form5.Command1},
                      {windows.form6, windows.form6.Command1}};
  for (const Row& row : rows) {
    EXPECT_EQ(row.off.caption(), "OFF");
    row.window.show();
    row.off.click();
    EXPECT_FALSE(row.window.visible()) << row.window.name();
    EXPECT_TRUE(row.window.loaded()) << row.window.name();

    QWidget* window = active(row.window);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(row.window.visible()) << row.window.name() << " by Esc";
    EXPECT_TRUE(row.window.loaded()) << row.window.name();
  }
}

TEST_F(MonitorWindows, PictureWindowIsHiddenByAClickOrAKey) {
  monitor::Form4& f = windows.form4;
  QWidget* picture = forms::inspect::widgetOf(f, "Picture1");
  f.show();
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_FALSE(f.visible());
  EXPECT_TRUE(f.loaded());

  active(f);
  EXPECT_EQ(QApplication::focusWidget(), picture) << "the picture has the keyboard";
  QTest::keyClick(picture, Qt::Key_Q);
  EXPECT_FALSE(f.visible());
  EXPECT_TRUE(f.loaded());
}

TEST_F(MonitorWindows, VersionBoxIsAnInformationBoxWithTheVersionText) {
  windows.form1.version.click();
  ASSERT_EQ(services.messageBox.shown().size(), 1u);
  const auto& box = services.messageBox.shown()[0];
  EXPECT_EQ(box.flags, forms::kMbIconInformation);
  std::string expectedStart =
      "   ROVANTIS (LGXGPS) β Version 0.46\n\r"
      "このﾊﾞｰｼﾞｮﾝではLGX(無線送信付加)機能は\n\r"
      "まだ未ｻﾎﾟｰﾄの、ｶｰﾅﾋﾞ機能限定版です。\n\r"
      "\n\r";
  EXPECT_EQ(box.text.substr(0, expectedStart.size()), expectedStart);
  std::string last = box.text.substr(expectedStart.size());
  EXPECT_FALSE(last.empty());
  EXPECT_EQ(last.find_first_of("\r\n"), std::string::npos) << "the last line has no line end";
}

TEST_F(MonitorWindows, HelpStartsTheViewerNextToTheProgramOnTheHelpFileHereElseTheInstalledOne) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("rovantis-help-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  const std::string viewer = forms::programDirectory() + "/rovantis-help";
  windows.form1.dsphelp.click();  // no help file here
  { std::ofstream(folder / "ROVANTIS.HLP") << "@topic a A\n"; }
  windows.form1.dsphelp.click();
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);

  const std::string installed = forms::programDirectory() + "/../share/rovantis/ROVANTIS.HLP";
  EXPECT_EQ(services.programs.starts(),
            (std::vector<forms::RecordingProgramStarter::Start>{{viewer, {installed}}, {viewer, {"./ROVANTIS.HLP"}}}));
  EXPECT_TRUE(std::filesystem::exists(viewer)) << "built into the same folder";
  EXPECT_TRUE(std::filesystem::is_regular_file(installed)) << "the build tree mirrors the installed layout";
}

TEST_F(MonitorWindows, FileWindowLabelsMoveTheFocusInItsTabOrder) {
  monitor::Form7& f = windows.form7;
  QWidget* window = active(f);
  struct Row {
    Qt::Key key;
    const char* focused;
  };
  const Row rows[] = {{Qt::Key_D, "dirF"}, {Qt::Key_N, "txtFileName"}, {Qt::Key_V, "drvF"}, {Qt::Key_T, "cboFileType"}};
  for (const Row& row : rows) {
    QTest::keyClick(window, row.key, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), forms::inspect::widgetOf(f, row.focused)) << row.focused;
  }
  // Tab walks the same order.
  f.txtFileName.setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), forms::inspect::widgetOf(f, "filF"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), forms::inspect::widgetOf(f, "dirF"));
}

TEST_F(MonitorWindows, FileWindowEnterPressesOkAndEscCancel) {
  monitor::Form7& f = windows.form7;
  int ok = 0, cancel = 0;
  f.cmdOK.onClick([&] { ++ok; });
  f.cmdCancel.onClick([&] { ++cancel; });
  active(f);
  f.txtFileName.setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  f.filF.setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(cancel, 1);
}

TEST_F(MonitorWindows, SettingsOptionGroupsAreIndependentPerFrame) {
  monitor::Form2& f = windows.form2;
  EXPECT_TRUE(f.Option3.value() && f.Option9.value() && f.Option2.value() && f.Option10.value());
  EXPECT_FALSE(f.Option6.visible()) << "COM4 is never shown";
  f.Option5.setValue(true);
  f.Option8.setValue(true);
  f.Option1.setValue(true);
  EXPECT_FALSE(f.Option3.value());
  EXPECT_FALSE(f.Option9.value());
  EXPECT_FALSE(f.Option2.value());
  EXPECT_TRUE(f.Option10.value()) << "Frame5's group is untouched";
  EXPECT_TRUE(f.Option5.value() && f.Option8.value() && f.Option1.value());
  EXPECT_FALSE(f.Check4.enabled());
  EXPECT_FALSE(f.Check5.enabled());
  EXPECT_EQ(f.HScroll1.max(), 499);
  EXPECT_EQ(f.HScroll2.value(), 1);
}

}  // namespace

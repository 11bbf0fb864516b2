// What the windows do themselves: design values at load, load on access,
// menu items showing windows, OFF buttons and Esc, the picture window, the
// version box, the help command, Form7's keyboard and Form2's groups.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "monitor/state/shades.h"
#include "monitor/windows/windows.h"
#include "platform/forms/widget_access.h"
#include "platform/forms/widgets.h"
#include "tests/monitor/windows/fake_serial_control.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_services.h"

namespace {

using monitor::Windows;

// Gives each test its own set of windows, together with the fake serial controls and the recording
// services they run on, so nothing one test writes into a window reaches the next.
class MonitorWindows : public ::testing::Test {
 protected:
  // Shows the form and gives its window the keyboard.
  QWidget* Active(forms::Form& form) {
    // Keyboard tests need an active window, since QApplication::focusWidget() is null without one.
    // A failed wait marks the test as failed but still returns the window, so the caller goes on.
    form.Show();
    QWidget* window = forms::inspect::WindowOf(form);
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << form.Name();
    return window;
  }

  // The order of these three matters: members are built from top to bottom and destroyed in
  // reverse, so the fakes are in place before the windows exist and outlast them.
  monitor_test::InstalledFakeSerialControls controls_;
  forms::TestServices services_;
  Windows windows_;
};

TEST_F(MonitorWindows, MainWindowStartsWithItsDesignValues) {
  monitor::Form1& f = windows_.form1;
  EXPECT_EQ(f.Caption(), "ROVANTIS β Ver. 0.46");
  EXPECT_EQ(f.Label3.Caption(), "0");
  // The start-up that opens the port and turns it yellow is reception's
  // (monitor_receiver_live_test); the windows alone keep the design.
  EXPECT_EQ(f.Label3.BackColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(f.Label6.BackColor(), monitor::shade::kDarkOlive);
  // The six value labels, indexes 0 to 5, start empty on dark green; the index is streamed so that
  // a failure tells which one differs.
  for (int i = 0; i <= 5; ++i) {
    EXPECT_EQ(f.Label15(i).Caption(), "") << i;
    EXPECT_EQ(f.Label15(i).BackColor(), monitor::shade::kDarkGreen) << i;
  }
  EXPECT_EQ(f.Label4(2).Caption(), "時間");
  EXPECT_FALSE(f.Text1.Enabled()) << "takes no typing";
  // Disabling the box stops the user's typing only. The program must still be able to write the
  // line, and its CR LF has to come back unchanged.
  f.Text1.SetText("SONY line\r\n");
  EXPECT_EQ(f.Text1.Text(), "SONY line\r\n") << "its text still changes";
  EXPECT_FALSE(f.Timer1.Enabled());
  EXPECT_EQ(f.Timer1.Interval(), 50);
  for (forms::MenuItem* item : {&f.loadfile, &f.newfile, &f.fileclose, &f.endope, &f.setope, &f.gldisp, &f.ips3000disp,
                                &f.satdisp, &f.dsphelp, &f.dispmsg, &f.version}) {
    EXPECT_TRUE(item->Enabled() && item->Visible()) << item->Name();
  }
  EXPECT_EQ(f.satdisp.Caption(), "衛星状態(&S)...");
}

// Every node a screen reader reaches in a window, from the window down.
void Walk(QAccessibleInterface* a, std::vector<QAccessibleInterface*>& out, int depth = 0) {
  // The null check covers a widget without an accessible interface and a missing child. The depth
  // limit ends the walk should the tree loop: the root is depth 0, so nodes down to depth 12 are
  // collected, each parent ahead of its children.
  if (a == nullptr || depth > 12) return;
  out.push_back(a);
  for (int i = 0; i < a->childCount(); ++i) Walk(a->child(i), out, depth + 1);
}

// Compares the QObject behind each peer, not the interface pointer, so the answer depends only on
// which widget is related. Null peers are passed over.
bool Related(QAccessibleInterface* a, QAccessible::Relation relation, QWidget* other) {
  for (const auto& [peer, kind] : a->relations(relation)) {
    if (kind == relation && peer != nullptr && peer->object() == other) return true;
  }
  return false;
}

// What a screen reader hears in each of the seven windows: a value label is
// named by its caption and reads its text as value, the two related both
// ways; the degree sign is "°" and half-width kana read as kana; lines and
// label borders are not in the tree; no text is read without a name.
TEST_F(MonitorWindows, ScreenReadersHearEachValueWithItsCaptionInEveryWindow) {
  // The samples are written with the half-width mark "ﾟ", while the rows below expect "°" after
  // digits. In "ﾎﾟｰﾄ 090ﾟ" the same mark occurs in both roles: after ﾎ it makes ポ, after 090 it is
  // the degree sign, giving "ポート 090°".
  windows_.form1.Label15(0).SetCaption(" N 035ﾟ39'29.5\"");
  windows_.form1.Label3.SetCaption("12");
  windows_.form3.Label7(0).SetCaption("45ﾟ");
  windows_.form3.Label8(6).SetCaption("ﾎﾟｰﾄ 090ﾟ");
  windows_.form5.Label15(10).SetCaption(" + 600Hz");
  windows_.form6.Label8.SetCaption("PM95vq");
  struct Row {
    forms::Form* form;
    const char* name;
    // -1 stands for a control that is not part of an indexed array; the same goes for
    // captionIndex.
    int index;
    const char* caption;  // the caption label linked; nullptr: none
    int captionIndex;
    const char* heardName;
    const char* heardValue;  // nullptr: not compared
  } const rows[] = {
      {&windows_.form1, "Label15", 0, "Label4", 0, "緯度", " N 035°39'29.5\""},
      {&windows_.form1, "Label15", 5, "Label4", 5, "方位", ""},
      {&windows_.form1, "Label3", -1, "Label2", -1, "受信カウント", "12"},
      {&windows_.form1, "Label6", -1, "Label5", -1, "ストアカウント", "0"},
      {&windows_.form1, "Label4", 0, nullptr, -1, "緯度", "緯度"},
      {&windows_.form2, "Label2", -1, "Label1", -1, "データスキップ間隔", "0"},
      {&windows_.form2, "Label4", -1, "Label3", -1, "記録再生スピード", "1"},
      {&windows_.form3, "Label7", 0, "Label12", -1, "仰角", "45°"},
      {&windows_.form3, "Label8", 6, "Label3", -1, "方位", "ポート 090°"},
      {&windows_.form5, "Label15", 10, "Label4", 10, "TCXO", " + 600Hz"},
      {&windows_.form6, "Label8", -1, "Label7", -1, "GL", "PM95vq"},
      {&windows_.form7, "lblDirName", -1, "Label2", -1, "ディレクトリ(D):", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.form->Name()) + "." + r.name + "(" + std::to_string(r.index) + ")");
    QWidget* w = forms::inspect::WidgetOf(*r.form, r.name, r.index);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    // An ASSERT, because the lines below dereference the interface.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::StaticText);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), r.heardName);
    if (r.heardValue != nullptr) {
      EXPECT_EQ(a->text(QAccessible::Value).toStdString(), r.heardValue);
      // AT-SPI readers take a label's content from its text.
      ASSERT_NE(a->textInterface(), nullptr);
      EXPECT_EQ(a->textInterface()->text(0, -1).toStdString(), r.heardValue);
      // Counted in UTF-16 units as QString does, not in UTF-8 bytes: "45°" is 3 characters here
      // although its literal holds 4 bytes.
      EXPECT_EQ(a->textInterface()->characterCount(), QString::fromUtf8(r.heardValue).size());
    }
    // A caption is a label too, but has none of its own: Label4(0) is heard as "緯度" for both name
    // and value, and has no relation to check.
    if (r.caption == nullptr) continue;
    QWidget* caption = forms::inspect::WidgetOf(*r.form, r.caption, r.captionIndex);
    // A pair names what the other one is to this one (as Qt's buddies do).
    EXPECT_TRUE(Related(a, QAccessible::Label, caption)) << "its caption is its label";
    // The reverse direction is asked of the caption's interface, so a link made on one side only
    // fails here.
    EXPECT_TRUE(Related(QAccessible::queryAccessibleInterface(caption), QAccessible::Labelled, w))
        << "the caption's value is labelled by it";
  }

  // Text1 is the received line: named by its caption, read only.
  QAccessibleInterface* text = QAccessible::queryAccessibleInterface(forms::inspect::WidgetOf(windows_.form1, "Text1"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(QAccessible::Name).toStdString(), "受信データ");
  EXPECT_TRUE(text->state().readOnly);
  EXPECT_TRUE(Related(QAccessible::queryAccessibleInterface(forms::inspect::WidgetOf(windows_.form1, "Label1")),
                      QAccessible::Labelled, forms::inspect::WidgetOf(windows_.form1, "Text1")));

  // The casts give the list one element type; pointers to different form classes would not deduce
  // a common one.
  for (forms::Form* form : {static_cast<forms::Form*>(&windows_.form1), static_cast<forms::Form*>(&windows_.form2),
                            static_cast<forms::Form*>(&windows_.form3), static_cast<forms::Form*>(&windows_.form4),
                            static_cast<forms::Form*>(&windows_.form5), static_cast<forms::Form*>(&windows_.form6),
                            static_cast<forms::Form*>(&windows_.form7)}) {
    SCOPED_TRACE(form->Name());
    QWidget* window = forms::inspect::WindowOf(*form);
    std::vector<QAccessibleInterface*> nodes;
    Walk(QAccessible::queryAccessibleInterface(window), nodes);
    int labels = 0;
    for (QAccessibleInterface* a : nodes) {
      // A node need not have a widget behind it. The cast then gives null, which passes the line
      // check and is left out of the decoration check.
      QWidget* w = qobject_cast<QWidget*>(a->object());
      ASSERT_EQ(dynamic_cast<forms::detail::LineWidget*>(w), nullptr) << "a line in the tree";
      if (w != nullptr && w != window) {
        // A widget that lets mouse events through counts as decoration unless it is a LabelWidget,
        // since labels may do so and still have to be read. The window itself is exempt.
        EXPECT_FALSE(w->testAttribute(Qt::WA_TransparentForMouseEvents) &&
                     dynamic_cast<forms::detail::LabelWidget*>(w) == nullptr)
            << "decoration in the tree: " << w->metaObject()->className();
      }
      if (a->role() != QAccessible::StaticText) continue;
      ++labels;
      // Fails only for a value without a name. An empty label, with neither, is allowed, as value
      // labels start without text.
      EXPECT_FALSE(a->text(QAccessible::Name).isEmpty() && !a->text(QAccessible::Value).isEmpty())
          << "a text without a name: " << a->text(QAccessible::Value).toStdString();
      // U+FF9F is the half-width mark "ﾟ". Finding it in a value would mean that the text reached
      // the reader unconverted.
      EXPECT_EQ(a->text(QAccessible::Value).indexOf(QChar(0xFF9F)), -1) << a->text(QAccessible::Value).toStdString();
    }
    // Searches the widget tree instead of the accessible one. This shows that the lines do exist,
    // so their absence from `nodes` is a real result and not due to a window without lines.
    const auto lines = window->findChildren<forms::detail::LineWidget*>();
    if (form == &windows_.form1) {
      EXPECT_GE(lines.size(), 40) << "the bevel lines are there, out of the tree";
    }
    if (form != &windows_.form4) {
      EXPECT_GT(labels, 0) << "the labels are in the tree";
    }
  }
  // Unlike the labels, the scroll bars are expected to keep half-width kana in their names:
  // "ﾃﾞｰﾀｽｷｯﾌﾟ間隔" here, "データスキップ間隔" for Label2 above.
  const struct {
    const char* bar;
    const char* name;
  } bars[] = {{"HScroll1", "ﾃﾞｰﾀｽｷｯﾌﾟ間隔"}, {"HScroll2", "記録再生ｽﾋﾟｰﾄﾞ"}};
  for (const auto& b : bars) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(forms::inspect::WidgetOf(windows_.form2, b.bar));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::ScrollBar);
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(b.name)) << b.bar;
  }
}

TEST_F(MonitorWindows, SerialControlIsCreatedWithItsStoredProperties) {
  // Loading the form is what creates the control. The size is asserted before created[0] is read,
  // and it also shows that there is just one.
  windows_.form1.Load();
  ASSERT_EQ(controls_.created.size(), 1u);
  EXPECT_EQ(controls_.created[0], (std::pair<std::string, std::string>{"RS232C", "Rs232c1"}));
  std::ostringstream stored;
  // Joining the properties into one string checks names, values and their order in a single
  // comparison. Each entry adds a space, hence the one at the end of the expected text.
  for (const auto& p : controls_.savedLayout) stored << p.name << "=" << p.value << " ";
  EXPECT_EQ(stored.str(),
            "PortName=0 BaudRate=3 ByteSize=1 Parity=0 StopBits=0 DtrDsr=0 RtsCts=1 XonXoff=0 ErrEvent=1 RxEvent=1 "
            "RxEvtSize=110 RxBuffSize=1024 TxBuffSize=256 ");
  EXPECT_EQ(windows_.form1.Rs232c1.Property("RxEvtSize"), 110);
}

TEST_F(MonitorWindows, WritingAnUnloadedWindowLoadsItHiddenAndUnloadingRestoresTheDesign) {
  monitor::Form5& f = windows_.form5;
  // Asserted first, so that the load seen below can only come from the SetCaption call.
  ASSERT_FALSE(f.Loaded());
  f.Label15(6).SetCaption(" 12:00:00");
  EXPECT_TRUE(f.Loaded());
  EXPECT_FALSE(f.Visible());
  f.Show();
  EXPECT_EQ(f.Label15(6).Caption(), " 12:00:00") << "showing shows the latest values at once";

  // Unloading discards the written text: Label15(6) is empty again while the captions and the
  // colour are back at their design values. The last check shows that reading all these did not
  // bring the window onto the screen.
  f.Unload();
  EXPECT_EQ(f.Label15(6).Caption(), "");
  EXPECT_EQ(f.Label4(6).Caption(), "計算時間");
  EXPECT_EQ(f.Label4(12).Caption(), "ROM Ver.");
  EXPECT_EQ(f.Label15(9).BackColor(), monitor::shade::kGreen);
  EXPECT_FALSE(f.Visible());
}

TEST_F(MonitorWindows, ViewAndHelpItemsShowTheirWindowsModeless) {
  struct Row {
    forms::MenuItem& item;
    forms::Form& window;
  };
  monitor::Form1& f = windows_.form1;
  const Row rows[] = {{f.gldisp, windows_.form6},
                      {f.ips3000disp, windows_.form5},
                      {f.satdisp, windows_.form3},
                      {f.dispmsg, windows_.form4}};
  // The main window is shown first so that each click can prove it stays visible. Click has to
  // return with both windows up; a modal window would hold it until closed.
  f.Show();
  for (const Row& row : rows) {
    row.item.Click();
    EXPECT_TRUE(row.window.Visible()) << row.item.Name();
    EXPECT_TRUE(f.Visible()) << row.item.Name();
  }
}

TEST_F(MonitorWindows, CtrlShortcutsOnlyWhileTheirItemsAreEnabled) {
  monitor::Form1& f = windows_.form1;
  QWidget* main = Active(f);
  f.ips3000disp.SetEnabled(false);
  f.satdisp.SetEnabled(false);
  QTest::keyClick(main, Qt::Key_I, Qt::ControlModifier);
  QTest::keyClick(main, Qt::Key_S, Qt::ControlModifier);
  // Checking Loaded is stricter than checking Visible: a disabled item must not even touch its
  // window, since any write would load it hidden.
  EXPECT_FALSE(windows_.form5.Loaded());
  EXPECT_FALSE(windows_.form3.Loaded());

  QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(windows_.form6.Visible());
  f.ips3000disp.SetEnabled(true);
  // Ctrl+G has just shown another window, which may have taken the keyboard, so the main window is
  // made active again before the next shortcut.
  main = Active(f);
  QTest::keyClick(main, Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(windows_.form5.Visible());
}

TEST_F(MonitorWindows, OffButtonAndEscHideTheirWindowWhichStaysLoaded) {
  struct Row {
    forms::Form& window;
    forms::CommandButton& off;
  };
  const Row rows[] = {{windows_.form3, windows_.form3.Command1},
                      {windows_.form5, windows_.form5.Command1},
                      {windows_.form6, windows_.form6.Command1}};
  // Each window is closed in both ways, first by its button and then, after being shown again, by
  // Esc. Loaded is checked after each, because an unload would hide the window as well but lose
  // its values.
  for (const Row& row : rows) {
    EXPECT_EQ(row.off.Caption(), "OFF");
    row.window.Show();
    row.off.Click();
    EXPECT_FALSE(row.window.Visible()) << row.window.Name();
    EXPECT_TRUE(row.window.Loaded()) << row.window.Name();

    QWidget* window = Active(row.window);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(row.window.Visible()) << row.window.Name() << " by Esc";
    EXPECT_TRUE(row.window.Loaded()) << row.window.Name();
  }
}

TEST_F(MonitorWindows, PictureWindowIsHiddenByAClickOrAKey) {
  monitor::Form4& f = windows_.form4;
  QWidget* picture = forms::inspect::WidgetOf(f, "Picture1");
  f.Show();
  // The point is relative to the picture, not to the window or the screen.
  QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(f.Loaded());

  Active(f);
  // The window has just been shown again after the click hid it, and nothing here sets the focus,
  // so the picture must get the keyboard by itself. Q stands for an ordinary key without a meaning
  // of its own.
  EXPECT_EQ(QApplication::focusWidget(), picture) << "the picture has the keyboard";
  QTest::keyClick(picture, Qt::Key_Q);
  EXPECT_FALSE(f.Visible());
  EXPECT_TRUE(f.Loaded());
}

TEST_F(MonitorWindows, VersionBoxIsAnInformationBoxWithTheVersionText) {
  windows_.form1.version.Click();
  // Guards the access to entry 0 below and shows that one click opens one box only.
  ASSERT_EQ(services_.messageBox.Log().size(), 1u);
  const auto& box = services_.messageBox.Log()[0];
  EXPECT_EQ(box.flags, forms::kMbIconInformation);
  // The line ends are LF followed by CR, the reverse of the usual order, and are compared as they
  // are.
  std::string expectedStart =
      "   ROVANTIS (LGXGPS) β Version 0.46\n\r"
      "このﾊﾞｰｼﾞｮﾝではLGX(無線送信付加)機能は\n\r"
      "まだ未ｻﾎﾟｰﾄの、ｶｰﾅﾋﾞ機能限定版です。\n\r"
      "\n\r";
  EXPECT_EQ(box.text.substr(0, expectedStart.size()), expectedStart);
  // Whatever follows the fixed part is the last line. Its wording is left open; it only has to be
  // there and hold neither CR nor LF.
  std::string last = box.text.substr(expectedStart.size());
  EXPECT_FALSE(last.empty());
  EXPECT_EQ(last.find_first_of("\r\n"), std::string::npos) << "the last line has no line end";
}

TEST_F(MonitorWindows, HelpStartsTheViewerNextToTheProgramOnTheHelpFileHereElseTheInstalledOne) {
  // The current folder belongs to the whole process, so it is saved here and put back before the
  // checks. Keep ASSERTs out of the lines between: an early return would leave later tests in the
  // temporary folder.
  const std::filesystem::path before = std::filesystem::current_path();
  const forms::testing::TempDir dir;
  const std::filesystem::path folder = dir.Path();
  std::filesystem::current_path(folder);
  const std::string viewer = forms::ProgramDirectory() + "/rovantis-help";
  windows_.form1.dsphelp.Click();  // no help file here
  { std::ofstream(folder / "ROVANTIS.HLP") << "@topic a A\n"; }
  // The same click, now with a help file in the current folder. The file was closed at the end of
  // its block, so its text is written out by now.
  windows_.form1.dsphelp.Click();
  std::filesystem::current_path(before);

  const std::string installed = forms::ProgramDirectory() + "/../share/rovantis/ROVANTIS.HLP";
  // Compares the whole log, so the order and number of starts count too: first the installed file,
  // then the local one. Paths are compared as text, which is why `installed` keeps its "/../"
  // unresolved.
  EXPECT_EQ(services_.programs.Log(),
            (std::vector<forms::RecordingProgramStarter::StartedProgram>{
                {viewer, {installed, "--language", "ja"}}, {viewer, {"./ROVANTIS.HLP", "--language", "ja"}}}));
  EXPECT_TRUE(std::filesystem::exists(viewer)) << "built into the same folder";
  EXPECT_TRUE(std::filesystem::is_regular_file(installed)) << "the build tree mirrors the installed layout";
}

TEST_F(MonitorWindows, FileWindowLabelsMoveTheFocusInItsTabOrder) {
  monitor::Form7& f = windows_.form7;
  QWidget* window = Active(f);
  struct Row {
    Qt::Key key;
    const char* focused;
  };
  const Row rows[] = {{Qt::Key_D, "dirF"}, {Qt::Key_N, "txtFileName"}, {Qt::Key_V, "drvF"}, {Qt::Key_T, "cboFileType"}};
  // Alt with a caption's letter must focus the control that belongs to the label, as labels take
  // no focus themselves. The rows jump about instead of following the tab order, so each key has
  // to move the focus on its own.
  for (const Row& row : rows) {
    QTest::keyClick(window, row.key, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), forms::inspect::WidgetOf(f, row.focused)) << row.focused;
  }
  // Tab walks the same order.
  f.txtFileName.SetFocus();
  // Keys go to whichever widget has the focus now, so each Tab starts where the last one ended:
  // txtFileName, filF, dirF.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), forms::inspect::WidgetOf(f, "filF"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), forms::inspect::WidgetOf(f, "dirF"));
}

TEST_F(MonitorWindows, FileWindowEnterPressesOkAndEscCancel) {
  monitor::Form7& f = windows_.form7;
  int ok = 0, cancel = 0;
  f.cmdOK.OnClick([&] { ++ok; });
  f.cmdCancel.OnClick([&] { ++cancel; });
  Active(f);
  f.txtFileName.SetFocus();
  // Return is pressed once in the text box and once in the file list, so neither may keep the key
  // for itself; that makes `ok` 2. Esc from the list then brings `cancel` to 1.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  f.filF.SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(ok, 2);
  EXPECT_EQ(cancel, 1);
}

TEST_F(MonitorWindows, SettingsOptionGroupsAreIndependentPerFrame) {
  monitor::Form2& f = windows_.form2;
  // The four options chosen by design, all on at the same time, which is possible only if they
  // belong to different groups.
  EXPECT_TRUE(f.Option3.Value() && f.Option9.Value() && f.Option2.Value() && f.Option10.Value());
  EXPECT_FALSE(f.Option6.Visible()) << "COM4 is never shown";
  // Three picks turn off three of the starting options and leave Option10 alone. If all the
  // options shared one group, only the last pick, Option1, would still be on.
  f.Option5.SetValue(true);
  f.Option8.SetValue(true);
  f.Option1.SetValue(true);
  EXPECT_FALSE(f.Option3.Value());
  EXPECT_FALSE(f.Option9.Value());
  EXPECT_FALSE(f.Option2.Value());
  EXPECT_TRUE(f.Option10.Value()) << "Frame5's group is untouched";
  EXPECT_TRUE(f.Option5.Value() && f.Option8.Value() && f.Option1.Value());
  EXPECT_FALSE(f.Check4.Enabled());
  EXPECT_FALSE(f.Check5.Enabled());
  EXPECT_EQ(f.HScroll1.Max(), 499);
  EXPECT_EQ(f.HScroll2.Value(), 1);
}

// The device list came last to the settings window: Tab reaches it after
// the last scroll bar and goes on from it to where the walk began, so the
// window's keyboard path before it is what it was.
TEST_F(MonitorWindows, SettingsDeviceListIsLastInTheTabOrder) {
  monitor::Form2& f = windows_.form2;
  Active(f);
  QWidget* combo = forms::inspect::WidgetOf(f, "Combo1");
  // Starts from the last scroll bar instead of tabbing through the whole window, so one Tab must
  // reach the list.
  f.HScroll2.SetFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), combo);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), forms::inspect::WidgetOf(f, "Option3")) << "the walk starts again at the top";
  // Going back from the first control has to wrap to the list as well, which confirms from the
  // other side that nothing comes after it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), combo);
  f.Command2.Click();
}

}  // namespace

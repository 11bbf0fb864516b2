// The settings window on the real forms: what it shows, the enabling rules
// as the user meets them, and what confirm, cancel and the close box do to
// the serial control, the main window and the clock.
#include <gtest/gtest.h>

#include <QComboBox>
#include <string>

#include "platform/comm/device_choice.h"
#include "platform/forms/widget_access.h"
#include "tests/monitor/recording/monitor_fixture.h"
#include "tests/platform/forms/services/printers.h"
#include "tests/support/test_line.h"

namespace monitor_test {
namespace {

using monitor::Form2;
using monitor::RunSettings;
using monitor::RunState;

// Drives the settings window through its own controls, as a user would, on top of the main window
// and the services that MonitorFixture sets up.
class SettingsWindow : public MonitorFixture {
 protected:
  // Goes through the main window's menu item, so the port is closed and the counters darkened as
  // in normal use. The reference is to the one Form2 in windows_, which a confirm or cancel
  // unloads.
  Form2& Open() {
    Main().setope.Click();
    EXPECT_TRUE(windows_.form2.Visible());
    return windows_.form2;
  }
  // The check boxes as "value/enabled" for 1, 4 and 5.
  std::string Checks() {
    // Each box gives its value, then e for enabled or d for disabled, then a space. "0e 0d 0d "
    // thus means three clear boxes of which just Check1 can be clicked; the last space belongs to
    // the expected text.
    Form2& f = windows_.form2;
    std::string text;
    for (forms::CheckBox* c : {&f.Check1, &f.Check4, &f.Check5}) {
      text += std::to_string(c->Value()) + (c->Enabled() ? "e " : "d ");
    }
    return text;
  }
};

TEST_F(SettingsWindow, AFreshStartShowsTheDefaults) {
  // Yellow is put there first, so that dark olive afterwards shows that opening the window changed
  // it.
  Main().Label3.SetBackColor(monitor::shade::kYellow);
  Form2& f = Open();
  EXPECT_EQ(GetRequests(), Requests{"REQ_CLOSE"});
  EXPECT_EQ(Main().Label3.BackColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(Main().Label6.BackColor(), monitor::shade::kDarkOlive);
  // The four groups are the port (Option3, 4, 5 for COM1 to COM3), the speed (Option9 for 9600,
  // Option8 for 4800), the map mode (Option2 or Option1) and the time (Option10 for UTC, Option11
  // for JST).
  EXPECT_TRUE(f.Option3.Value() && f.Option9.Value() && f.Option2.Value() && f.Option10.Value());
  EXPECT_FALSE(f.Option4.Value() || f.Option5.Value() || f.Option8.Value() || f.Option1.Value() || f.Option11.Value());
  EXPECT_EQ(f.Check2.Value() + f.Check3.Value(), 0);
  EXPECT_EQ(Checks(), "0e 0d 0d ");
  EXPECT_EQ(f.Label2.Caption(), " 0");
  EXPECT_EQ(f.HScroll1.Value(), 0);
  EXPECT_EQ(f.Label4.Caption(), " 1");
  EXPECT_EQ(f.HScroll2.Value(), 1);
  EXPECT_FALSE(f.Option6.Visible());
}

TEST_F(SettingsWindow, TheWindowShowsTheCurrentSettingsUnderTheRules) {
  // The settings are changed through the reference before the window opens, because the controls
  // are filled when it loads.
  monitor::Settings& s = RunSettings();
  s.SelectedPort = "COM3:";
  s.SelectedSpeed = "4800";
  s.InitPending = 1;  // cannot stand with 4800
  s.IconizeOnRun = 1;
  s.MapClearEachFix = 0;
  s.JstDisplay = 1;
  s.PlotTimeLabels = 1;
  s.SkipInterval = 25;
  s.PlaybackSpeed = 10;
  Form2& f = Open();
  EXPECT_TRUE(f.Option5.Value() && f.Option8.Value() && f.Option1.Value() && f.Option11.Value());
  EXPECT_EQ(f.Check2.Value(), 1);
  // The pending initialisation of 1 shows as clear and disabled, since the rules are applied to
  // the loaded values as well.
  EXPECT_EQ(Checks(), "0d 1e 0e ");
  EXPECT_EQ(f.Label2.Caption(), " 25");
  EXPECT_EQ(f.Label4.Caption(), " 10");
  EXPECT_EQ(f.HScroll2.Value(), 10);
}

// The rows act on one open window and build on each other, so their order matters: "JST again"
// expects clear marks because the UTC row before it removed them.
TEST_F(SettingsWindow, EnablingRules) {
  struct Row {
    const char* action;
    void (*act)(Form2&);
    const char* checks;  // Check1, Check4, Check5 after the action
  };
  const Row rows[] = {
      {"JST", [](Form2& f) { f.Option11.SetValue(true); }, "0e 0e 0e "},
      {"check all three",
       [](Form2& f) {
         // JST from the row before has to be on already, or the marks on Check4 and Check5 would
         // be taken back at once.
         f.Check1.SetValue(1);
         f.Check4.SetValue(1);
         f.Check5.SetValue(1);
       },
       "1e 1e 1e "},
      {"4800", [](Form2& f) { f.Option8.SetValue(true); }, "0d 1e 1e "},
      {"Check1 under 4800", [](Form2& f) { f.Check1.SetValue(1); }, "0d 1e 1e "},
      {"9600", [](Form2& f) { f.Option9.SetValue(true); }, "0e 1e 1e "},
      {"UTC", [](Form2& f) { f.Option10.SetValue(true); }, "0e 0d 0d "},
      {"Check4 and Check5 under UTC",
       [](Form2& f) {
         // Setting a value from code runs the same rule as a click, so both marks are gone again
         // before the text is compared.
         f.Check4.SetValue(1);
         f.Check5.SetValue(1);
       },
       "0e 0d 0d "},
      {"JST again keeps the marks clear", [](Form2& f) { f.Option11.SetValue(true); }, "0e 0e 0e "},
      {"Check1 under 9600", [](Form2& f) { f.Check1.SetValue(1); }, "1e 0e 0e "},
      {"COM and map options change nothing",
       [](Form2& f) {
         f.Option4.SetValue(true);
         f.Option1.SetValue(true);
       },
       "1e 0e 0e "},
  };
  Form2& f = Open();
  for (const Row& r : rows) {
    r.act(f);
    EXPECT_EQ(Checks(), r.checks) << r.action;
  }
}

TEST_F(SettingsWindow, ScrollBarsActAtOnce) {
  Form2& f = Open();
  f.HScroll1.SetValue(499);
  // No confirm has happened yet: a scroll bar writes to the settings as it moves.
  EXPECT_EQ(RunSettings().SkipInterval, 499);
  EXPECT_EQ(f.Label2.Caption(), " 499");
  f.HScroll2.SetValue(3);
  EXPECT_EQ(RunSettings().PlaybackSpeed, 3);
  EXPECT_EQ(f.Label4.Caption(), " 3");
}

TEST_F(SettingsWindow, ConfirmOutsidePlaybackReachesTheControlAndTheMainWindow) {
  // Both windows are opened first so that the confirm has something to unload when the speed
  // changes to 4800.
  windows_.form5.Show();
  windows_.form3.Show();
  Form2& f = Open();
  f.Option4.SetValue(true);
  f.Option8.SetValue(true);
  f.Check2.SetValue(1);
  f.Check3.SetValue(1);
  f.Option1.SetValue(true);
  // JST comes before Check4, because under UTC the mark on Check4 would not stay.
  f.Option11.SetValue(true);
  f.Check4.SetValue(1);
  f.HScroll1.SetValue(4);
  f.HScroll2.SetValue(3);
  f.Command1.Click();

  const monitor::Settings& s = RunSettings();
  EXPECT_EQ(s.SelectedPort, "COM2:");
  EXPECT_EQ(s.SelectedSpeed, "4800");
  EXPECT_EQ(s.InitPending, 0);
  EXPECT_EQ(s.IconizeOnRun, 1);
  EXPECT_EQ(s.ShowErrorData, 1);
  EXPECT_EQ(s.MapClearEachFix, 0);
  EXPECT_EQ(s.JstDisplay, 1);
  EXPECT_EQ(s.PlotTimeLabels, 1);
  EXPECT_EQ(s.SetPcClock, 0);
  // This follows from Check2, the option to iconize on run.
  EXPECT_EQ(Main().GetWindowState(), forms::WindowState::Minimized);
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(Main().Label15(i).BackColor(), monitor::shade::kGreen) << i;
  // The confirm also loads the skip counter with the new interval, so counting starts from 4.
  EXPECT_EQ(RunState().LineCounters[monitor::kLinesSkipped], 4);
  // 1000 / 3 in whole numbers gives 333 ms.
  EXPECT_EQ(Main().Timer1.Interval(), 333);
  // The control takes the port as an index counted from 0, so COM2: is 1; speed 4800 is 2 and 9600
  // is 3.
  EXPECT_EQ(SerialProperty("PortName"), 1);
  EXPECT_EQ(SerialProperty("BaudRate"), 2);
  EXPECT_FALSE(windows_.form5.Loaded());
  EXPECT_FALSE(windows_.form3.Loaded());
  EXPECT_FALSE(Main().ips3000disp.Enabled());
  EXPECT_FALSE(Main().satdisp.Enabled());
  // The close comes from opening the window, the other two from the confirm, which sets port and
  // speed before it opens the port again.
  EXPECT_EQ(GetRequests(), (Requests{"REQ_CLOSE", "REQ_OPEN", "REQ_RX_QUIET"}));
  EXPECT_EQ(Main().Label3.BackColor(), monitor::shade::kYellow);
  EXPECT_EQ(Main().Label6.BackColor(), monitor::shade::kDarkOlive) << "nothing is recorded";
  EXPECT_FALSE(windows_.form2.Loaded());

  // 9600 again, with the initialisation: the items come back, the windows do not.
  Open().Option9.SetValue(true);
  // Option9 has to be chosen first: under 4800 the rules would clear this mark again.
  windows_.form2.Check1.SetValue(1);
  windows_.form2.Command1.Click();
  EXPECT_EQ(SerialProperty("BaudRate"), 3);
  EXPECT_TRUE(Main().ips3000disp.Enabled() && Main().satdisp.Enabled());
  EXPECT_FALSE(windows_.form5.Loaded());
  // The list has not been cleared, so the first three entries are those of the first confirm. The
  // second adds the same three and then REQ_TX_EVENT, which comes with the initialisation.
  EXPECT_EQ(GetRequests(), (Requests{"REQ_CLOSE", "REQ_OPEN", "REQ_RX_QUIET", "REQ_CLOSE", "REQ_OPEN", "REQ_RX_QUIET",
                                     "REQ_TX_EVENT"}));
  EXPECT_EQ(RunSettings().InitPending, 1);
}

TEST_F(SettingsWindow, ConfirmWhileRecordingLightsTheStoreCounter) {
  RunState().RecordingActive = 1;
  // No option is touched, so the recording flag alone accounts for the yellow.
  Open().Command1.Click();
  EXPECT_EQ(Main().Label6.BackColor(), monitor::shade::kYellow);
}

TEST_F(SettingsWindow, ConfirmDuringPlaybackStoresTheSettingsAndLeavesThePortClosed) {
  RunState().PlaybackActive = 1;
  // A time is known, and JST and the clock option are chosen below, so the empty clock log at the
  // end is due to the playback.
  RunState().LastJstTime = forms::DateTime{2001, 2, 3, 4, 5, 6};
  Form2& f = Open();
  f.Option5.SetValue(true);
  f.Option8.SetValue(true);
  f.Option11.SetValue(true);
  f.Check5.SetValue(1);
  f.Command1.Click();
  EXPECT_EQ(RunSettings().SelectedPort, "COM3:");
  EXPECT_EQ(RunSettings().SelectedSpeed, "4800");
  EXPECT_EQ(RunSettings().SetPcClock, 1);
  // The control still has COM1 and 9600 although the settings already say COM3: and 4800.
  EXPECT_EQ(SerialProperty("PortName"), 0);
  EXPECT_EQ(SerialProperty("BaudRate"), 3);
  EXPECT_EQ(GetRequests(), Requests{"REQ_CLOSE"});
  EXPECT_TRUE(Main().ips3000disp.Enabled());
  EXPECT_EQ(Main().Label3.BackColor(), monitor::shade::kDarkOlive);
  EXPECT_TRUE(services_.clockSetter.Log().empty());

  // They reach the control at the next confirm outside playback.
  RunState().PlaybackActive = 0;
  // The window loads the stored settings, so confirming without a change is enough to bring them
  // to the control.
  Open().Command1.Click();
  EXPECT_EQ(SerialProperty("PortName"), 2);
  EXPECT_EQ(SerialProperty("BaudRate"), 2);
}

// Cancel, and the close box as cancel, reopen the port, unless a file
// plays: no line may be received behind a playback.
TEST_F(SettingsWindow, CancelReopensThePortUnlessAFilePlays) {
  for (const bool closeBox : {false, true}) {
    for (int state : {0, 1, 2}) {
      SCOPED_TRACE(std::string(closeBox ? "close box, " : "cancel, ") + (state == 0   ? "outside playback"
                                                                         : state == 1 ? "playback chosen, not started"
                                                                                      : "a file plays"));
      // A file counts as playing when playback is active and the timer runs. State 1 has the flag
      // without the timer, and there the port must still be opened again.
      RunState().PlaybackActive = state > 0 ? 1 : 0;
      Main().Timer1.SetEnabled(state == 2);
      Main().Label3.SetBackColor(monitor::shade::kDarkOlive);
      // Requests pile up over the passes, so they are cleared for each pass to be compared on its
      // own.
      GetRequests().clear();
      Form2& f = Open();
      // An unconfirmed change, to show below that neither way of leaving the window stores it.
      f.Option8.SetValue(true);
      if (closeBox) {
        f.CloseRequested();
      } else {
        f.Command2.Click();
      }
      EXPECT_EQ(GetRequests(),
                state == 2 ? Requests{"REQ_CLOSE"} : (Requests{"REQ_CLOSE", "REQ_OPEN", "REQ_RX_QUIET"}));
      EXPECT_EQ(RunSettings().SelectedSpeed, "9600") << "no setting changes";
      EXPECT_EQ(Main().Label3.BackColor(), state == 2 ? monitor::shade::kDarkOlive : monitor::shade::kYellow);
      EXPECT_FALSE(windows_.form2.Loaded());
    }
  }
  // The last pass leaves the timer running, and it must not tick on after the test.
  Main().Timer1.SetEnabled(false);
}

TEST_F(SettingsWindow, ScrollBarsStayChangedAfterCancelButTheTimerWaitsForAConfirm) {
  // Recording is on so that the stored counter has a reason to light up again after the cancel.
  RunState().RecordingActive = 1;
  Form2& f = Open();
  f.HScroll1.SetValue(7);
  f.HScroll2.SetValue(2);
  f.Command2.Click();
  EXPECT_EQ(RunSettings().SkipInterval, 7);
  EXPECT_EQ(RunSettings().PlaybackSpeed, 2);
  EXPECT_EQ(Main().Timer1.Interval(), 50) << "the design's interval until a confirm";
  // The skip counter takes the new interval on a confirm as well, so after a cancel it is still 0
  // although the setting is 7.
  EXPECT_EQ(RunState().LineCounters[monitor::kLinesSkipped], 0);
  EXPECT_EQ(Main().Label6.BackColor(), monitor::shade::kYellow);
  EXPECT_EQ(Open().Label2.Caption(), " 7");
}

TEST_F(SettingsWindow, TheClockIsSetFromTheLatestJapanTimeWithItsCentury) {
  struct Row {
    const char* name;
    std::optional<forms::DateTime> last;
    // The times the clock should receive; an empty list means that it is not set at all.
    std::vector<forms::DateTime> calls;
  };
  const Row rows[] = {
      // The clock gets the instant, UTC: Japan time less nine hours.
      {"a time in this century", forms::DateTime{2003, 12, 31, 23, 59, 58}, {{2003, 12, 31, 14, 59, 58}}},
      {"a time of the last century", forms::DateTime{1999, 1, 2, 3, 4, 5}, {{1999, 1, 1, 18, 4, 5}}},
      {"no time known", std::nullopt, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new setter for each row starts with an empty log, so the calls of earlier rows do not
    // count.
    forms::RecordingClockSetter setter;
    forms::Services set = forms::GetServices();
    set.clockSetter = &setter;
    forms::InstallServices(set);
    RunState().LastJstTime = r.last;
    Form2& f = Open();
    f.Option11.SetValue(true);
    f.Check5.SetValue(1);
    f.Command1.Click();
    EXPECT_EQ(setter.Log(), r.calls);
    // The row's setter is destroyed at the end of this pass, so the fixture's own one is installed
    // again before that.
    set.clockSetter = &services_.clockSetter;
    forms::InstallServices(set);
  }
}

TEST_F(SettingsWindow, ShowingItAgainDoesNotLoadItAgain) {
  Form2& f = Open();
  f.Option8.SetValue(true);
  // The window is still open. A second load would put 9600 back and add another REQ_CLOSE, and the
  // checks below rule out both.
  Open();
  EXPECT_TRUE(f.Option8.Value());
  EXPECT_EQ(GetRequests(), Requests{"REQ_CLOSE"});
}

// The device list: the local gpsd is always offered, last. Choosing it for
// COM2 and confirming makes COM2's link; cancelling leaves the links alone.
TEST_F(SettingsWindow, TheChosenDeviceBecomesThePortsLinkOnConfirmOnly) {
  comm::test::ConfigHome home;
  home.Link(1, "/dev/ttyUSB7");  // a user's own link, to a device not present
  // Cancel has to come first: it leaves COM2 without a link, which the confirm pass expects when
  // it starts. In the other order the port would already be COM2 and linked.
  for (const bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "confirm" : "cancel");
    Form2& f = Open();
    ASSERT_TRUE(f.Option3.Value());
    EXPECT_EQ(f.Combo1.List(0), "/dev/ttyUSB7") << "COM1's link is shown though its device is missing";
    EXPECT_EQ(f.Combo1.ListIndex(), 0);
    // Changing the port makes the list show that port's link, or no selection if it has none.
    f.Option4.SetValue(true);
    EXPECT_EQ(f.Combo1.ListIndex(), -1) << "COM2 has no link yet";
    const int gpsd = f.Combo1.ListCount() - 1;
    EXPECT_EQ(f.Combo1.List(gpsd).rfind("gpsd:", 0), 0u) << f.Combo1.List(gpsd);
    // Selecting an entry writes nothing yet; the link file is read after the window has closed to
    // see whether the choice was kept.
    f.Combo1.SetListIndex(gpsd);
    (confirm ? f.Command1 : f.Command2).Click();
    EXPECT_EQ(comm::ReadDeviceLink(home.Devices(), 2), confirm ? "gpsd:" : "");
    EXPECT_EQ(comm::ReadDeviceLink(home.Devices(), 1), "/dev/ttyUSB7");
  }
  // Shown again, COM2 (now the setting) selects its new link.
  Form2& f = Open();
  EXPECT_TRUE(f.Option4.Value());
  EXPECT_EQ(f.Combo1.Text().rfind("gpsd:", 0), 0u);
  f.Command2.Click();
}

// Opening the list reads the devices again and keeps the selection.
TEST_F(SettingsWindow, OpeningTheDeviceListReadsItAgain) {
  comm::test::ConfigHome home;
  Form2& f = Open();
  // With the list emptied by hand, any entry found later must have come from opening it.
  f.Combo1.Clear();
  ASSERT_EQ(f.Combo1.ListCount(), 0);
  // The form's own control is not used to open the list here, so the test reaches for the Qt
  // widget behind it.
  auto* box = static_cast<QComboBox*>(forms::inspect::WidgetOf(f, "Combo1"));
  box->showPopup();
  box->hidePopup();
  ASSERT_GT(f.Combo1.ListCount(), 0);
  const int gpsd = f.Combo1.ListCount() - 1;
  // The second opening fills the list again, and the selection has to survive that.
  f.Combo1.SetListIndex(gpsd);
  box->showPopup();
  box->hidePopup();
  EXPECT_EQ(f.Combo1.ListIndex(), gpsd);
  f.Command2.Click();
}

}  // namespace
}  // namespace monitor_test

// The settings window on the real forms: what it shows, the enabling rules
// as the user meets them, and what confirm, cancel and the close box do to
// the serial control, the main window and the clock.
#include <gtest/gtest.h>

#include <string>

#include "tests/monitor/recording/monitor_fixture.h"
#include "tests/platform/forms/services/printers.h"

namespace monitor_test {
namespace {

using monitor::Form2;
using monitor::runState;
using monitor::settings;

class SettingsWindow : public MonitorFixture {
 protected:
  Form2& open() {
    main().setope.click();
    EXPECT_TRUE(windows.form2.visible());
    return windows.form2;
  }
  // The check boxes as "value/enabled" for 1, 4 and 5.
  std::string checks() {
    Form2& f = windows.form2;
    std::string text;
    for (forms::CheckBox* c : {&f.Check1, &f.Check4, &f.Check5}) {
      text += std::to_string(c->value()) + (c->enabled() ? "e " : "d ");
    }
    return text;
  }
};

TEST_F(SettingsWindow, AFreshStartShowsTheDefaults) {
  main().Label3.setBackColor(monitor::shade::kYellow);
  Form2& f = open();
  EXPECT_EQ(requests(), Requests{"REQ_CLOSE"});
  EXPECT_EQ(main().Label3.backColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(main().Label6.backColor(), monitor::shade::kDarkOlive);
  EXPECT_TRUE(f.Option3.value() && f.Option9.value() && f.Option2.value() && f.Option10.value());
  EXPECT_FALSE(f.Option4.value() || f.Option5.value() || f.Option8.value() || f.Option1.value() || f.Option11.value());
  EXPECT_EQ(f.Check2.value() + f.Check3.value(), 0);
  EXPECT_EQ(checks(), "0e 0d 0d ");
  EXPECT_EQ(f.Label2.caption(), " 0");
  EXPECT_EQ(f.HScroll1.value(), 0);
  EXPECT_EQ(f.Label4.caption(), " 1");
  EXPECT_EQ(f.HScroll2.value(), 1);
  EXPECT_FALSE(f.Option6.visible());
}

TEST_F(SettingsWindow, TheWindowShowsTheCurrentSettingsUnderTheRules) {
  monitor::Settings& s = settings();
  s.SelectedPort = "COM3:";
  s.SelectedSpeed = "4800";
  s.InitPending = 1;  // cannot stand with 4800
  s.IconizeOnRun = 1;
  s.MapClearEachFix = 0;
  s.JstDisplay = 1;
  s.PlotTimeLabels = 1;
  s.SkipInterval = 25;
  s.PlaybackSpeed = 10;
  Form2& f = open();
  EXPECT_TRUE(f.Option5.value() && f.Option8.value() && f.Option1.value() && f.Option11.value());
  EXPECT_EQ(f.Check2.value(), 1);
  EXPECT_EQ(checks(), "0d 1e 0e ");
  EXPECT_EQ(f.Label2.caption(), " 25");
  EXPECT_EQ(f.Label4.caption(), " 10");
  EXPECT_EQ(f.HScroll2.value(), 10);
}

TEST_F(SettingsWindow, EnablingRules) {
  struct Row {
    const char* action;
    void (*act)(Form2&);
    const char* checks;  // Check1, Check4, Check5 after the action
  };
  const Row rows[] = {
      {"JST", [](Form2& f) { f.Option11.setValue(true); }, "0e 0e 0e "},
      {"check all three", [](Form2& f) { f.Check1.setValue(1); f.Check4.setValue(1); f.Check5.setValue(1); },
       "1e 1e 1e "},
      {"4800", [](Form2& f) { f.Option8.setValue(true); }, "0d 1e 1e "},
      {"Check1 under 4800", [](Form2& f) { f.Check1.setValue(1); }, "0d 1e 1e "},
      {"9600", [](Form2& f) { f.Option9.setValue(true); }, "0e 1e 1e "},
      {"UTC", [](Form2& f) { f.Option10.setValue(true); }, "0e 0d 0d "},
      {"Check4 and Check5 under UTC", [](Form2& f) { f.Check4.setValue(1); f.Check5.setValue(1); }, "0e 0d 0d "},
      {"JST again keeps the marks clear", [](Form2& f) { f.Option11.setValue(true); }, "0e 0e 0e "},
      {"Check1 under 9600", [](Form2& f) { f.Check1.setValue(1); }, "1e 0e 0e "},
      {"COM and map options change nothing", [](Form2& f) { f.Option4.setValue(true); f.Option1.setValue(true); },
       "1e 0e 0e "},
  };
  Form2& f = open();
  for (const Row& r : rows) {
    r.act(f);
    EXPECT_EQ(checks(), r.checks) << r.action;
  }
}

TEST_F(SettingsWindow, ScrollBarsActAtOnce) {
  Form2& f = open();
  f.HScroll1.setValue(499);
  EXPECT_EQ(settings().SkipInterval, 499);
  EXPECT_EQ(f.Label2.caption(), " 499");
  f.HScroll2.setValue(3);
  EXPECT_EQ(settings().PlaybackSpeed, 3);
  EXPECT_EQ(f.Label4.caption(), " 3");
}

TEST_F(SettingsWindow, ConfirmOutsidePlaybackReachesTheControlAndTheMainWindow) {
  windows.form5.show();
  windows.form3.show();
  Form2& f = open();
  f.Option4.setValue(true);
  f.Option8.setValue(true);
  f.Check2.setValue(1);
  f.Check3.setValue(1);
  f.Option1.setValue(true);
  f.Option11.setValue(true);
  f.Check4.setValue(1);
  f.HScroll1.setValue(4);
  f.HScroll2.setValue(3);
  f.Command1.click();

  const monitor::Settings& s = settings();
  EXPECT_EQ(s.SelectedPort, "COM2:");
  EXPECT_EQ(s.SelectedSpeed, "4800");
  EXPECT_EQ(s.InitPending, 0);
  EXPECT_EQ(s.IconizeOnRun, 1);
  EXPECT_EQ(s.ShowErrorData, 1);
  EXPECT_EQ(s.MapClearEachFix, 0);
  EXPECT_EQ(s.JstDisplay, 1);
  EXPECT_EQ(s.PlotTimeLabels, 1);
  EXPECT_EQ(s.SetPcClock, 0);
  EXPECT_EQ(main().windowState(), forms::WindowState::Minimized);
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(main().Label15(i).backColor(), monitor::shade::kGreen) << i;
  EXPECT_EQ(runState().LineCounters[monitor::kLinesSkipped], 4);
  EXPECT_EQ(main().Timer1.interval(), 333);
  EXPECT_EQ(serialProperty("PortName"), 1);
  EXPECT_EQ(serialProperty("BaudRate"), 2);
  EXPECT_FALSE(windows.form5.loaded());
  EXPECT_FALSE(windows.form3.loaded());
  EXPECT_FALSE(main().ips3000disp.enabled());
  EXPECT_FALSE(main().satdisp.enabled());
  EXPECT_EQ(requests(), (Requests{"REQ_CLOSE", "REQ_OPEN", "REQ_RX_QUIET"}));
  EXPECT_EQ(main().Label3.backColor(), monitor::shade::kYellow);
  EXPECT_EQ(main().Label6.backColor(), monitor::shade::kDarkOlive) << "nothing is recorded";
  EXPECT_FALSE(windows.form2.loaded());

  // 9600 again, with the initialisation: the items come back, the windows do not.
  open().Option9.setValue(true);
  windows.form2.Check1.setValue(1);
  windows.form2.Command1.click();
  EXPECT_EQ(serialProperty("BaudRate"), 3);
  EXPECT_TRUE(main().ips3000disp.enabled() && main().satdisp.enabled());
  EXPECT_FALSE(windows.form5.loaded());
  EXPECT_EQ(requests(),
            (Requests{"REQ_CLOSE", "REQ_OPEN", "REQ_RX_QUIET", "REQ_CLOSE", "REQ_OPEN", "REQ_RX_QUIET", "REQ_TX_EVENT"}));
  EXPECT_EQ(settings().InitPending, 1);
}

TEST_F(SettingsWindow, ConfirmWhileRecordingLightsTheStoreCounter) {
  runState().RecordingActive = 1;
  open().Command1.click();
  EXPECT_EQ(main().Label6.backColor(), monitor::shade::kYellow);
}

TEST_F(SettingsWindow, ConfirmDuringPlaybackStoresTheSettingsAndLeavesThePortClosed) {
  runState().PlaybackActive = 1;
  runState().LastJstTime = forms::DateTime{2001, 2, 3, 4, 5, 6};
  Form2& f = open();
  f.Option5.setValue(true);
  f.Option8.setValue(true);
  f.Option11.setValue(true);
  f.Check5.setValue(1);
  f.Command1.click();
  EXPECT_EQ(settings().SelectedPort, "COM3:");
  EXPECT_EQ(settings().SelectedSpeed, "4800");
  EXPECT_EQ(settings().SetPcClock, 1);
  EXPECT_EQ(serialProperty("PortName"), 0);
  EXPECT_EQ(serialProperty("BaudRate"), 3);
  EXPECT_EQ(requests(), Requests{"REQ_CLOSE"});
  EXPECT_TRUE(main().ips3000disp.enabled());
  EXPECT_EQ(main().Label3.backColor(), monitor::shade::kDarkOlive);
  EXPECT_TRUE(services.clockSetter.calls().empty());

  // They reach the control at the next confirm outside playback.
  runState().PlaybackActive = 0;
  open().Command1.click();
  EXPECT_EQ(serialProperty("PortName"), 2);
  EXPECT_EQ(serialProperty("BaudRate"), 2);
}

// Cancel reopens the port, unless a file plays: no line may be received
// behind a playback.
TEST_F(SettingsWindow, CancelReopensThePortUnlessAFilePlays) {
  for (int state : {0, 1, 2}) {
    SCOPED_TRACE(state == 0 ? "outside playback" : state == 1 ? "playback chosen, not started" : "a file plays");
    runState().PlaybackActive = state > 0 ? 1 : 0;
    main().Timer1.setEnabled(state == 2);
    requests().clear();
    Form2& f = open();
    f.Option8.setValue(true);
    f.Command2.click();
    EXPECT_EQ(requests(), state == 2 ? Requests{"REQ_CLOSE"} : (Requests{"REQ_CLOSE", "REQ_OPEN", "REQ_RX_QUIET"}));
    EXPECT_EQ(settings().SelectedSpeed, "9600") << "no setting changes";
    EXPECT_EQ(main().Label3.backColor(), state == 2 ? monitor::shade::kDarkOlive : monitor::shade::kYellow);
    EXPECT_FALSE(windows.form2.loaded());
  }
  main().Timer1.setEnabled(false);
}

TEST_F(SettingsWindow, ScrollBarsStayChangedAfterCancelButTheTimerWaitsForAConfirm) {
  runState().RecordingActive = 1;
  Form2& f = open();
  f.HScroll1.setValue(7);
  f.HScroll2.setValue(2);
  f.Command2.click();
  EXPECT_EQ(settings().SkipInterval, 7);
  EXPECT_EQ(settings().PlaybackSpeed, 2);
  EXPECT_EQ(main().Timer1.interval(), 50) << "the design's interval until a confirm";
  EXPECT_EQ(runState().LineCounters[monitor::kLinesSkipped], 0);
  EXPECT_EQ(main().Label6.backColor(), monitor::shade::kYellow);
  EXPECT_EQ(open().Label2.caption(), " 7");
}

TEST_F(SettingsWindow, ClosingFromTheSystemMenuRunsNoStep) {
  Form2& f = open();
  f.Option8.setValue(true);
  f.closeRequested();
  EXPECT_FALSE(f.loaded());
  EXPECT_EQ(requests(), Requests{"REQ_CLOSE"}) << "the port stays closed";
  EXPECT_EQ(main().Label3.backColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(main().Label6.backColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(settings().SelectedSpeed, "9600");
}

TEST_F(SettingsWindow, TheClockIsSetFromTheLatestJapanTimeWithItsCentury) {
  struct Row {
    const char* name;
    std::optional<forms::DateTime> last;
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
    forms::RecordingClockSetter setter;
    forms::Services set = forms::services();
    set.clockSetter = &setter;
    forms::installServices(set);
    runState().LastJstTime = r.last;
    Form2& f = open();
    f.Option11.setValue(true);
    f.Check5.setValue(1);
    f.Command1.click();
    EXPECT_EQ(setter.calls(), r.calls);
    set.clockSetter = &services.clockSetter;
    forms::installServices(set);
  }
}

TEST_F(SettingsWindow, ShowingItAgainDoesNotLoadItAgain) {
  Form2& f = open();
  f.Option8.setValue(true);
  open();
  EXPECT_TRUE(f.Option8.value());
  EXPECT_EQ(requests(), Requests{"REQ_CLOSE"});
}

}  // namespace
}  // namespace monitor_test

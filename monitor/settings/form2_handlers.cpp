// The settings window: shows the settings, keeps the check boxes to what the
// receiver and time options allow, and applies the settings on confirm. The
// serial port stays closed from the window's load until confirm or cancel.
#include "monitor/shared/reception_gate.h"
#include <cstdio>
#include <string>

#include "monitor/shared/serial_requests.h"
#include "monitor/shared/run_state.h"
#include "monitor/recording/playback_decisions.h"
#include "monitor/settings/enabling_rules.h"
#include "monitor/settings/kept_settings.h"
#include "monitor/settings/settings_panel.h"
#include "monitor/settings/settings_part.h"
#include "monitor/state/shades.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {
namespace {

// The index must be 0, 1 or 2, as PortIndex gives it; it is not checked here.
forms::OptionButton& PortOption(Form2& f, int index) {
  forms::OptionButton* ports[] = {&f.Option3, &f.Option4, &f.Option5};
  return *ports[index];
}

// The port, the receiver kind with its speed and menu items.
void ApplyLineSettings(Form1& main, const Settings& s) {
  // A port or speed text that is not recognised leaves the control's property as it was.
  if (const auto port = PortIndex(s.SelectedPort)) main.Rs232c1.setProperty("PortName", *port);
  if (const auto nmea = IsNmeaSpeed(s.SelectedSpeed)) {
    // BaudRateFor has a value whenever IsNmeaSpeed has one, so inside this branch it can be
    // dereferenced without a test of its own.
    main.Rs232c1.setProperty("BaudRate", *BaudRateFor(s.SelectedSpeed));
    main.FollowReceiverKind(*nmea);
  }
}

// Without a store nothing is written. A failed write is reported on standard error only, and the
// settings stay in force for this run.
void SaveKept(const Settings& s) {
  forms::SettingsStore* store = forms::services().settingsStore;
  if (store == nullptr) return;
  const std::string problem = store->write(KeptValuesOf(s));
  if (!problem.empty()) std::fprintf(stderr, "rovantis: the settings are not kept: %s\n", problem.c_str());
}

// The port and receiver kind stay empty when no button of their group is selected;
// ConfirmedSettings then keeps the old text instead of taking a default.
SettingsPanel ReadPanel(Form2& f) {
  SettingsPanel p;
  for (int i = 0; i < 3; ++i) {
    if (PortOption(f, i).value()) p.port = i;
  }
  if (f.Option8.value()) p.nmea = true;
  if (f.Option9.value()) p.nmea = false;
  p.sendInitialisation = f.Check1.value();
  p.iconizeOnRun = f.Check2.value();
  p.showErrorData = f.Check3.value();
  p.plotTimeLabels = f.Check4.value();
  p.setPcClock = f.Check5.value();
  p.currentPositionMode = f.Option2.value();
  p.utc = f.Option10.value();
  return p;
}

// Clearing a box raises its Click, whose rule reads the enabled states:
// those are written first.
void ApplyRule(Form2& f, SettingsEvent event) {
  // The values are given by position, so they must follow the member order of SettingsChecks: two
  // options, three box values, three enabled states.
  const SettingsChecks now{f.Option8.value(), f.Option10.value(), f.Check1.value(), f.Check4.value(),
                           f.Check5.value(),  f.Check1.enabled(), f.Check4.enabled(), f.Check5.enabled()};
  // The whole result is worked out from one snapshot before any control is written, because the
  // writes below can bring control back into this function through the boxes' Click handlers.
  const SettingsChecks next = ApplyEnablingRule(event, now);
  f.Check1.setEnabled(next.sendInitialisationEnabled);
  f.Check4.setEnabled(next.plotTimeLabelsEnabled);
  f.Check5.setEnabled(next.setPcClockEnabled);
  f.Check1.setValue(next.sendInitialisation);
  f.Check4.setValue(next.plotTimeLabels);
  f.Check5.setValue(next.setPcClock);
}

}  // namespace

void SettingsPart::setope_Click() { form2().show(); }

// Every value set here raises the control's event, so the enabling rules
// and the scroll bars' labels follow the steps in their order.
void SettingsPart::Form_Load() {
  Form1& main = form1();
  Form2& f = form2();
  main.Rs232c1.method(REQ_CLOSE);
  ShowCounterColours(CounterMoment::ReceptionStopped);

  const Settings& s = settings();
  const SettingsPanel p = PanelFromSettings(s);
  // `s` refers to the live settings, and the scroll bars' Change handlers write into them. Both
  // numbers are copied before either bar is set, so no handler can alter a value still to be
  // shown.
  const int skip = s.SkipInterval;
  const int speed = s.PlaybackSpeed;
  f.Label2.setCaption(ScrollValueText(skip));
  f.HScroll1.setValue(skip);
  f.Label4.setCaption(ScrollValueText(speed));
  f.HScroll2.setValue(speed);
  f.Label5.setCaption(SpeedInUseCaption());

  if (p.port) PortOption(f, *p.port).setValue(true);
  if (p.nmea) (*p.nmea ? f.Option8 : f.Option9).setValue(true);
  (p.currentPositionMode ? f.Option2 : f.Option1).setValue(true);
  // This must follow the receiver option: selecting Option9 clears Check1, so a check set earlier
  // would be lost. With Option8 selected, the box's own Click clears it again.
  f.Check1.setValue(p.sendInitialisation);
  f.Check2.setValue(p.iconizeOnRun);
  f.Check3.setValue(p.showErrorData);
  (p.utc ? f.Option10 : f.Option11).setValue(true);
  // The time boxes come after the UTC/JST choice for the same reason: Option10 clears and disables
  // both, while Option11 enables them and leaves their values alone.
  f.Check4.setValue(p.plotTimeLabels);
  f.Check5.setValue(p.setPcClock);
}

void SettingsPart::Option8_Click() { ApplyRule(form2(), SettingsEvent::NmeaSelected); }
void SettingsPart::Option9_Click() { ApplyRule(form2(), SettingsEvent::IpsSelected); }
void SettingsPart::Check1_Click() { ApplyRule(form2(), SettingsEvent::SendInitialisationClicked); }
void SettingsPart::Option10_Click() { ApplyRule(form2(), SettingsEvent::UtcSelected); }
void SettingsPart::Option11_Click() { ApplyRule(form2(), SettingsEvent::JstSelected); }
void SettingsPart::Check4_Click() { ApplyRule(form2(), SettingsEvent::PlotTimeLabelsClicked); }
void SettingsPart::Check5_Click() { ApplyRule(form2(), SettingsEvent::SetPcClockClicked); }

// The two scroll bars change their settings at once, even if the window is
// then cancelled.
void SettingsPart::HScroll1_Change() {
  Form2& f = form2();
  settings().SkipInterval = f.HScroll1.value();
  f.Label2.setCaption(ScrollValueText(settings().SkipInterval));
}

void SettingsPart::HScroll2_Change() {
  Form2& f = form2();
  // Only the setting changes here; Timer1 gets the new interval on confirm or when a playback file
  // is opened.
  settings().PlaybackSpeed = f.HScroll2.value();
  f.Label4.setCaption(ScrollValueText(settings().PlaybackSpeed));
}

void SettingsPart::Command1_Click() {
  Form2& f = form2();
  Settings& s = settings();
  MonitorState& state = runState();
  Form1& main = form1();
  // The present settings go in by value and are then replaced whole, so the skip interval and
  // playback speed already written by the scroll bars come back unchanged and are saved with the
  // rest.
  s = ConfirmedSettings(ReadPanel(f), s);
  SaveKept(s);
  if (s.IconizeOnRun == 1) main.setWindowState(forms::WindowState::Minimized);
  if (s.ShowErrorData == 1) {
    for (int i = 0; i <= 5; ++i) main.Label15(i).setBackColor(shade::kGreen);
  }
  // The skipped count starts at the interval, so the next line put to DecideStore is stored at
  // once: with interval 5, 5 >= 5 stores it, and the following five are skipped.
  state.LineCounters[kLinesSkipped] = s.SkipInterval;
  main.Timer1.setInterval(PlaybackIntervalMs(s.PlaybackSpeed));

  // During playback the new port and speed are kept but do not reach the serial control. Otherwise
  // the order matters: port and speed are set first, reception then resumes with them, and the
  // initialisation is requested last, as it needs an open port.
  if (state.PlaybackActive == 0) {
    ApplyLineSettings(main, s);
    ResumeReception(Leaving::SettingsWindow);
    if (SendsInitialisation(s)) main.Rs232c1.method(REQ_TX_EVENT);
    if (const auto clock = ClockSettingOnConfirm(s, state.LastJstTime)) forms::services().clockSetter->set(*clock);
  }
  f.unload();
}

// Reception resumes unless a file plays.
void SettingsPart::Command2_Click() {
  ResumeReception(Leaving::SettingsWindow);
  form2().unload();
}

void SettingsPart::RestoreKept() {
  forms::SettingsStore* store = forms::services().settingsStore;
  if (store == nullptr) return;
  const forms::KeptRead read = store->read();
  if (read.problem.empty() && read.values.empty()) return;  // a first run: the design stays as it is
  std::string problem = read.problem;
  std::optional<Settings> kept;
  // A read problem bypasses the parsing, and a parsing problem fills the same string, so the one
  // message below serves both.
  if (problem.empty()) kept = SettingsFromKept(read.values, problem);
  if (!kept) {
    std::fprintf(stderr, "rovantis: starting with the default settings: %s\n", problem.c_str());
    return;
  }
  Settings& s = settings();
  // Nothing is applied until the whole set has been accepted. Fields that have no key come from
  // the defaults of Settings, not from what was in force.
  s = *kept;
  // These are the effects of a confirm without its other steps: the window is not minimised, the
  // port is not opened and the clock is not set.
  Form1& main = form1();
  ApplyLineSettings(main, s);
  main.Timer1.setInterval(PlaybackIntervalMs(s.PlaybackSpeed));
  runState().LineCounters[kLinesSkipped] = s.SkipInterval;
  if (s.ShowErrorData == 1) {
    for (int i = 0; i <= 5; ++i) main.Label15(i).setBackColor(shade::kGreen);
  }
}

}  // namespace monitor

// The settings window: shows the settings, keeps the check boxes to what the
// receiver and time options allow, and applies the settings on confirm. The
// serial port stays closed from the window's load until confirm or cancel.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include "monitor/reception_gate/counter_display.h"
#include "monitor/reception_gate/reception_gate.h"
#include "monitor/reception_gate/speed_caption.h"

#include "monitor/recording/playback_decisions.h"
#include "monitor/run_state/run_state.h"
#include "monitor/run_state/serial_requests.h"
#include "monitor/settings/enabling_rules.h"
#include "monitor/settings/kept_settings.h"
#include "monitor/settings/settings_panel.h"
#include "monitor/settings/settings_part.h"
#include "monitor/state/shades.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {
namespace {

std::optional<std::size_t> DeviceListIndex(const std::vector<comm::DeviceEntry>& devices, const std::string& target) {
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (devices[i].target == target) return i;
  }
  return std::nullopt;
}

// The index must be 0, 1 or 2, as PortIndex gives it; it is not checked here.
forms::OptionButton& PortOption(Form2& f, int index) {
  forms::OptionButton* ports[] = {&f.Option3, &f.Option4, &f.Option5};
  return *ports[index];
}

// The port, the receiver kind with its speed and menu items.
void ApplyLineSettings(Form1& main, const Settings& s) {
  if (const auto port = PortIndex(s.SelectedPort)) main.Rs232c1.SetProperty("PortName", *port);
  if (const auto nmea = IsNmeaSpeed(s.SelectedSpeed)) {
    main.Rs232c1.SetProperty("BaudRate", *BaudRateFor(s.SelectedSpeed));
    main.FollowReceiverKind(*nmea);
  }
}

void SaveKept(const Settings& s) {
  forms::SettingsStore* store = forms::GetServices().settingsStore;
  if (store == nullptr) return;
  // The other keys in the file (the picture windows') stay as they are.
  forms::KeptValues values = store->Read().values;
  for (auto& [key, value] : KeptValuesOf(s)) values[key] = std::move(value);
  const std::string problem = store->Write(values);
  if (!problem.empty()) std::fprintf(stderr, "rovantis: the settings are not kept: %s\n", problem.c_str());
}

SettingsPanel ReadPanel(Form2& f) {
  SettingsPanel p;
  for (int i = 0; i < 3; ++i) {
    if (PortOption(f, i).Value()) p.port = i;
  }
  if (f.Option8.Value()) p.nmea = true;
  if (f.Option9.Value()) p.nmea = false;
  p.sendInitialisation = f.Check1.Value();
  p.iconizeOnRun = f.Check2.Value();
  p.showErrorData = f.Check3.Value();
  p.plotTimeLabels = f.Check4.Value();
  p.setPcClock = f.Check5.Value();
  p.currentPositionMode = f.Option2.Value();
  p.utc = f.Option10.Value();
  return p;
}

// Clearing a box raises its Click, whose rule reads the enabled states:
// those are written first.
void ApplyRule(Form2& f, SettingsEvent event) {
  const SettingsChecks now{f.Option8.Value(), f.Option10.Value(), f.Check1.Value(),   f.Check4.Value(),
                           f.Check5.Value(),  f.Check1.Enabled(), f.Check4.Enabled(), f.Check5.Enabled()};
  const SettingsChecks next = ApplyEnablingRule(event, now);
  f.Check1.SetEnabled(next.sendInitialisationEnabled);
  f.Check4.SetEnabled(next.plotTimeLabelsEnabled);
  f.Check5.SetEnabled(next.setPcClockEnabled);
  f.Check1.SetValue(next.sendInitialisation);
  f.Check4.SetValue(next.plotTimeLabels);
  f.Check5.SetValue(next.setPcClock);
}

std::optional<int> ChosenPort(Form2& f) {
  for (int i = 0; i < 3; ++i) {
    if (PortOption(f, i).Value()) return i;
  }
  return std::nullopt;
}

// The chosen device becomes the chosen port's link when it is not already.
void WriteChosenDevice(Form2& f, const std::vector<comm::DeviceEntry>& devices) {
  const std::optional<int> port = ChosenPort(f);
  const int index = f.Combo1.ListIndex();
  if (!port || index < 0 || index >= static_cast<int>(devices.size())) return;
  const std::string folder = comm::ThisUsersDeviceLinkFolder();
  if (comm::ReadDeviceLink(folder, *port + 1) == devices[index].target) return;
  const std::string problem = comm::WriteDeviceLink(folder, *port + 1, devices[index].target);
  if (!problem.empty())
    std::fprintf(stderr, "rovantis: the device for COM%d is not kept: %s\n", *port + 1, problem.c_str());
}

}  // namespace

// The list shows what is there now and selects what the chosen port stands
// for; a link whose target is not found (a gpsd on another machine, a device
// unplugged) is shown as it is, first.
void SettingsPart::ShowDevices() {
  Form2& f = form2();
  const std::optional<int> port = ChosenPort(f);
  const std::string current = port ? comm::ReadDeviceLink(comm::ThisUsersDeviceLinkFolder(), *port + 1) : std::string();
  devices_ = comm::ScanSerialDevices("/", comm::AnswersAsSerialPort);
  const auto listed = DeviceListIndex(devices_, current);
  if (!current.empty() && !listed) devices_.insert(devices_.begin(), {current, current});
  f.Combo1.Clear();
  for (const comm::DeviceEntry& d : devices_) {
    f.Combo1.AddItem(d.target == "gpsd:" ? forms::Fill(forms::Tr("Form2", "%1 (この PC の gpsd)"), {d.shown})
                                         : d.shown);
  }
  f.Combo1.SetListIndex(current.empty() ? -1 : static_cast<int>(DeviceListIndex(devices_, current).value_or(0)));
}

void SettingsPart::Option3_Click() { ShowDevices(); }
void SettingsPart::Option4_Click() { ShowDevices(); }
void SettingsPart::Option5_Click() { ShowDevices(); }

// Re-read when opened: devices come and go while the window is open.
void SettingsPart::Combo1_DropDown() {
  Form2& f = form2();
  const int index = f.Combo1.ListIndex();
  const std::string chosen = index >= 0 && index < static_cast<int>(devices_.size()) ? devices_[index].target : "";
  ShowDevices();
  if (const auto again = DeviceListIndex(devices_, chosen)) f.Combo1.SetListIndex(static_cast<int>(*again));
}

void SettingsPart::setope_Click() { form2().Show(); }

// Every value set here raises the control's event, so the enabling rules
// and the scroll bars' labels follow the steps in their order.
void SettingsPart::Form_Load() {
  Form1& main = form1();
  Form2& f = form2();
  main.Rs232c1.Method(REQ_CLOSE);
  ShowCounterColours(CounterMoment::ReceptionStopped);

  const Settings& s = RunSettings();
  const SettingsPanel p = PanelFromSettings(s);
  const int skip = s.SkipInterval;
  const int speed = s.PlaybackSpeed;
  f.Label2.SetCaption(ScrollValueText(skip));
  f.HScroll1.SetValue(skip);
  f.Label4.SetCaption(ScrollValueText(speed));
  f.HScroll2.SetValue(speed);
  f.Label5.SetCaption(SpeedInUseCaption());

  if (p.port) PortOption(f, *p.port).SetValue(true);
  if (p.nmea) (*p.nmea ? f.Option8 : f.Option9).SetValue(true);
  (p.currentPositionMode ? f.Option2 : f.Option1).SetValue(true);
  f.Check1.SetValue(p.sendInitialisation);
  f.Check2.SetValue(p.iconizeOnRun);
  f.Check3.SetValue(p.showErrorData);
  (p.utc ? f.Option10 : f.Option11).SetValue(true);
  f.Check4.SetValue(p.plotTimeLabels);
  f.Check5.SetValue(p.setPcClock);
  ShowDevices();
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
  RunSettings().SkipInterval = f.HScroll1.Value();
  f.Label2.SetCaption(ScrollValueText(RunSettings().SkipInterval));
}

void SettingsPart::HScroll2_Change() {
  Form2& f = form2();
  RunSettings().PlaybackSpeed = f.HScroll2.Value();
  f.Label4.SetCaption(ScrollValueText(RunSettings().PlaybackSpeed));
}

void SettingsPart::Command1_Click() {
  Form2& f = form2();
  Settings& s = RunSettings();
  MonitorState& state = RunState();
  Form1& main = form1();
  s = ConfirmedSettings(ReadPanel(f), s);
  SaveKept(s);
  WriteChosenDevice(f, devices_);
  if (s.IconizeOnRun == 1) main.SetWindowState(forms::WindowState::Minimized);
  if (s.ShowErrorData == 1) {
    for (int i = 0; i <= 5; ++i) main.Label15(i).SetBackColor(shade::kGreen);
  }
  state.LineCounters[kLinesSkipped] = s.SkipInterval;
  main.Timer1.SetInterval(PlaybackIntervalMs(s.PlaybackSpeed));

  if (state.PlaybackActive == 0) {
    ApplyLineSettings(main, s);
    ResumeReception(Leaving::SettingsWindow);
    if (SendsInitialisation(s)) main.Rs232c1.Method(REQ_TX_EVENT);
    if (const auto clock = ClockSettingOnConfirm(s, state.LastJstTime)) forms::GetServices().clockSetter->Set(*clock);
  }
  f.Unload();
}

// Reception resumes unless a file plays.
void SettingsPart::Command2_Click() {
  ResumeReception(Leaving::SettingsWindow);
  form2().Unload();
}

// The close box leaves the window as its cancel button does, so reception
// does not stay stopped; the buttons' own unloading passes here too.
void SettingsPart::Form_QueryUnload(int&, int UnloadMode) {
  if (UnloadMode == forms::kUnloadByUser) ResumeReception(Leaving::SettingsWindow);
}

void SettingsPart::RestoreKept() {
  forms::SettingsStore* store = forms::GetServices().settingsStore;
  if (store == nullptr) return;
  const forms::KeptRead read = store->Read();
  if (read.problem.empty() && read.values.empty()) return;  // a first run: the design stays as it is
  std::string problem = read.problem;
  std::optional<Settings> kept;
  if (problem.empty()) kept = SettingsFromKept(read.values, problem);
  if (!kept) {
    std::fprintf(stderr, "rovantis: starting with the default settings: %s\n", problem.c_str());
    return;
  }
  Settings& s = RunSettings();
  s = *kept;
  Form1& main = form1();
  ApplyLineSettings(main, s);
  main.Timer1.SetInterval(PlaybackIntervalMs(s.PlaybackSpeed));
  RunState().LineCounters[kLinesSkipped] = s.SkipInterval;
  if (s.ShowErrorData == 1) {
    for (int i = 0; i <= 5; ++i) main.Label15(i).SetBackColor(shade::kGreen);
  }
}

}  // namespace monitor

/*
 * Converts between the stored settings and the state of the window's controls, using plain values
 * only. PanelFromSettings prepares what loading shows, and ConfirmedSettings takes the panel back
 * into the settings. SendsInitialisation and ClockSettingOnConfirm then judge those confirmed
 * settings, so they are to be asked afterwards.
 */
#include "monitor/settings/settings_panel.h"

#include <array>

#include "monitor/state/japan_time.h"
#include "monitor/state/number_text.h"
#include "monitor/state/receiver_kind.h"

namespace monitor {
namespace {

// The position is the option button's index in both directions, so the order matters. The same
// texts are accepted when kept settings are read; a port added only here would be refused at the
// next start.
constexpr std::array<std::string_view, 3> kPorts{"COM1:", "COM2:", "COM3:"};
constexpr std::string_view kNmeaSpeed = InfoOf(ReceiverKind::Nmea).speedSetting;
constexpr std::string_view kIpsSpeed = InfoOf(ReceiverKind::Ips3000).speedSetting;

int Flag(int value) { return value != 0 ? 1 : 0; }

}  // namespace

std::optional<int> PortIndex(std::string_view selectedPort) {
  // The match is exact, colon included: "COM2:" gives 1, "COM2" gives none.
  for (std::size_t i = 0; i < kPorts.size(); ++i) {
    if (kPorts[i] == selectedPort) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string_view PortText(int index) {
  return index >= 0 && index < static_cast<int>(kPorts.size()) ? kPorts[static_cast<std::size_t>(index)]
                                                               : std::string_view();
}

std::optional<bool> IsNmeaSpeed(std::string_view selectedSpeed) {
  const std::optional<ReceiverKind> receiver = SelectedReceiver(selectedSpeed);
  if (!receiver) return std::nullopt;
  return *receiver == ReceiverKind::Nmea;
}

std::optional<int> BaudRateFor(std::string_view selectedSpeed) {
  const std::optional<ReceiverKind> receiver = SelectedReceiver(selectedSpeed);
  // None in exactly the cases where IsNmeaSpeed gives none, as both ask SelectedReceiver.
  // ApplyLineSettings relies on this when it dereferences the result after testing only the other.
  if (!receiver) return std::nullopt;
  return InfoOf(*receiver).speed.baudRateCode;
}

SettingsPanel PanelFromSettings(const Settings& s) {
  SettingsPanel p;
  p.port = PortIndex(s.SelectedPort);
  p.nmea = IsNmeaSpeed(s.SelectedSpeed);
  p.currentPositionMode = s.MapClearEachFix != 0;
  p.sendInitialisation = Flag(s.InitPending);
  p.iconizeOnRun = Flag(s.IconizeOnRun);
  p.showErrorData = Flag(s.ShowErrorData);
  p.utc = s.JstDisplay == 0;
  p.plotTimeLabels = Flag(s.PlotTimeLabels);
  p.setPcClock = Flag(s.SetPcClock);
  return p;
}

// Works on a copy of the current settings, so a group with no button selected keeps its earlier
// port or speed. A check value other than 1 counts as off.
Settings ConfirmedSettings(const SettingsPanel& p, Settings s) {
  if (p.port) s.SelectedPort = std::string(PortText(*p.port));
  if (p.nmea) s.SelectedSpeed = std::string(*p.nmea ? kNmeaSpeed : kIpsSpeed);
  s.InitPending = p.sendInitialisation == 1 ? 1 : 0;
  s.IconizeOnRun = p.iconizeOnRun == 1 ? 1 : 0;
  s.ShowErrorData = p.showErrorData == 1 ? 1 : 0;
  s.MapClearEachFix = p.currentPositionMode ? 1 : 0;
  s.JstDisplay = p.utc ? 0 : 1;
  s.PlotTimeLabels = p.plotTimeLabels == 1 ? 1 : 0;
  s.SetPcClock = p.setPcClock == 1 ? 1 : 0;
  return s;
}

std::string ScrollValueText(int value) {
  std::string text;
  AppendSignedNumber(text, value);
  return text;
}

bool SendsInitialisation(const Settings& s) { return s.InitPending == 1 && s.SelectedSpeed == kIpsSpeed; }

std::optional<std::chrono::sys_seconds> ClockSettingOnConfirm(const Settings& s,
                                                              const std::optional<forms::DateTime>& lastJstTime) {
  // No time is known until a line has supplied one. Japan is nine hours ahead of UTC, so 09:30
  // there is the instant 00:30 UTC.
  if (s.SetPcClock != 1 || s.JstDisplay != 1 || !lastJstTime) return std::nullopt;
  return InstantOfJapanTime(*lastJstTime);
}

}  // namespace monitor

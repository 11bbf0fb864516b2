#pragma once
// The settings as the settings window shows them, and what confirming it
// does to the settings, the serial control and the clock, decided without
// the window.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "monitor/state/settings.h"
#include "platform/base/date_time.h"

namespace monitor {

// The option groups and check boxes of Form2.
struct SettingsPanel {
  std::optional<int> port;    // 0, 1, 2: Option3, Option4, Option5; none: no button selected
  std::optional<bool> nmea;   // true: Option8 (4800), false: Option9 (9600); none: neither
  int sendInitialisation = 0;        // Check1: InitPending
  int iconizeOnRun = 0;              // Check2: IconizeOnRun
  int showErrorData = 0;             // Check3: ShowErrorData
  int plotTimeLabels = 0;            // Check4: PlotTimeLabels
  int setPcClock = 0;                // Check5: SetPcClock
  bool currentPositionMode = true;   // Option2, else track mode (Option1)
  bool utc = true;                   // Option10, else JST (Option11)
  friend bool operator==(const SettingsPanel&, const SettingsPanel&) = default;
};

// "COM1:" -> 0 ... "COM3:" -> 2: the port's option button and PortName.
std::optional<int> PortIndex(std::string_view selectedPort);
std::string_view PortText(int index);  // 0..2; empty otherwise

// "4800" -> true (NMEA), "9600" -> false (IPS-3000), else none.
std::optional<bool> IsNmeaSpeed(std::string_view selectedSpeed);
// The serial control's BaudRate code for the speed: 2 for 4800, 3 for 9600.
std::optional<int> BaudRateFor(std::string_view selectedSpeed);

// What loading the window selects and checks (a group whose setting matches
// none of its buttons is left as it is).
SettingsPanel PanelFromSettings(const Settings& settings);

// Confirm steps 1 to 8: the settings that the window's controls give. The
// skip interval and playback speed are not read here: their scroll bars
// change them at once.
Settings ConfirmedSettings(const SettingsPanel& panel, Settings settings);

// Label2 / Label4: the number with a blank for its sign (" 0", " 10").
std::string ScrollValueText(int value);

// The IPS-3000 initialisation is sent only to the 9600 bit/s receiver.
bool SendsInitialisation(const Settings& settings);

// The clock setting of a confirm outside playback: the instant of the latest
// Japan time, when the clock option and JST are both on and a time is known.
std::optional<std::chrono::sys_seconds> ClockSettingOnConfirm(const Settings& settings,
                                                              const std::optional<forms::DateTime>& lastJstTime);

}  // namespace monitor

#pragma once
// Which check boxes of the settings window may be used: the IPS-3000
// initialisation only with the 9600 bit/s receiver, the two time options
// only with JST. Decided from the boxes and option groups alone, so the
// window's handlers only copy the result back.

namespace monitor {

// The controls the rules read and write.
struct SettingsChecks {
  bool nmeaSelected = false;   // Option8 ("4800bps (NMEA FORMAT)")
  bool utcSelected = true;     // Option10 ("UTC")
  int sendInitialisation = 0;  // Check1: the IPS-3000 initialisation
  int plotTimeLabels = 0;      // Check4: time in the plot command
  int setPcClock = 0;          // Check5: set the PC clock
  bool sendInitialisationEnabled = true;
  bool plotTimeLabelsEnabled = false;
  bool setPcClockEnabled = false;
  friend bool operator==(const SettingsChecks&, const SettingsChecks&) = default;
};

// What happened to the window: an option selected or a check box clicked
// (by the user or by a value set from code).
enum class SettingsEvent {
  NmeaSelected,               // Option8
  IpsSelected,                // Option9
  SendInitialisationClicked,  // Check1
  UtcSelected,                // Option10
  JstSelected,                // Option11
  PlotTimeLabelsClicked,      // Check4
  SetPcClockClicked,          // Check5
};

SettingsChecks ApplyEnablingRule(SettingsEvent event, SettingsChecks checks);

}  // namespace monitor

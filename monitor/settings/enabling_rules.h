#pragma once
// Which check boxes of the settings window may be used: the IPS-3000
// initialisation only with the 9600 bit/s receiver, the two time options
// only with JST. Decided from the boxes and option groups alone, so the
// window's handlers only copy the result back.

namespace monitor {

// The controls the rules read and write.
struct SettingsChecks {
  bool nmeaSelected = false;  // Option8 ("4800bps (NMEA FORMAT)")
  bool utcSelected = true;    // Option10 ("UTC")
  int check1 = 0;             // IPS-3000 initialisation
  int check4 = 0;             // time in the plot command
  int check5 = 0;             // set the PC clock
  bool check1Enabled = true;
  bool check4Enabled = false;
  bool check5Enabled = false;
  friend bool operator==(const SettingsChecks&, const SettingsChecks&) = default;
};

// What happened to the window: an option selected or a check box clicked
// (by the user or by a value set from code).
enum class SettingsEvent {
  NmeaSelected,   // Option8
  IpsSelected,    // Option9
  Check1Clicked,
  UtcSelected,    // Option10
  JstSelected,    // Option11
  Check4Clicked,
  Check5Clicked,
};

SettingsChecks ApplyEnablingRule(SettingsEvent event, SettingsChecks checks);

}  // namespace monitor

/*
 * Applies one window event to a copy of the check boxes and returns the result. Selecting an
 * option sets which boxes are allowed, and a click checks its box against that option again.
 */
#include "monitor/settings/enabling_rules.h"

namespace monitor {
namespace {

// A box that its option forbids is cleared as well as disabled.
void Allow(int& value, bool& enabled, bool allowed) {
  // Allowing a box leaves its value alone; only forbidding changes it.
  enabled = allowed;
  if (!allowed) value = 0;
}

}  // namespace

SettingsChecks ApplyEnablingRule(SettingsEvent event, SettingsChecks c) {
  switch (event) {
    case SettingsEvent::NmeaSelected:
      c.nmeaSelected = true;
      Allow(c.sendInitialisation, c.sendInitialisationEnabled, false);
      break;
    case SettingsEvent::IpsSelected:
      c.nmeaSelected = false;
      // Enabled but cleared, so the initialisation has to be ticked anew after each selection.
      c.sendInitialisation = 0;
      c.sendInitialisationEnabled = true;
      break;
    case SettingsEvent::SendInitialisationClicked:
      // With NMEA selected, a 1 set from code goes back to 0 here.
      Allow(c.sendInitialisation, c.sendInitialisationEnabled, !c.nmeaSelected);
      break;
    case SettingsEvent::UtcSelected:
      c.utcSelected = true;
      Allow(c.plotTimeLabels, c.plotTimeLabelsEnabled, false);
      Allow(c.setPcClock, c.setPcClockEnabled, false);
      break;
    case SettingsEvent::JstSelected:
      c.utcSelected = false;
      // The ticks stay as they are; only the boxes open up.
      c.plotTimeLabelsEnabled = true;
      c.setPcClockEnabled = true;
      break;
    case SettingsEvent::PlotTimeLabelsClicked: Allow(c.plotTimeLabels, c.plotTimeLabelsEnabled, !c.utcSelected); break;
    case SettingsEvent::SetPcClockClicked: Allow(c.setPcClock, c.setPcClockEnabled, !c.utcSelected); break;
  }
  return c;
}

}  // namespace monitor

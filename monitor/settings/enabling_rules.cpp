#include "monitor/settings/enabling_rules.h"

namespace monitor {
namespace {

// A box that its option forbids is cleared as well as disabled.
void Allow(int& value, bool& enabled, bool allowed) {
  enabled = allowed;
  if (!allowed) value = 0;
}

}  // namespace

SettingsChecks ApplyEnablingRule(SettingsEvent event, SettingsChecks c) {
  switch (event) {
    case SettingsEvent::NmeaSelected:
      c.nmeaSelected = true;
      Allow(c.check1, c.check1Enabled, false);
      break;
    case SettingsEvent::IpsSelected:
      c.nmeaSelected = false;
      c.check1 = 0;
      c.check1Enabled = true;
      break;
    case SettingsEvent::Check1Clicked:
      Allow(c.check1, c.check1Enabled, !c.nmeaSelected);
      break;
    case SettingsEvent::UtcSelected:
      c.utcSelected = true;
      Allow(c.check4, c.check4Enabled, false);
      Allow(c.check5, c.check5Enabled, false);
      break;
    case SettingsEvent::JstSelected:
      c.utcSelected = false;
      c.check4Enabled = true;
      c.check5Enabled = true;
      break;
    case SettingsEvent::Check4Clicked:
      Allow(c.check4, c.check4Enabled, !c.utcSelected);
      break;
    case SettingsEvent::Check5Clicked:
      Allow(c.check5, c.check5Enabled, !c.utcSelected);
      break;
  }
  return c;
}

}  // namespace monitor

// The settings window's enabling rules.
#include "monitor/settings/enabling_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace monitor {

void PrintTo(const SettingsChecks& c, std::ostream* os) {
  *os << (c.nmeaSelected ? "NMEA" : "IPS") << (c.utcSelected ? " UTC" : " JST") << " check1 " << c.check1
      << (c.check1Enabled ? "" : "(off)") << " check4 " << c.check4 << (c.check4Enabled ? "" : "(off)") << " check5 "
      << c.check5 << (c.check5Enabled ? "" : "(off)");
}

namespace {

using enum SettingsEvent;

// JST, IPS-3000, every box checked and enabled.
constexpr SettingsChecks kAllOn{false, false, 1, 1, 1, true, true, true};

SettingsChecks With(SettingsChecks c, auto change) {
  change(c);
  return c;
}

TEST(EnablingRules, Table) {
  struct Row {
    const char* name;
    SettingsEvent event;
    SettingsChecks before, after;
  };
  const Row rows[] = {
      {"4800 clears and disables Check1", NmeaSelected, kAllOn,
       With(kAllOn, [](auto& c) { c.nmeaSelected = true; c.check1 = 0; c.check1Enabled = false; })},
      {"9600 clears and enables Check1", IpsSelected,
       With(kAllOn, [](auto& c) { c.nmeaSelected = true; c.check1 = 0; c.check1Enabled = false; }),
       With(kAllOn, [](auto& c) { c.check1 = 0; })},
      {"9600 again clears a checked Check1", IpsSelected, kAllOn, With(kAllOn, [](auto& c) { c.check1 = 0; })},
      {"Check1 with 4800 stays clear", Check1Clicked,
       With(kAllOn, [](auto& c) { c.nmeaSelected = true; c.check1Enabled = false; }),
       With(kAllOn, [](auto& c) { c.nmeaSelected = true; c.check1 = 0; c.check1Enabled = false; })},
      {"Check1 with 9600 keeps its mark", Check1Clicked,
       With(kAllOn, [](auto& c) { c.check1Enabled = false; }), kAllOn},
      {"UTC clears and disables both time boxes", UtcSelected, kAllOn,
       With(kAllOn, [](auto& c) { c.utcSelected = true; c.check4 = c.check5 = 0; c.check4Enabled = c.check5Enabled = false; })},
      {"JST enables them, marks kept", JstSelected,
       With(kAllOn, [](auto& c) { c.utcSelected = true; c.check4Enabled = c.check5Enabled = false; }), kAllOn},
      {"Check4 under UTC", Check4Clicked, With(kAllOn, [](auto& c) { c.utcSelected = true; }),
       With(kAllOn, [](auto& c) { c.utcSelected = true; c.check4 = 0; c.check4Enabled = false; })},
      {"Check5 under UTC", Check5Clicked, With(kAllOn, [](auto& c) { c.utcSelected = true; }),
       With(kAllOn, [](auto& c) { c.utcSelected = true; c.check5 = 0; c.check5Enabled = false; })},
      {"Check4 under JST", Check4Clicked, With(kAllOn, [](auto& c) { c.check4Enabled = false; }), kAllOn},
      {"Check5 under JST", Check5Clicked, With(kAllOn, [](auto& c) { c.check5Enabled = false; }), kAllOn},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ApplyEnablingRule(r.event, r.before), r.after);
  }
}

}  // namespace
}  // namespace monitor

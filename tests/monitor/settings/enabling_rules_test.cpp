// The settings window's enabling rules.
#include "monitor/settings/enabling_rules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace monitor {

// GoogleTest finds this by the argument's namespace, so it has to stay in monitor itself; inside
// the unnamed namespace below it would not be found. A failed comparison then prints readable
// marks, with "(off)" after a box that is disabled.
void PrintTo(const SettingsChecks& c, std::ostream* os) {
  *os << (c.nmeaSelected ? "NMEA" : "IPS") << (c.utcSelected ? " UTC" : " JST") << " check1 " << c.sendInitialisation
      << (c.sendInitialisationEnabled ? "" : "(off)") << " check4 " << c.plotTimeLabels
      << (c.plotTimeLabelsEnabled ? "" : "(off)") << " check5 " << c.setPcClock << (c.setPcClockEnabled ? "" : "(off)");
}

namespace {

using enum SettingsEvent;

// JST, IPS-3000, every box checked and enabled.
constexpr SettingsChecks kAllOn{false, false, 1, 1, 1, true, true, true};

// The state comes in by value, so the change falls on a copy and kAllOn can serve as the base of
// every row.
SettingsChecks With(SettingsChecks c, auto change) {
  change(c);
  return c;
}

// Both sides of a row are whole states, so a rule that also touches a field it should leave alone
// fails the comparison.
TEST(EnablingRules, Table) {
  struct Row {
    const char* name;
    SettingsEvent event;
    SettingsChecks before, after;
  };
  const Row rows[] = {
      {"4800 clears and disables Check1", NmeaSelected, kAllOn,
       With(kAllOn,
            [](auto& c) {
              c.nmeaSelected = true;
              c.sendInitialisation = 0;
              c.sendInitialisationEnabled = false;
            })},
      {"9600 clears and enables Check1", IpsSelected,
       With(kAllOn,
            [](auto& c) {
              c.nmeaSelected = true;
              c.sendInitialisation = 0;
              c.sendInitialisationEnabled = false;
            }),
       With(kAllOn, [](auto& c) { c.sendInitialisation = 0; })},
      {"9600 again clears a checked Check1", IpsSelected, kAllOn,
       With(kAllOn, [](auto& c) { c.sendInitialisation = 0; })},
      {"Check1 with 4800 stays clear", SendInitialisationClicked,
       With(kAllOn,
            [](auto& c) {
              // The mark is still 1 here although the box is disabled: this is the state just
              // after a click, and the rule has to take the mark back to 0.
              c.nmeaSelected = true;
              c.sendInitialisationEnabled = false;
            }),
       With(kAllOn,
            [](auto& c) {
              c.nmeaSelected = true;
              c.sendInitialisation = 0;
              c.sendInitialisationEnabled = false;
            })},
      {"Check1 with 9600 keeps its mark", SendInitialisationClicked,
       With(kAllOn, [](auto& c) { c.sendInitialisationEnabled = false; }), kAllOn},
      {"UTC clears and disables both time boxes", UtcSelected, kAllOn,
       With(kAllOn,
            [](auto& c) {
              c.utcSelected = true;
              c.plotTimeLabels = c.setPcClock = 0;
              c.plotTimeLabelsEnabled = c.setPcClockEnabled = false;
            })},
      {"JST enables them, marks kept", JstSelected,
       With(kAllOn,
            [](auto& c) {
              // The marks stay at 1 from kAllOn, a mix that the UTC rule itself would not leave.
              // It shows that the JST rule changes the enabled flags and not the marks.
              c.utcSelected = true;
              c.plotTimeLabelsEnabled = c.setPcClockEnabled = false;
            }),
       kAllOn},
      {"Check4 under UTC", PlotTimeLabelsClicked, With(kAllOn, [](auto& c) { c.utcSelected = true; }),
       With(kAllOn,
            [](auto& c) {
              // A click rule answers for its own box alone: Check4 is cleared and disabled, while
              // Check5 keeps its mark and stays enabled although UTC is selected.
              c.utcSelected = true;
              c.plotTimeLabels = 0;
              c.plotTimeLabelsEnabled = false;
            })},
      {"Check5 under UTC", SetPcClockClicked, With(kAllOn, [](auto& c) { c.utcSelected = true; }),
       With(kAllOn,
            [](auto& c) {
              c.utcSelected = true;
              c.setPcClock = 0;
              c.setPcClockEnabled = false;
            })},
      {"Check4 under JST", PlotTimeLabelsClicked, With(kAllOn, [](auto& c) { c.plotTimeLabelsEnabled = false; }),
       kAllOn},
      {"Check5 under JST", SetPcClockClicked, With(kAllOn, [](auto& c) { c.setPcClockEnabled = false; }), kAllOn},
  };
  for (const Row& r : rows) {
    // The name appears with any failure below, since the printed states do not say which event was
    // applied.
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ApplyEnablingRule(r.event, r.before), r.after);
  }
}

}  // namespace
}  // namespace monitor

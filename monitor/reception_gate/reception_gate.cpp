#include "monitor/reception_gate/reception_gate.h"

#include "monitor/reception_gate/counter_display.h"
#include "monitor/reception_gate/port_opening.h"
#include "monitor/run_state/run_state.h"
#include "monitor/windows/windows.h"

namespace monitor {
namespace {

bool Playing() { return RunState().PlaybackActive == 1 && form1().Timer1.Enabled(); }

}  // namespace

bool ReceptionMayRun() { return !form2().Loaded() && !Playing(); }

bool ResumeReception(Leaving leaving) {
  forms::DoEvents();
  // The messages may have been the user's exit: touching Form1 again would load it anew.
  Form1& main = form1();
  if (!main.Loaded()) return false;
  const bool settingsOpen = leaving != Leaving::SettingsWindow && form2().Loaded();
  const bool playing = leaving != Leaving::Playback && Playing();
  if (settingsOpen || playing) return false;
  OpenPort();
  ShowCounterColours(CounterMoment::Counting);
  return true;
}

}  // namespace monitor

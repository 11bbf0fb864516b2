#include "monitor/reception_gate/reception_gate.h"

#include <utility>

#include "monitor/run_state/serial_requests.h"
#include "monitor/state/receiver_kind.h"
#include "monitor/run_state/run_state.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

unsigned gOpenings = 0;
double gOpenedAt = 0;
int gSpeed = 0;
bool gFound = false;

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

void ShowCounterColours(CounterMoment moment) {
  Form1& main = form1();
  const MonitorState& state = RunState();
  for (auto [counter, label] : {std::pair{LineCounter::Received, &main.Label3}, {LineCounter::Stored, &main.Label6}}) {
    const std::optional<forms::Color> colour = CounterColour(counter, moment, state);
    if (colour) label->SetBackColor(*colour);  // unchanged: not repainted
  }
}

void OpenPort() {
  Form1& main = form1();
  forms::CustomControl& port = main.Rs232c1;
  port.Method(REQ_OPEN);
  ++gOpenings;
  gOpenedAt = forms::GetServices().clock->SecondsSinceMidnight();
  port.Method(REQ_RX_QUIET);  // a refused opening leaves no port: the control then does nothing
  // The speed is hunted from the opening on, also while the line is silent.
  main.tmrSpeedHunt.SetEnabled(NmeaReceiverSelected(RunSettings().SelectedSpeed));
}

unsigned PortOpenings() { return gOpenings; }

double PortOpenedAt() { return gOpenedAt; }

void NoteSpeedInUse(int bitsPerSecond, bool found) {
  gSpeed = bitsPerSecond;
  gFound = found;
}

std::string SpeedInUseCaption() {
  const bool nmea = NmeaReceiverSelected(RunSettings().SelectedSpeed);
  if (!nmea || gSpeed == 0) return {};
  return forms::Fill(gFound ? forms::Tr("Form2", "受信中 %1bps") : forms::Tr("Form2", "速度探索中 %1bps"),
                     {std::to_string(gSpeed)});
}

}  // namespace monitor

/*
 * Decides whether the serial port may open, opens it, and keeps the counter labels and speed
 * caption in step with reception. ResumeReception handles pending messages first, so its checks
 * see the state those messages leave behind.
 */
#include "monitor/shared/reception_gate.h"

#include <utility>

#include "monitor/shared/serial_requests.h"
#include "monitor/state/receiver_kind.h"
#include "monitor/shared/run_state.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {
namespace {

unsigned g_openings = 0;
int g_speed = 0;
bool g_found = false;

bool Playing() { return runState().PlaybackActive == 1 && form1().Timer1.enabled(); }

}  // namespace

bool ReceptionMayRun() { return !form2().loaded() && !Playing(); }

bool ResumeReception(Leaving leaving) {
  forms::doEvents();
  // The messages may have been the user's exit: touching Form1 again would load it anew.
  Form1& main = form1();
  if (!main.loaded()) return false;
  // The settings window calls this before it unloads and is still loaded here, so counting it as
  // an obstacle would keep the port closed after every confirm or cancel.
  const bool settingsOpen = leaving != Leaving::SettingsWindow && form2().loaded();
  const bool playing = leaving != Leaving::Playback && Playing();
  if (settingsOpen || playing) return false;
  OpenPort();
  ShowCounterColours(CounterMoment::Counting);
  return true;
}

void ShowCounterColours(CounterMoment moment) {
  Form1& main = form1();
  const MonitorState& state = runState();
  for (auto [counter, label] : {std::pair{LineCounter::Received, &main.Label3}, {LineCounter::Stored, &main.Label6}}) {
    // No colour for this moment means the label keeps the one it has.
    const std::optional<forms::Color> colour = CounterColour(counter, moment, state);
    if (colour && label->backColor() != *colour) label->setBackColor(*colour);
  }
}

void OpenPort() {
  forms::CustomControl& port = form1().Rs232c1;
  port.method(REQ_OPEN);
  // Counts requests to open, including refused ones.
  ++g_openings;
  port.method(REQ_RX_QUIET);  // a refused opening leaves no port: the control then does nothing
}

unsigned PortOpenings() { return g_openings; }

void NoteSpeedInUse(int bitsPerSecond, bool found) {
  g_speed = bitsPerSecond;
  g_found = found;
}

std::string SpeedInUseCaption() {
  const bool nmea = settings().SelectedSpeed == std::to_string(InfoOf(ReceiverKind::Nmea).bitsPerSecond);
  // A speed of 0 means none has been noted yet. After NoteSpeedInUse(4800, true) the caption is
  // "受信中 4800bps".
  if (!nmea || g_speed == 0) return {};
  return (g_found ? "受信中 " : "速度探索中 ") + std::to_string(g_speed) + "bps";
}

}  // namespace monitor

// Form1's serial events: every whole line of the receiver's output handled
// in turn, the NMEA speed hunt, the port's errors, and the receiver command.
#include <string>

#include "monitor/receiver/line_store.h"
#include "monitor/receiver/port_errors.h"
#include "monitor/receiver/port_link.h"
#include "monitor/reception_gate/counter_display.h"
#include "monitor/reception_gate/port_opening.h"
#include "monitor/reception_gate/reception_gate.h"
#include "monitor/reception_gate/speed_caption.h"
#include "monitor/receiver/receiver_command.h"
#include "monitor/receiver/reception_part.h"
#include "monitor/line_handlers/line_handlers.h"
#include "monitor/run_state/serial_requests.h"
#include "monitor/run_state/run_state.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {
namespace {

bool NmeaSelected() { return NmeaReceiverSelected(RunSettings().SelectedSpeed); }

constexpr int kPortClosed = 1;  // the control's Status

double Now() { return forms::GetServices().clock->SecondsSinceMidnight(); }

}  // namespace

// The port stays open: lines that arrive while one is handled (the window
// messages of step 7 run the event loop) wait in the assembler and are
// handled after it, in order, by the outermost call.
void ReceptionPart::Rs232c1_Receive(std::string& RxString) {
  FollowPortOpenings();
  Arrive(RxString);
  HandleWaitingLines();
  if (!handling_ && !showingError_ && form1().Loaded()) HuntSpeed();
}

// Bytes after an opening begin a new stream, and the hunt starts again from
// the speed the port was opened with: a right one is kept at its first good
// sentence.
void ReceptionPart::FollowPortOpenings() {
  if (openingsSeen_ == PortOpenings()) return;
  openingsSeen_ = PortOpenings();
  lines_.Clear();
  arrivals_.clear();
  arrivalBytes_ = 0;
  gapPending_ = false;
  forms::CustomControl& port = form1().Rs232c1;
  hunt_.Restart(PortOpenedAt(), port.Property("BaudRate"));
  // gpsd has the line: its speed is not ours to find.
  huntable_ = !PortLinkTarget(port.Property("PortName")).starts_with("gpsd:");
  NoteSpeedInUse(hunt_.Current().bitsPerSecond, false);
}

void ReceptionPart::Arrive(std::string bytes) {
  if (!handling_ && !showingError_) {
    TakeArrivals();
    lines_.Feed(bytes);
    return;
  }
  // Nothing handles them now: the port holds what comes next, so the
  // driver's queue fills and the line holds the sender back. The blocks
  // already on their way still come; a flood beyond that bound is dropped
  // as a full receive queue drops it.
  if (arrivalBytes_ + bytes.size() > LineAssembler::kMostWaiting) {
    gapPending_ = true;
  } else {
    arrivalBytes_ += bytes.size();
    arrivals_.push_back({std::move(bytes), gapPending_});
    gapPending_ = false;
  }
  // After the block is in place: the hold's refresh may report a loss that
  // lies just after it.
  HoldPort();
}

void ReceptionPart::HoldPort() {
  if (held_) return;
  held_ = true;
  form1().Rs232c1.Method(REQ_RX_HOLD);
}

// Once every line waiting is handled: what the driver kept meanwhile is
// announced at once.
void ReceptionPart::ResumePort() {
  if (!held_ || handling_ || showingError_ || !form1().Loaded()) return;
  held_ = false;
  form1().Rs232c1.Method(REQ_RX_RESUME);
}

// The error word tells of bytes lost since the previous read: just before
// the last block delivered (the control raised Receive with it first), or
// after it.
void ReceptionPart::NoteLostBytes() {
  if (!arrivals_.empty()) arrivals_.back().gapBefore = true;
  gapPending_ = true;
}

void ReceptionPart::TakeArrivals() {
  for (Arrival& a : arrivals_) {
    if (a.gapBefore) lines_.Rejoin();
    lines_.Feed(a.bytes);
  }
  arrivals_.clear();
  arrivalBytes_ = 0;
  if (gapPending_) lines_.Rejoin();
  gapPending_ = false;
}

void ReceptionPart::HandleWaitingLines() {
  if (handling_ || showingError_) return;
  handling_ = true;
  for (;;) {
    TakeArrivals();
    std::optional<std::string> line = lines_.Take();
    if (!line) break;
    // The messages of the last line may have opened the settings window or
    // started a playback (the port is closed then), or ended the program.
    if (!form1().Loaded() || !ReceptionMayRun()) {
      lines_.Clear();
      arrivals_.clear();
      arrivalBytes_ = 0;
      break;
    }
    HandleLine(*line);
  }
  handling_ = false;
  ResumePort();
}

void ReceptionPart::HandleLine(const std::string& line) {
  Form1& main = form1();
  DispatchLine(ParseReceivedLine(line), LineSource::Received);
  if (NmeaSelected() && HasGoodChecksum(line)) {
    const bool wasHunting = hunt_.Hunting();
    hunt_.GoodSentence(Now());
    if (wasHunting) NoteSpeedInUse(hunt_.Current().bitsPerSecond, true);
  }
  StoreReceivedLine(line);
  MonitorState& state = RunState();
  ++state.LineCounters[kLinesReceived];
  ShowCounter(main.Label3, state.LineCounters[kLinesReceived]);
  ShowCounterColours(CounterMoment::Counting);
  forms::DoEvents();
}

// The hunt's clock: it steps while nothing arrives at the wrong speed.
void ReceptionPart::tmrSpeedHunt_Timer() {
  if (!form1().Loaded()) return;
  if (!NmeaSelected()) {
    form1().tmrSpeedHunt.SetEnabled(false);
    return;
  }
  // A refused opening leaves the port closed: it is told, not hunted.
  if (handling_ || showingError_ || form1().Rs232c1.Property("Status") == kPortClosed) return;
  FollowPortOpenings();
  HuntSpeed();
}

// While no good sentence comes the port is reopened at the next speed; the
// line under way is then not whole. A kept speed that lost its sentences
// is hunted anew, and the settings window says so.
void ReceptionPart::HuntSpeed() {
  if (!NmeaSelected() || !huntable_ || !ReceptionMayRun() || DeviceGone()) return;
  const std::optional<LineSpeed> next = hunt_.Next(Now());
  if (!next) return;
  forms::CustomControl& port = form1().Rs232c1;
  port.Method(REQ_CLOSE);
  port.SetProperty("BaudRate", next->baudRateCode);
  OpenPort();
  FollowPortOpenings();  // the hunt goes on from the new speed
}

// The control's own ErrorCode is read, not the argument. One box at a time:
// errors raised while it is shown (its modal loop delivers the control's
// events) are taken into it, and the requests that follow it clear them.
// While the speed is hunted, line errors are expected and shown in no box;
// a vanished device is always told, and ends the hunt until the port is
// opened anew.
void ReceptionPart::Rs232c1_Error(std::int16_t&) {
  // An error of the port's first reads belongs to the hunt that its opening
  // (a confirm or cancel of the settings) started, not to the speed kept.
  FollowPortOpenings();
  forms::CustomControl& port = form1().Rs232c1;
  const int code = port.Property("ErrorCode");
  if (code > 0) NoteLostBytes();
  const bool gone = code > 0 && (code & kDeviceGoneBit) != 0;
  const bool back = code == kLinkBackBit;
  if (gone) goneAtOpening_ = PortOpenings();
  if (back) goneAtOpening_.reset();
  if (showingError_) return;
  const PortErrorResponse response = RespondToPortError(code, PortLinkTarget(port.Property("PortName")));
  const bool hunting = code > 0 && !gone && !back && NmeaSelected() && hunt_.Hunting();
  if (!hunting) {
    showingError_ = true;
    forms::GetServices().messageBox->Show(response.message, kPortErrorFlags);
    showingError_ = false;
  }
  if (!form1().Loaded()) return;
  for (std::string_view request : response.requests) port.Method(request);
  if (code > 0) gapPending_ = true;  // the receive queue was cleared
  HandleWaitingLines();
  if (!handling_ && hunting) HuntSpeed();
}

bool ReceptionPart::DeviceGone() const { return goneAtOpening_ && *goneAtOpening_ == PortOpenings(); }

// Without a command pending nothing is sent: the control would otherwise
// write its whole work area, 1024 NUL bytes, to the receiver.
void ReceptionPart::Rs232c1_Transmit(std::string& TxString) {
  TxString = RunSettings().InitPending == 1 ? InitialisationCommand() : std::string();
  RunSettings().InitPending = 0;
}

}  // namespace monitor

#include "monitor/line_handlers/line_handlers.h"

#include <array>

#include "monitor/display/line_decisions.h"
#include "monitor/display/receiver_sentences.h"
#include "monitor/maplink/fix_position.h"
#include "monitor/run_state/receiver_cycle.h"
#include "monitor/run_state/run_state.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {
namespace {

// The labels a line recolours, as they are now: the settings window and
// the unloading of Form3 change them behind the handlers' backs.
LabelColours CurrentColours() {
  LabelColours colours;
  for (int i = 0; i < kFixLabelCount; ++i) colours.fix[i] = form1().Label15(i).BackColor();
  for (int k = 0; k < kChannelCount; ++k) colours.channels[k] = form3().Label6(k).BackColor();
  return colours;
}

DecodeContext CurrentContext() {
  DecodeContext context(forms::GetServices().clock->Now().year);
  context.LastJstTime = RunState().LastJstTime;
  context.colours = CurrentColours();
  context.PlaybackActive = RunState().PlaybackActive;
  context.lastClockSetting = RunState().lastClockSetting;
  return context;
}

// In the order of the handlers' steps: the line, the locator, the fix
// colours, the clipboard, the items, the satellite table.
void Apply(const LineResult& result, const std::optional<GeoPosition>& fix) {
  Form1& main = form1();
  main.Text1.SetText(result.lineText);
  if (result.locator) form6().Label8.SetCaption(*result.locator);
  // A colour that is unchanged is not repainted.
  for (int i = 0; i < kFixLabelCount; ++i) main.Label15(i).SetBackColor(result.colours.fix[i]);
  if (result.clipboard) forms::GetServices().clipboard->SetText(*result.clipboard);

  for (int i = 0; i < kFixLabelCount; ++i) main.Label15(i).SetCaption(result.items[i]);
  Form5& status = form5();
  for (int i = kFixLabelCount; i < kDisplayItemCount; ++i) status.Label15(i).SetCaption(result.items[i]);

  Form3& satellites = form3();
  forms::ControlArray<forms::Label>* rows[kSatelliteRowCount] = {
      &satellites.Label6, &satellites.Label7, &satellites.Label8, &satellites.Label9, &satellites.Label10};
  for (int k = 0; k < kChannelCount; ++k) {
    for (auto* row : rows) (*row)(k).SetBackColor(result.colours.channels[k]);
  }
  for (int k = 0; k < kChannelCount; ++k) {
    for (int row = 0; row < kSatelliteRowCount; ++row) (*rows[row])(k).SetCaption(result.satellites[k][row]);
  }

  RunState().LastJstTime = result.LastJstTime;
  if (fix) {
    RunState().lastValidFix = fix;
    ++RunState().validFixes;
    if (!main.geodisp.Enabled()) main.geodisp.SetEnabled(true);
  }
  if (result.clockSetting) {
    RunState().lastClockSetting = result.clockSetting;  // also when refused: the refusal is told once
    forms::GetServices().clockSetter->Set(*result.clockSetting);
  }
}

// A GGA, GSA or GSV changes only what the receiver's view shows.
void ApplyReceiverTexts(const ReceiverTexts& texts) {
  constexpr int kAltitudeLabel = 3;
  Form1& main = form1();
  main.Label15(kAltitudeLabel).SetBackColor(texts.altitudeColour);
  main.Label15(kAltitudeLabel).SetCaption(texts.altitude);
  Form5& status = form5();
  for (std::size_t i = 0; i < texts.status.size(); ++i) {
    status.Label15(kFixLabelCount + static_cast<int>(i)).SetCaption(texts.status[i]);
  }
  Form3& satellites = form3();
  forms::ControlArray<forms::Label>* rows[kSatelliteRowCount] = {
      &satellites.Label6, &satellites.Label7, &satellites.Label8, &satellites.Label9, &satellites.Label10};
  for (int k = 0; k < kChannelCount; ++k) {
    for (auto* row : rows) (*row)(k).SetBackColor(texts.channels[k]);
    for (int row = 0; row < kSatelliteRowCount; ++row) (*rows[row])(k).SetCaption(texts.satellites[k][row]);
  }
}

double Now() { return forms::GetServices().clock->SecondsSinceMidnight(); }

SentenceEffect ApplyToView(const ParsedLine& line) {
  MonitorState& state = RunState();
  return ApplySentence(line, Now(), state.sentences, state.receiver);
}

// The texts need the date and the Japan time only, not the labels' colours.
ReceiverTexts CurrentReceiverTexts() {
  const MonitorState& state = RunState();
  DecodeContext context(forms::GetServices().clock->Now().year);
  context.LastJstTime = state.LastJstTime;
  return NmeaReceiverTexts(state.receiver, state.sentences, RunSettings(), context);
}

// GGA, GSA and GSV: the receiver's view, and its texts in the windows.
int ReceiverStatusLineHandler(const ParsedLine& line) {
  const SentenceEffect effect = ApplyToView(line);
  if (!effect.used) return 0;
  // A GSV mid-cycle changes nothing shown: the windows are not touched.
  if (effect.viewChanged) ApplyReceiverTexts(CurrentReceiverTexts());
  if (effect.cycleEnd) NotifyReceiverCycle();
  return 1;
}

using Handler = int (*)(const ParsedLine&);
struct HandlerRow {
  LineKind kind;
  Handler handler;
};

// One handler for each row of kLineKinds, in its order.
constexpr std::array<HandlerRow, kLineKinds.size()> kHandlers{{
    {LineKind::Ips, [](const ParsedLine& line) { return IpsLineHandler(line.text); }},
    {LineKind::Rmc, RmcLineHandler},
    {LineKind::Gga, ReceiverStatusLineHandler},
    {LineKind::Gsa, ReceiverStatusLineHandler},
    {LineKind::Gsv, ReceiverStatusLineHandler},
}};
constexpr bool HandlersFollowTheTable() {
  for (std::size_t i = 0; i < kHandlers.size(); ++i) {
    if (kHandlers[i].kind != kLineKinds[i].kind) return false;
  }
  return true;
}
static_assert(HandlersFollowTheTable());

}  // namespace

int IpsLineHandler(std::string_view line) {
  const LineResult result = DecodeIpsLine(line, RunSettings(), CurrentContext());
  Apply(result, result.valid == 1 ? IpsFixPosition(line) : std::nullopt);
  MonitorState& state = RunState();
  state.receiver = IpsReceiverView(line);
  state.sentences = SentenceMemory{};  // an NMEA receiver's sentences before it are another receiver's
  NotifyReceiverCycle();
  return result.valid;
}

int RmcLineHandler(const ParsedLine& line) {
  const SentenceEffect effect = ApplyToView(line);
  LineResult result = DecodeRmcLine(line, RunSettings(), CurrentContext());
  // Once the receiver has sent GGA, GSA or GSV its RMC keeps what they show.
  if (RunState().sentences.fillsWindows) ShowReceiverTexts(CurrentReceiverTexts(), result);
  // The map item's place comes only from a sentence whose checksum is right.
  const bool placed = result.valid == 1 && line.sentence.checksum == nmea::Checksum::Good;
  Apply(result, placed ? RmcFixPosition(line.sentence) : std::nullopt);
  if (effect.cycleEnd) NotifyReceiverCycle();
  return result.valid;
}

int DispatchLine(const ParsedLine& line, LineSource source) {
  if (line.kind == LineKind::Other || !line.ChecksumAccepted()) {
    ApplyToView(line);  // it ends a run of GSAs
    return 0;
  }
  const LineKindInfo& row = InfoOf(line.kind);
  Form1& main = form1();
  if (row.receiver == ReceiverKind::Ips3000) {
    if (source == LineSource::Played) main.FollowReceiverKind(false);
    const int result = kHandlers[RowOf(line.kind)].handler(line);
    if (source == LineSource::Received && result != 0) main.FollowReceiverKind(false);
    return result;
  }
  // Windows that do not apply go before the handler writes them again, so
  // they come back from their design, hidden.
  const bool fills = row.windows == WindowRule::Fills || RunState().sentences.fillsWindows;
  main.FollowReceiverKind(!fills);
  return kHandlers[RowOf(line.kind)].handler(line);
}

}  // namespace monitor

#include "monitor/shared/line_handlers.h"

#include <array>

#include "monitor/display/line_decisions.h"
#include "monitor/maplink/fix_position.h"
#include "monitor/shared/run_state.h"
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
    if (!main.geodisp.Enabled()) main.geodisp.SetEnabled(true);
  }
  if (result.clockSetting) forms::GetServices().clockSetter->Set(*result.clockSetting);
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
  return result.valid;
}

int RmcLineHandler(const ParsedLine& line) {
  const LineResult result = DecodeRmcLine(line, RunSettings(), CurrentContext());
  Apply(result, result.valid == 1 ? RmcFixPosition(line.sentence) : std::nullopt);
  return result.valid;
}

int DispatchLine(const ParsedLine& line, LineSource source) {
  if (line.kind == LineKind::Other) return 0;
  const LineKindInfo& row = InfoOf(line.kind);
  const bool designWindows = InfoOf(row.receiver).designWindows;
  Form1& main = form1();
  // Windows that do not apply go before the handler writes them again, so
  // they come back from their design, hidden.
  if (!designWindows || source == LineSource::Played) main.FollowReceiverKind(!designWindows);
  const int result = kHandlers[RowOf(line.kind)].handler(line);
  if (designWindows && source == LineSource::Received && result != 0) main.FollowReceiverKind(false);
  return result;
}

}  // namespace monitor

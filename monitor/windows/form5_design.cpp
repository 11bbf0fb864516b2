// Form5, the receiver status window. Twips; everything lies in Frame2 and is
// placed relative to it. Controls that name no font use the Gothic 13.5 pt.
#include "monitor/state/shades.h"
#include "monitor/windows/design_style.h"
#include "monitor/windows/embedded_pictures.h"
#include "monitor/windows/form5.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

using design::Gothic;
using forms::Alignment;
using forms::ControlKind;

// Caption label Label4(i) and value label Label15(i), in the order listed.
struct StatusItem {
  // The index of both labels in their control arrays, not the position in kItems.
  int index;
  forms::TwipsRect caption;
  forms::TwipsRect value;
  std::string_view text;
  // Applies to the value label only, as does align.
  bool border = false;
  Alignment align = Alignment::Left;
};
// The order matters beyond the layout: Controls() numbers the bevel lines by it. Item 6 has lines
// of its own, and 7, 11, 12, 9, 8, 10 take k = 0 to 5.
const StatusItem kItems[] = {
    {6, {120, 360, 1215, 375}, {1320, 360, 6855, 375}, forms::TrNoop("Form5", "計算時間"), true},
    {7, {120, 840, 1215, 375}, {1320, 840, 1575, 375}, forms::TrNoop("Form5", "ＤＯＰ"), false, Alignment::Right},
    {11, {3120, 840, 1815, 375}, {4920, 840, 975, 375}, forms::TrNoop("Form5", "緯度経度表示")},
    {12, {6120, 840, 1215, 375}, {7320, 840, 855, 375}, "ROM Ver."},
    {9, {120, 1320, 1215, 375}, {1320, 1320, 6855, 375}, forms::TrNoop("Form5", "測地系")},
    {8, {120, 1800, 1215, 375}, {1320, 1800, 2535, 375}, forms::TrNoop("Form5", "測位計算")},
    {10, {4080, 1800, 735, 375}, {4800, 1800, 1935, 375}, "TCXO"},
};

std::vector<forms::ControlDesign> Controls() {
  std::vector<forms::ControlDesign> rows = {
      {.kind = ControlKind::Frame,
       .name = "Frame2",
       .at = {120, 0, 8295, 2415},
       .caption = "IPS-3000",
       .font = Gothic(13.5, true)},
  };
  for (const StatusItem& item : kItems) {
    rows.push_back({.kind = ControlKind::Label,
                    .name = "Label4",
                    .index = item.index,
                    .in = {"Frame2"},
                    .at = item.caption,
                    .caption = item.text,
                    .font = Gothic(13.5),
                    .back = shade::kLightGrey});
    rows.push_back({.kind = ControlKind::Label,
                    .name = "Label15",
                    .index = item.index,
                    .in = {"Frame2"},
                    .at = item.value,
                    .font = Gothic(18),
                    .back = shade::kGreen,
                    .align = item.align,
                    .border = item.border,
                    .labelledBy = {"Label4", item.index}});
  }
  // Sits two rows under item 12's value: both start at 7320 and are 855 wide.
  rows.push_back({.kind = ControlKind::CommandButton,
                  .name = "Command1",
                  .in = {"Frame2"},
                  .at = {7320, 1800, 855, 390},
                  .caption = "OFF",
                  .font = Gothic(12),
                  .isCancel = true});

  // Bevels: Line17(6)/(13) and Line18(6)/(13) around the first value; the
  // others take Line19 (top k, bottom k + 6) and Line20 (left k, right k + 6)
  // in the order listed.
  int k = 0;
  for (const StatusItem& item : kItems) {
    // k + 6 keeps the bottom and right lines clear of the top and left ones: six items use 0 to 5
    // and 6 to 11. Item 11 has k = 1 and so takes Line19(1), Line19(7), Line20(1) and Line20(7).
    // One more item would get k = 6 and clash with item 7's Line19(6), so the offset has to grow
    // with the list.
    design::BevelLines lines =
        item.index == 6 ? design::BevelLines{{"Line17", 6}, {"Line17", 13}, {"Line18", 6}, {"Line18", 13}}
                        : design::BevelLines{{"Line19", k}, {"Line19", k + 6}, {"Line20", k}, {"Line20", k + 6}};
    // Item 6 uses no number from this count.
    if (item.index != 6) ++k;
    // item.value holds a position and a size while Bevel takes corners, hence CornersOf; the lines
    // are relative to Frame2 like the labels.
    design::Append(rows, design::Bevel(lines, design::CornersOf(item.value), {"Frame2"}));
  }
  return rows;
}

}  // namespace

const forms::FormDesign& Form5Design() {
  // Frame2 ends at 120 + 8295 = 8415 across and at 2415 down, which leaves 120 twips of the client
  // area at the right and at the bottom.
  static const forms::FormDesign kDesign{
      .name = "Form5",
      .caption = forms::TrNoop("Form5", "ROVANTIS [IPS-3000状態]"),
      .client = {45, 4905, 8535, 2535},
      .border = forms::Border::Sizable,
      .minButton = true,
      .maxButton = false,
      .icon = ProgramIcon(),
      .back = shade::kLightGrey,
      .controlFont = Gothic(13.5),
      .controls = Controls(),
  };
  return kDesign;
}

}  // namespace monitor

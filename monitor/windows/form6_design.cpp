// Form6, the grid locator window: one line high. Twips.
#include "monitor/state/shades.h"
#include "monitor/windows/design_style.h"
#include "monitor/windows/form6.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

using design::Gothic;
using forms::ControlKind;

// Label7 is transparent with white text, so it shows on the window's dark grey. It is 735 wide and
// Label8 starts at 720, an overlap of 15 twips.
std::vector<forms::ControlDesign> Controls() {
  std::vector<forms::ControlDesign> rows = {
      {.kind = ControlKind::Label,
       .name = "Label7",
       .at = {0, 0, 735, 375},
       .caption = forms::TrNoop("Form6", "ＧＬ"),
       .font = Gothic(18),
       .fore = shade::kWhite,
       .transparent = true},
      {.kind = ControlKind::Label,
       .name = "Label8",
       .at = {720, 0, 1455, 375},
       .font = Gothic(18),
       .back = shade::kYellow,
       .labelledBy = {"Label7"}},
      {.kind = ControlKind::CommandButton,
       .name = "Command1",
       .at = {2280, 0, 615, 375},
       .caption = "OFF",
       .font = Gothic(12),
       .isCancel = true},
  };
  // Corners around Label8, which ends at 720 + 1455 = 2175 across and 375 down; the lines are 15
  // twips inside that.
  design::Append(rows, design::Bevel({{"Line13"}, {"Line14"}, {"Line15"}, {"Line16"}}, {720, 0, 2160, 360}));
  return rows;
}

}  // namespace

const forms::FormDesign& Form6Design() {
  // The controls are 375 high and start at 0, so a client height of 390 leaves 15 twips below
  // them; the button ends at 2895 of 2940.
  static const forms::FormDesign kDesign{
      .name = "Form6",
      .caption = forms::TrNoop("Form6", "ROVANTIS [ｸﾞﾘｯﾄﾞﾛｹｰﾀ]"),
      .client = {5655, 390, 2940, 390},
      .border = forms::Border::Sizable,
      .minButton = false,
      .maxButton = false,
      .back = shade::kDarkGrey,
      .font = Gothic(13.5),
      .controls = Controls(),
  };
  return kDesign;
}

}  // namespace monitor

// Form9, the scatter window: the picture, and under it how many fixes it
// shows, the scale reset and OFF. Twips; the picture is 360 x 384 pixels
// at 96 dpi.
#include "monitor/state/shades.h"
#include "monitor/windows/design_style.h"
#include "monitor/windows/form9.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

using design::Gothic;
using forms::ControlKind;

}  // namespace

// The client area is 5400 x 6300 twips. At 15 twips to the pixel (96 dpi) the picture's 5400 x
// 5760 become 360 x 384, and the 540 left below it are a strip of 36 pixels for the other four
// controls. The list and both buttons begin at 5820 and end at 6210, inside that strip, so a
// change of the picture's height has to move them and the client height along. OFF is the one
// caption given without TrNoop.
const forms::FormDesign& Form9Design() {
  // Built on the first call and kept until the program ends, so the returned reference stays good
  // for callers that hold on to it.
  static const forms::FormDesign kDesign{
      .name = "Form9",
      .caption = forms::TrNoop("Form9", "ROVANTIS [測位分布]"),
      .client = {9450, 1800, 5400, 6300},
      .border = forms::Border::FixedDialog,
      .minButton = false,
      .maxButton = false,
      .back = shade::kDarkGrey,
      .font = Gothic(13.5),
      .controls =
          {
              {.kind = ControlKind::Drawing,
               .name = "Picture1",
               .at = {0, 0, 5400, 5760},
               .accessibleName = forms::TrNoop("Form9", "測位分布")},
              {.kind = ControlKind::Label,
               .name = "Label1",
               .at = {120, 5880, 900, 300},
               .caption = forms::TrNoop("Form9", "点数"),
               .font = Gothic(12),
               .fore = shade::kWhite,
               .transparent = true},
              {.kind = ControlKind::ComboList,
               .name = "Combo1",
               .at = {960, 5820, 1200, 390},
               .font = Gothic(12),
               .accessibleName = forms::TrNoop("Form9", "表示する測位の数")},
              {.kind = ControlKind::CommandButton,
               .name = "Command2",
               .at = {2400, 5820, 1320, 390},
               .caption = forms::TrNoop("Form9", "縮尺ﾘｾｯﾄ"),
               .font = Gothic(12)},
              {.kind = ControlKind::CommandButton,
               .name = "Command1",
               .at = {4500, 5820, 780, 390},
               .caption = "OFF",
               .font = Gothic(12),
               .isCancel = true},
          },
  };
  return kDesign;
}

}  // namespace monitor

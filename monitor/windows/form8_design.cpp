// Form8, the sky window: the picture fills it, OFF in its upper right
// corner. Twips; the picture is 360 x 420 pixels at 96 dpi.
#include "monitor/state/shades.h"
#include "monitor/windows/design_style.h"
#include "monitor/windows/form8.h"
#include "platform/forms/services/translation.h"

namespace monitor {

const forms::FormDesign& Form8Design() {
  static const forms::FormDesign kDesign{
      .name = "Form8",
      .caption = forms::TrNoop("Form8", "ROVANTIS [衛星配置]"),
      .client = {9150, 1500, 5400, 6300},
      .border = forms::Border::FixedDialog,
      .minButton = false,
      .maxButton = false,
      .back = shade::kDarkGrey,
      .font = design::Gothic(13.5),
      .controls = {{.kind = forms::ControlKind::Drawing,
                    .name = "Picture1",
                    .at = {0, 0, 5400, 6300},
                    .accessibleName = forms::TrNoop("Form8", "衛星配置と信号")},
                   {.kind = forms::ControlKind::CommandButton,
                    .name = "Command1",
                    .at = {4560, 60, 780, 345},
                    .caption = "OFF",
                    .font = design::Gothic(12),
                    .isCancel = true}},
  };
  return kDesign;
}

}  // namespace monitor

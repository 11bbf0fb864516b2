// Form4, the picture window: no border, the title picture. Twips.
#include "monitor/state/shades.h"
#include "monitor/windows/embedded_pictures.h"
#include "monitor/windows/form4.h"

namespace monitor {

const forms::FormDesign& Form4Design() {
  // The picture box is 4815 by 3615 and the client area 4800 by 3585, so the picture box covers
  // the window to its edges. TitlePicture() is called once, when the design is first asked for.
  static const forms::FormDesign kDesign{
      .name = "Form4",
      .client = {7470, 4140, 4800, 3585},
      .border = forms::Border::None,
      .minButton = false,
      .maxButton = false,
      .back = shade::kLightGrey,
      .font = forms::FontSpec{"System", 13.5},
      .controls = {{.kind = forms::ControlKind::PictureBox,
                    .name = "Picture1",
                    .at = {0, 0, 4815, 3615},
                    .picture = TitlePicture()}},
  };
  return kDesign;
}

}  // namespace monitor

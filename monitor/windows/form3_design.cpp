// Form3, the satellite status window. Twips; positions in a frame are
// relative to it. Controls that name no font use the Gothic 13.5 pt.
#include "monitor/state/shades.h"
#include "monitor/windows/design_style.h"
#include "monitor/windows/embedded_pictures.h"
#include "monitor/windows/form3.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

using design::Gothic;
using forms::Alignment;
using forms::ControlKind;

const std::string_view kFrameCaptions[8] = {forms::TrNoop("Form3", "衛星１"), forms::TrNoop("Form3", "衛星２"),
                                            forms::TrNoop("Form3", "衛星３"), forms::TrNoop("Form3", "衛星４"),
                                            forms::TrNoop("Form3", "衛星５"), forms::TrNoop("Form3", "衛星６"),
                                            forms::TrNoop("Form3", "衛星７"), forms::TrNoop("Form3", "衛星８")};
// The five rows of a channel: number, elevation, azimuth, state, signal.
const std::string_view kRowLabels[5] = {"Label6", "Label7", "Label8", "Label9", "Label10"};
// Used for both caption columns, so its order has to match kRowLabels: entry 2 names the row that
// Label8 fills.
const std::string_view kRowCaptions[5] = {forms::TrNoop("Form3", "番号"), forms::TrNoop("Form3", "仰角"),
                                          forms::TrNoop("Form3", "方位"), forms::TrNoop("Form3", "状態"),
                                          forms::TrNoop("Form3", "信号")};
// Two sets of caption labels, because each half of the window has its own column at the left and a
// value label is tied to the caption on its own line.
const std::string_view kUpperCaptionLabels[5] = {"Label11", "Label12", "Label13", "Label14", "Label15"};
const std::string_view kLowerCaptionLabels[5] = {"Label1", "Label2", "Label3", "Label4", "Label5"};
// The four-element line array of each frame's bevel.
const std::string_view kBevelLines[8] = {"Line1", "Line3", "Line4", "Line5", "Line6", "Line7", "Line8", "Line9"};

std::vector<forms::ControlDesign> Controls() {
  std::vector<forms::ControlDesign> rows = {
      {.kind = ControlKind::CommandButton,
       .name = "Command1",
       .at = {120, 120, 495, 255},
       .caption = "OFF",
       .font = Gothic(8.25),
       .isCancel = true},
  };
  for (int k = 0; k < 8; ++k) {
    // Four frames to a row, 1920 apart from 720: k = 5 gives left 720 + 1920 * 1 = 2640 and top
    // 2040. The frames are 1935 wide, so neighbours overlap by 15 twips, one pixel at 96 dpi.
    int left = k < 4 ? 720 + 1920 * k : 720 + 1920 * (k - 4);
    int top = k < 4 ? 120 : 2040;
    rows.push_back({.kind = ControlKind::Frame,
                    .name = "Frame1",
                    .index = k,
                    .at = {left, top, 1935, 1695},
                    .caption = kFrameCaptions[k],
                    .font = Gothic(13.5, true)});
  }
  for (int row = 0; row < 5; ++row) {
    for (int k = 0; k < 8; ++k) {
      // Index k is both the label's own index and that of the frame it lies in, so Label8(3) is
      // the azimuth in Frame1(3). Rows are 240 apart and 255 high; the last runs from 1320 to
      // 1575, inside the frame's 1695.
      rows.push_back({.kind = ControlKind::Label,
                      .name = kRowLabels[row],
                      .index = k,
                      .in = {"Frame1", k},
                      .at = {120, 360 + 240 * row, 1695, 255},
                      .font = Gothic(12, true),
                      .align = Alignment::Center,
                      .labelledBy = {k < 4 ? kUpperCaptionLabels[row] : kLowerCaptionLabels[row]}});
    }
  }
  for (int row = 0; row < 5; ++row) {
    // 480 is the upper frames' top, 120, plus the 360 at which the value labels start, so caption
    // and value share a line.
    rows.push_back({.kind = ControlKind::Label,
                    .name = kUpperCaptionLabels[row],
                    .at = {120, 480 + 240 * row, 615, 255},
                    .caption = kRowCaptions[row],
                    .font = Gothic(12),
                    .transparent = true});
  }
  for (int row = 0; row < 5; ++row) {
    // The same sum for the lower frames: 2040 + 360 = 2400.
    rows.push_back({.kind = ControlKind::Label,
                    .name = kLowerCaptionLabels[row],
                    .at = {120, 2400 + 240 * row, 615, 255},
                    .caption = kRowCaptions[row],
                    .font = Gothic(12),
                    .transparent = true});
  }
  // Runs between the halves: the upper frames end at 1815, the lower ones start at 2040.
  rows.push_back({.kind = ControlKind::Line,
                  .name = "Line2",
                  .ends = {0, 1920, 8520, 1920},
                  .lineColor = shade::kGrey,
                  .lineWidth = 2});
  for (int k = 0; k < 8; ++k) {
    std::string_view line = kBevelLines[k];
    // The rectangle is given as corners, not as a size: the five labels cover 120 to 1815 across
    // and 360 to 1575 down, and the lines lie 15 twips inside the right and bottom edges. Elements
    // 0 to 3 are the top, bottom, left and right lines.
    design::Append(rows,
                   design::Bevel({{line, 0}, {line, 1}, {line, 2}, {line, 3}}, {120, 360, 1800, 1560}, {"Frame1", k}));
  }
  return rows;
}

}  // namespace

const forms::FormDesign& Form3Design() {
  static const forms::FormDesign kDesign{
      .name = "Form3",
      .caption = forms::TrNoop("Form3", "ROVANTIS [衛星状態]"),
      .client = {45, 660, 8535, 3840},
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

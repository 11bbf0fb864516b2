// Form2, the settings window. Twips; positions in a frame are relative to it.
// Controls that name no font use the Gothic 13.5 pt of controlFont.
#include "monitor/state/shades.h"
#include "monitor/windows/design_style.h"
#include "monitor/windows/form2.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

using design::Gothic;
using forms::Alignment;
using forms::ControlKind;

// Lists the window's controls as plain data; Form2Design() calls it once. A control with .in lies
// in the frame named there, and a frame can itself lie in another, so offsets add up: Option1 is
// at 120, 360 in Frame2, which is at 3720, 240 in Frame1, which is at 120, 1800 in the window,
// giving 3960, 2400. Each frame is listed ahead of the controls it holds; keep that order when
// adding one.
std::vector<forms::ControlDesign> Controls() {
  // Each of the four frames holding option buttons starts with exactly one at value 1: Option3,
  // Option9, Option2 and Option10. Label2 and Label4 start with the text of the starting values of
  // HScroll1 and HScroll2, 0 and 1, so that number and bar agree before the first change; a new
  // start value has to be entered in both places. HScroll2 cannot start at 0 because its range is
  // 1 to 10, while HScroll1 runs from 0 to 499. Option6 starts hidden and Check4 and Check5 start
  // disabled, so the user cannot choose them until that is changed.
  return {
      {.kind = ControlKind::Frame, .name = "Frame3", .at = {120, 120, 4335, 735}, .caption = forms::TrNoop("Form2", "通信ﾎﾟｰﾄ (GPS受信機入力) 選択")},
      {.kind = ControlKind::OptionButton, .name = "Option3", .in = {"Frame3"}, .at = {120, 360, 975, 270}, .caption = "COM1", .value = 1},
      {.kind = ControlKind::OptionButton, .name = "Option4", .in = {"Frame3"}, .at = {1200, 360, 975, 270}, .caption = "COM2"},
      {.kind = ControlKind::OptionButton, .name = "Option5", .in = {"Frame3"}, .at = {2280, 360, 975, 270}, .caption = "COM3"},
      {.kind = ControlKind::OptionButton, .name = "Option6", .in = {"Frame3"}, .at = {3360, 360, 855, 270}, .caption = "COM4", .visible = false},
      {.kind = ControlKind::CommandButton, .name = "Command2", .at = {4560, 240, 855, 495}, .caption = forms::TrNoop("Form2", "ｷｬﾝｾﾙ"), .isCancel = true},
      {.kind = ControlKind::CommandButton, .name = "Command1", .at = {5640, 240, 855, 495}, .caption = forms::TrNoop("Form2", "設定")},
      {.kind = ControlKind::Frame, .name = "Frame4", .at = {120, 960, 6375, 735}, .caption = forms::TrNoop("Form2", "ﾎﾞｰﾚｰﾄ (GPS受信機) 選択")},
      {.kind = ControlKind::OptionButton, .name = "Option8", .in = {"Frame4"}, .at = {120, 360, 3135, 270}, .caption = "4800bps (NMEA FORMAT)"},
      {.kind = ControlKind::OptionButton, .name = "Option9", .in = {"Frame4"}, .at = {3360, 360, 2775, 270}, .caption = "9600bps (IPS-3000)", .value = 1},
      // Over the frame's top edge, towards its right end so that it does not
      // read as part of the caption: the speed the NMEA receiver was found at.
      {.kind = ControlKind::Label, .name = "Label5", .in = {"Frame4"}, .at = {3360, 0, 2895, 270}, .caption = "", .align = Alignment::Right},
      {.kind = ControlKind::Frame, .name = "Frame1", .at = {120, 1800, 6375, 2895}, .caption = forms::TrNoop("Form2", "その他の選択")},
      {.kind = ControlKind::CheckBox, .name = "Check1", .in = {"Frame1"}, .at = {120, 360, 3375, 375}, .caption = forms::TrNoop("Form2", "IPS-3000の初期化を行う")},
      {.kind = ControlKind::CheckBox, .name = "Check2", .in = {"Frame1"}, .at = {120, 840, 3375, 375}, .caption = forms::TrNoop("Form2", "動作時ｱｲｺﾝ化する")},
      {.kind = ControlKind::CheckBox, .name = "Check3", .in = {"Frame1"}, .at = {120, 1320, 3375, 375}, .caption = forms::TrNoop("Form2", "ｴﾗｰﾃﾞｰﾀも表示する")},
      {.kind = ControlKind::CheckBox, .name = "Check4", .in = {"Frame1"}, .at = {120, 1800, 3375, 375}, .caption = forms::TrNoop("Form2", "POTﾃﾞｰﾀへ時間も出力する"), .font = forms::kSystemFont, .enabled = false},
      {.kind = ControlKind::CheckBox, .name = "Check5", .in = {"Frame1"}, .at = {120, 2280, 3375, 375}, .caption = forms::TrNoop("Form2", "GPS時間をPCへ設定する"), .enabled = false},
      {.kind = ControlKind::Frame, .name = "Frame2", .in = {"Frame1"}, .at = {3720, 240, 2415, 1335}, .caption = forms::TrNoop("Form2", "Kartvox ｺﾝﾄﾛｰﾙ")},
      {.kind = ControlKind::OptionButton, .name = "Option1", .in = {"Frame2"}, .at = {120, 360, 2175, 375}, .caption = forms::TrNoop("Form2", "軌跡モード")},
      {.kind = ControlKind::OptionButton, .name = "Option2", .in = {"Frame2"}, .at = {120, 840, 2175, 375}, .caption = forms::TrNoop("Form2", "現在位置モード"), .value = 1},
      {.kind = ControlKind::Frame, .name = "Frame5", .in = {"Frame1"}, .at = {3720, 1920, 2415, 735}, .caption = forms::TrNoop("Form2", "時間表示")},
      {.kind = ControlKind::OptionButton, .name = "Option10", .in = {"Frame5"}, .at = {120, 360, 735, 270}, .caption = "UTC", .value = 1},
      {.kind = ControlKind::OptionButton, .name = "Option11", .in = {"Frame5"}, .at = {960, 360, 1335, 270}, .caption = forms::TrNoop("Form2", "JST換算")},
      {.kind = ControlKind::Label, .name = "Label1", .at = {120, 4800, 1935, 375}, .caption = forms::TrNoop("Form2", "ﾃﾞｰﾀｽｷｯﾌﾟ間隔"), .transparent = true},
      {.kind = ControlKind::Label, .name = "Label2", .at = {2160, 4800, 855, 375}, .caption = "0", .font = Gothic(18), .align = Alignment::Right, .border = true, .transparent = true, .labelledBy = {"Label1"}},
      {.kind = ControlKind::HScrollBar, .name = "HScroll1", .at = {3120, 4800, 3375, 375}, .value = 0, .min = 0, .max = 499, .smallChange = 1, .largeChange = 10, .accessibleName = forms::TrNoop("Form2", "ﾃﾞｰﾀｽｷｯﾌﾟ間隔")},
      {.kind = ControlKind::Label, .name = "Label3", .at = {120, 5280, 1935, 375}, .caption = forms::TrNoop("Form2", "記録再生ｽﾋﾟｰﾄﾞ"), .transparent = true},
      {.kind = ControlKind::Label, .name = "Label4", .at = {2160, 5280, 855, 375}, .caption = "1", .font = Gothic(18), .align = Alignment::Right, .border = true, .transparent = true, .labelledBy = {"Label3"}},
      {.kind = ControlKind::HScrollBar, .name = "HScroll2", .at = {3120, 5280, 3375, 375}, .value = 1, .min = 1, .max = 10, .smallChange = 1, .largeChange = 2, .accessibleName = forms::TrNoop("Form2", "記録再生ｽﾋﾟｰﾄﾞ")},
      // Added below the rest, and last in the Tab order, so that the
      // window's keys and places stay as they were: the device the chosen
      // COM stands for.
      {.kind = ControlKind::Label, .name = "Label6", .at = {120, 5760, 1935, 375}, .caption = forms::TrNoop("Form2", "受信機ﾃﾞﾊﾞｲｽ"), .transparent = true},
      {.kind = ControlKind::ComboList, .name = "Combo1", .at = {2160, 5760, 4335, 375}, .accessibleName = forms::TrNoop("Form2", "受信機ﾃﾞﾊﾞｲｽ")},
  };
}

}  // namespace

// The design is built on the first call and kept for the rest of the program, so the reference
// stays valid after the call returns. Callers share one constant object, and Controls() does not
// run again.
const forms::FormDesign& Form2Design() {
  // The client rectangle is left, top, width and height, and its size follows from the controls.
  // The widest rows end at 120 + 6375 = 6495, leaving 150 of the 6645; the last row ends at 5760 +
  // 375 = 6135, leaving 120 of the 6255. The bottom rows are 480 apart, so one more would start at
  // 6240 and end at 6615, and the height would have to grow with it.
  static const forms::FormDesign kDesign{
      .name = "Form2",
      .caption = forms::TrNoop("Form2", "ROVANTIS [設定画面]"),
      .client = {990, 1020, 6645, 6255},
      .border = forms::Border::Sizable,
      .minButton = false,
      .maxButton = false,
      .back = shade::kLightGrey,
      .controlFont = Gothic(13.5),
      .controls = Controls(),
  };
  return kDesign;
}

}  // namespace monitor

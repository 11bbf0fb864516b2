// Form1, the main window: layout, initial values and menu tree. Twips;
// positions in Frame1 are relative to the frame.
#include "monitor/state/shades.h"
#include "monitor/windows/design_style.h"
#include "monitor/windows/embedded_pictures.h"
#include "monitor/windows/form1.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

using design::Gothic;
using forms::Alignment;
using forms::ControlKind;

// The fix display in Frame1: caption label, caption, value label.
struct FixField {
  // Both rectangles are left, top, width and height, relative to Frame1.
  forms::TwipsRect caption;
  std::string_view text;
  forms::TwipsRect value;
};
// The position in this table is the index of the field's caption in Label4, of its value in
// Label15 and of its bevel lines, so reordering the rows renumbers the controls. The time value
// shows the measures: it starts at 840 and is 6375 wide, so it ends at 7215, where the altitude
// value below it ends too (5760 + 1455).
const FixField kFixFields[] = {
    {{120, 480, 735, 375}, forms::TrNoop("Form1", "緯度"), {840, 480, 2775, 390}},
    {{3720, 480, 735, 375}, forms::TrNoop("Form1", "経度"), {4440, 480, 2760, 375}},
    {{120, 1080, 735, 375}, forms::TrNoop("Form1", "時間"), {840, 1080, 6375, 390}},
    {{5040, 1680, 735, 375}, forms::TrNoop("Form1", "高度"), {5760, 1680, 1455, 375}},
    {{120, 1680, 735, 375}, forms::TrNoop("Form1", "速度"), {840, 1680, 1935, 375}},
    {{3000, 1680, 735, 375}, forms::TrNoop("Form1", "方位"), {3720, 1680, 1095, 375}},
};

std::vector<forms::ControlDesign> Controls() {
  // Each name is the string with which Form1 constructs the matching member, so a rename has to be
  // made in both places. The fields of a row must keep the order in which ControlDesign declares
  // them, as designated initialisers do not compile otherwise; a field left out takes its default.
  // Both counters start at "0" in the colour of stopped counters.
  std::vector<forms::ControlDesign> rows = {
      {.kind = ControlKind::Label,
       .name = "Label1",
       .at = {120, 120, 1215, 375},
       .caption = forms::TrNoop("Form1", "受信ﾃﾞｰﾀ"),
       .font = Gothic(13.5, true),
       .back = shade::kLightGrey},
      {.kind = ControlKind::Label,
       .name = "Label2",
       .at = {2400, 120, 1455, 375},
       .caption = forms::TrNoop("Form1", "受信ｶｳﾝﾄ"),
       .font = Gothic(13.5, true)},
      {.kind = ControlKind::Label,
       .name = "Label3",
       .at = {3840, 120, 1095, 375},
       .caption = "0",
       .font = Gothic(18),
       .back = shade::kDarkOlive,
       .fore = forms::Rgb(0, 0, 0),
       .align = Alignment::Right,
       .labelledBy = {"Label2"}},
      {.kind = ControlKind::Label,
       .name = "Label5",
       .at = {5160, 120, 1215, 375},
       .caption = forms::TrNoop("Form1", "ｽﾄｱｶｳﾝﾄ"),
       .font = Gothic(13.5, true)},
      {.kind = ControlKind::Label,
       .name = "Label6",
       .at = {6360, 120, 1095, 375},
       .caption = "0",
       .font = Gothic(18),
       .back = shade::kDarkOlive,
       .align = Alignment::Right,
       .labelledBy = {"Label5"}},
      {.kind = ControlKind::TextBox,
       .name = "Text1",
       .at = {120, 600, 7335, 975},
       .font = Gothic(13.5, true),
       .back = shade::kYellow,
       .fore = forms::Rgb(0, 0, 0),
       .multiLine = true,
       .enabled = false,
       .labelledBy = {"Label1"},
       .readOnly = true},
      {.kind = ControlKind::Frame,
       .name = "Frame1",
       .at = {120, 1680, 7335, 2295},
       .caption = forms::TrNoop("Form1", "GPSﾃﾞｰﾀ"),
       .font = Gothic(13.5, true),
       .back = shade::kLightGrey},
  };
  // The bound 6 is the number of rows in kFixFields and is repeated in the two loops below; a new
  // field needs all three changed.
  for (int i = 0; i < 6; ++i) {
    rows.push_back({.kind = ControlKind::Label,
                    .name = "Label4",
                    .index = i,
                    .in = {"Frame1"},
                    .at = kFixFields[i].caption,
                    .caption = kFixFields[i].text,
                    .font = Gothic(13.5),
                    .back = shade::kLightGrey});
  }
  // Values have no caption text of their own at the start. Each names the Label4 of the same index
  // as its label, so value 2 is labelled by the time caption. The dark green is that of an invalid
  // fix, which fits a window that has received nothing yet.
  for (int i = 0; i < 6; ++i) {
    rows.push_back({.kind = ControlKind::Label,
                    .name = "Label15",
                    .index = i,
                    .in = {"Frame1"},
                    .at = kFixFields[i].value,
                    .font = Gothic(18),
                    .back = shade::kDarkGreen,
                    .labelledBy = {"Label4", i}});
  }
  // Both timers start disabled and do not tick until they are switched on. Intervals are in
  // milliseconds.
  rows.push_back({.kind = ControlKind::Timer, .name = "Timer1", .enabled = false, .interval = 50});
  // The speed hunt's steps (SpeedHunt::kStepMilliseconds).
  rows.push_back({.kind = ControlKind::Timer, .name = "tmrSpeedHunt", .enabled = false, .interval = 100});
  // The saved pairs are the control's start properties by name. Port and speed are numbers here,
  // not the texts that Settings keeps for them, such as "COM1:" and "9600".
  rows.push_back({.kind = ControlKind::Custom,
                  .name = "Rs232c1",
                  .at = {1920, 120, 420, 420},
                  .className = "RS232C",
                  .saved = {{"PortName", 0},
                            {"BaudRate", 3},
                            {"ByteSize", 1},
                            {"Parity", 0},
                            {"StopBits", 0},
                            {"DtrDsr", 0},
                            {"RtsCts", 1},
                            {"XonXoff", 0},
                            {"ErrEvent", 1},
                            {"RxEvent", 1},
                            {"RxEvtSize", 110},
                            {"RxBuffSize", 1024},
                            {"TxBuffSize", 256}}});

  // Bevels: Line1..Line4 around Label3, Line9..Line12 around Label6, the
  // thicker Line5..Line8 around Text1, and in Frame1 Line17 (top n, bottom
  // n + 7) and Line18 (left n, right n + 7) around each value n.
  using design::Bevel;
  using design::CornersOf;
  // The names go in as top, bottom, left, right, so Line2 is the bottom line and Line3 the left
  // one. With a pixel of 15 twips, as in the corners given for Text1 below, this bevel runs from
  // (3840, 120) to (4920, 480): 3840 + 1095 - 15 across and 120 + 375 - 15 down.
  design::Append(rows, Bevel({{"Line1"}, {"Line2"}, {"Line3"}, {"Line4"}}, CornersOf({3840, 120, 1095, 375})));
  design::Append(rows, Bevel({{"Line9"}, {"Line10"}, {"Line11"}, {"Line12"}}, CornersOf({6360, 120, 1095, 375})));
  // These are corners, not a left, top, width and height: Text1 ends at 120 + 7335 = 7455 and 600
  // + 975 = 1575, each less one pixel of 15 twips. The empty braces keep the default container, so
  // that the widths can follow.
  design::Append(rows, Bevel({{"Line5"}, {"Line6"}, {"Line7"}, {"Line8"}}, {120, 600, 7440, 1560}, {},
                             {.top = 6, .left = 8, .bottom = 10, .right = 10}));
  for (int n = 0; n < 6; ++n) {
    // For n = 0 to 5 the tops and lefts take indexes 0 to 5, the bottoms and rights 7 to 12, and 6
    // stays free. The offset holds for at most seven values: with n = 7 the top would take Line17
    // index 7, already the bottom line of value 0.
    design::Append(rows, Bevel({{"Line17", n}, {"Line17", n + 7}, {"Line18", n}, {"Line18", n + 7}},
                               CornersOf(kFixFields[n].value), {"Frame1"}));
  }
  return rows;
}

// The tree is a flat list: a row of level 1 belongs to the nearest row above it that has no level,
// so moving a row can move it into another menu. The settings item has no rows of its own below it
// and is clicked directly in the menu bar.
std::vector<forms::MenuDesign> Menu() {
  return {
      {.name = "fileope", .caption = forms::TrNoop("Form1", "ﾌｧｲﾙ(&F)")},
      {.name = "loadfile", .caption = forms::TrNoop("Form1", "記録ﾌｧｲﾙ再生(&L)..."), .level = 1},
      {.name = "newfile", .caption = forms::TrNoop("Form1", "記録ﾌｧｲﾙ作成(&N)..."), .level = 1},
      {.name = "fileclose", .caption = forms::TrNoop("Form1", "記録ﾌｧｲﾙ終了(&C)"), .level = 1},
      {.name = "sline2", .caption = "-", .level = 1},
      {.name = "endope", .caption = forms::TrNoop("Form1", "終了(&X)"), .level = 1},
      {.name = "setope", .caption = forms::TrNoop("Form1", "設定(&S)")},
      {.name = "dispei", .caption = forms::TrNoop("Form1", "表示(&V)")},
      {.name = "gldisp", .caption = forms::TrNoop("Form1", "ｸﾞﾘｯﾄﾞﾛｹｰﾀ(&G)..."), .level = 1, .shortcut = "Ctrl+G"},
      {.name = "line", .caption = "-", .level = 1},
      {.name = "ips3000disp", .caption = forms::TrNoop("Form1", "IPS-3000(&I)..."), .level = 1, .shortcut = "Ctrl+I"},
      {.name = "satdisp", .caption = forms::TrNoop("Form1", "衛星状態(&S)..."), .level = 1, .shortcut = "Ctrl+S"},
      {.name = "skydisp", .caption = forms::TrNoop("Form1", "衛星配置(&K)..."), .level = 1, .shortcut = "Ctrl+K"},
      {.name = "scatdisp", .caption = forms::TrNoop("Form1", "測位分布(&D)..."), .level = 1, .shortcut = "Ctrl+D"},
      {.name = "sline5", .caption = "-", .level = 1},
      // The last valid fix in the desktop's map program: none before the first.
      {.name = "geodisp", .caption = forms::TrNoop("Form1", "地図で表示(&M)..."), .level = 1, .enabled = false},
      {.name = "help", .caption = forms::TrNoop("Form1", "ﾍﾙﾌﾟ(&H)")},
      {.name = "dsphelp", .caption = forms::TrNoop("Form1", "ﾍﾙﾌﾟ(&H)..."), .level = 1},
      {.name = "sline3", .caption = "-", .level = 1},
      {.name = "dispmsg", .caption = forms::TrNoop("Form1", "ROVANTIS(&A)..."), .level = 1},
      {.name = "sline4", .caption = "-", .level = 1},
      {.name = "version", .caption = forms::TrNoop("Form1", "ﾊﾞｰｼﾞｮﾝ情報(&V)..."), .level = 1},
  };
}

}  // namespace

// The design is built once, at the first call, and the reference stays valid for the rest of the
// run.
const forms::FormDesign& Form1Design() {
  // The client size leaves a margin of 120 twips beside and below Frame1, which ends at 120 + 7335
  // = 7455 of 7575 across and at 1680 + 2295 = 3975 of 4095 down.
  static const forms::FormDesign kDesign{
      .name = "Form1",
      .caption = forms::TrNoop("Form1", "ROVANTIS β Ver. 0.46"),
      .client = {45, 675, 7575, 4095},
      .border = forms::Border::Sizable,
      .minButton = true,
      .maxButton = false,
      .icon = ProgramIcon(),
      .back = shade::kLightGrey,
      .font = Gothic(13.5),
      .controls = Controls(),
      .menu = Menu(),
  };
  return kDesign;
}

}  // namespace monitor

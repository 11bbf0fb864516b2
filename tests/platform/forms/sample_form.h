/*
 * Describes a small form as plain data and wraps it in a class whose members are its live
 * controls. The design gives each control its kind, name, place and starting state, followed by
 * the menu and the tab order. SampleForm hands this design to its forms::Form base first, and then
 * each member is built from the form and a name. Those names are the link between the two halves,
 * so renaming a row means changing the tab order and the member's string as well.
 */
#pragma once
// A small form with one control of most kinds, for the run-time tests.

#include "platform/forms/controls.h"
#include "platform/forms/design.h"
#include "platform/forms/form.h"

namespace sample {

using forms::ControlKind;

// Built on the first call and kept until the program ends, so the returned reference stays good
// and all sample forms share one const design. Being inline, the function yields the same object
// in every source file that includes this header.
inline const forms::FormDesign& Design() {
  // Both frames give their buttons the same places, so a place counts from the frame: OptionB1 at
  // 120, 360 in Frame2 at 3000, 600 comes to 3120, 960 on the form. Each frame starts with one
  // button chosen, A1 and B2, so the two groups can be told apart.
  static const forms::FormDesign kDesign{
      .name = "Sample",
      .caption = "サンプル",
      .client = {1500, 1800, 6000, 4500},
      .font = forms::FontSpec{"ＭＳ ゴシック", 13.5},
      .controls =
          {
              {.kind = ControlKind::Label, .name = "Title", .at = {120, 120, 2000, 375}, .caption = "見出し"},
              {.kind = ControlKind::Frame, .name = "Frame1", .at = {120, 600, 2700, 1200}, .caption = "A"},
              {.kind = ControlKind::OptionButton,
               .name = "OptionA1",
               .in = {"Frame1"},
               .at = {120, 360, 1200, 300},
               .caption = "A1",
               .value = 1},
              {.kind = ControlKind::OptionButton,
               .name = "OptionA2",
               .in = {"Frame1"},
               .at = {120, 720, 1200, 300},
               .caption = "A2"},
              {.kind = ControlKind::Frame, .name = "Frame2", .at = {3000, 600, 2700, 1200}, .caption = "B"},
              {.kind = ControlKind::OptionButton,
               .name = "OptionB1",
               .in = {"Frame2"},
               .at = {120, 360, 1200, 300},
               .caption = "B1"},
              {.kind = ControlKind::OptionButton,
               .name = "OptionB2",
               .in = {"Frame2"},
               .at = {120, 720, 1200, 300},
               .caption = "B2",
               .value = 1},
              {.kind = ControlKind::Label, .name = "NameLabel", .at = {120, 1920, 1500, 300}, .caption = "名前(&N):"},
              {.kind = ControlKind::CheckBox,
               .name = "Check1",
               .at = {120, 2400, 2000, 300},
               .caption = "C",
               .enabled = false},
              {.kind = ControlKind::Label, .name = "PickLabel", .at = {120, 2880, 1500, 300}, .caption = "選択(&P):"},
              {.kind = ControlKind::ComboList, .name = "Pick", .at = {1680, 2880, 2000, 360}},
              {.kind = ControlKind::TextBox, .name = "NameBox", .at = {1680, 1920, 2000, 360}},
              {.kind = ControlKind::CommandButton,
               .name = "Ok",
               .at = {4200, 1920, 1200, 450},
               .caption = "OK",
               .isDefault = true},
              {.kind = ControlKind::CommandButton,
               .name = "Cancel",
               .at = {4200, 2520, 1200, 450},
               .caption = "ｷｬﾝｾﾙ",
               .isCancel = true},
              {.kind = ControlKind::HScrollBar,
               .name = "Scroll",
               .at = {120, 3480, 3000, 300},
               .min = 1,
               .max = 10,
               .smallChange = 1,
               .largeChange = 2,
               .accessibleName = "値の選択"},
              {.kind = ControlKind::Label, .name = "Value", .index = 0, .at = {3240, 3480, 600, 300}},
              {.kind = ControlKind::Label, .name = "Value", .index = 1, .at = {3960, 3480, 600, 300}},
              {.kind = ControlKind::Timer, .name = "Ticker", .enabled = false, .interval = 1},
          },
      .menu =
          {
              {.name = "fileMenu", .caption = "ﾌｧｲﾙ(&F)"},
              {.name = "go", .caption = "実行(&G)", .level = 1, .shortcut = "Ctrl+G"},
              {.name = "sep", .caption = "-", .level = 1},
              {.name = "quit", .caption = "終了(&X)", .level = 1},
              {.name = "settings", .caption = "設定(&S)"},
          },
      // Row order puts the text box far from its label; the tab order puts it
      // right after the label and a disabled check box.
      .tabOrder = {"Title", "Frame1", "OptionA1", "OptionA2", "Frame2", "OptionB1", "OptionB2", "NameLabel", "Check1",
                   "NameBox", "PickLabel", "Pick", "Ok", "Cancel", "Scroll", "Value", "Ticker"},
  };
  return kDesign;
}

// The base class is constructed before the members, so the form already has its design when each
// member is given *this. Rows that no test needs to drive through a member, such as the frames,
// have none.
class SampleForm : public forms::Form {
 public:
  SampleForm() : Form(sample::Design()) {}
  forms::Label title{*this, "Title"};
  forms::OptionButton OptionA1{*this, "OptionA1"};
  forms::OptionButton OptionA2{*this, "OptionA2"};
  forms::OptionButton OptionB1{*this, "OptionB1"};
  forms::OptionButton OptionB2{*this, "OptionB2"};
  forms::TextBox nameBox{*this, "NameBox"};
  forms::CheckBox Check1{*this, "Check1"};
  forms::ComboList pick{*this, "Pick"};
  forms::CommandButton ok{*this, "Ok"};
  forms::CommandButton cancel{*this, "Cancel"};
  forms::HScrollBar scroll{*this, "Scroll"};
  // Two rows share the name Value and differ by index, 0 and 1, so one array member stands for
  // both, and the tab order lists the name once.
  forms::ControlArray<forms::Label> value{*this, "Value"};
  forms::Timer ticker{*this, "Ticker"};
  forms::MenuItem go{*this, "go"};
  forms::MenuItem settings{*this, "settings"};
};

}  // namespace sample

// Form7, the file selection window. Twips. Neither the window nor a control
// has a font of its own.
#include "monitor/state/shades.h"
#include "monitor/windows/form7.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

using forms::ControlKind;

// Three columns, starting at 240, 3360 and 6600. The ampersands in the captions mark the access
// keys N, T, D and V, each used once; a translated caption has to keep its key distinct from the
// others. lblDirName has no caption here and is blank until code sets one.
std::vector<forms::ControlDesign> Controls() {
  return {
      {.kind = ControlKind::Label,
       .name = "Label1",
       .at = {240, 240, 2175, 375},
       .caption = forms::TrNoop("Form7", "ファイル名(&N):")},
      {.kind = ControlKind::TextBox, .name = "txtFileName", .at = {240, 600, 2775, 405}},
      {.kind = ControlKind::FileList, .name = "filF", .at = {240, 1080, 2775, 2190}},
      {.kind = ControlKind::Label,
       .name = "Label3",
       .at = {240, 3480, 2775, 375},
       .caption = forms::TrNoop("Form7", "ファイルの種類(&T):")},
      {.kind = ControlKind::ComboList, .name = "cboFileType", .at = {240, 3840, 2775, 390}},
      {.kind = ControlKind::Label,
       .name = "Label2",
       .at = {3360, 240, 2535, 375},
       .caption = forms::TrNoop("Form7", "ディレクトリ(&D):")},
      {.kind = ControlKind::Label,
       .name = "lblDirName",
       .at = {3360, 720, 2655, 375},
       .labelledBy = {"Label2"},
       .elideLeft = true},
      {.kind = ControlKind::DirList, .name = "dirF", .at = {3360, 1080, 2775, 2130}},
      {.kind = ControlKind::Label,
       .name = "Label4",
       .at = {3360, 3480, 2535, 375},
       .caption = forms::TrNoop("Form7", "ドライブ(&V):")},
      {.kind = ControlKind::DriveList, .name = "drvF", .at = {3360, 3840, 2775, 390}},
      {.kind = ControlKind::CommandButton,
       .name = "cmdOK",
       .at = {6600, 240, 1455, 495},
       .caption = "OK",
       .isDefault = true},
      {.kind = ControlKind::CommandButton,
       .name = "cmdCancel",
       .at = {6600, 840, 1455, 495},
       .caption = forms::TrNoop("Form7", "ｷｬﾝｾﾙ"),
       .isCancel = true},
  };
}

}  // namespace

const forms::FormDesign& Form7Design() {
  // Controls() lists the file type before the directory controls, while tabOrder puts Label2,
  // lblDirName and dirF ahead of Label3 and cboFileType. Each label with an access key stands in
  // front of the field it names, so Label1 comes right before txtFileName. tabOrder names all
  // twelve controls; a new one has to be entered in both lists.
  static const forms::FormDesign kDesign{
      .name = "Form7",
      .caption = forms::TrNoop("Form7", "ROVANTIS [ﾌｧｲﾙｼｽﾃﾑｺﾝﾄﾛｰﾙ]"),
      .client = {90, 1020, 8280, 4560},
      .border = forms::Border::FixedDialog,
      .minButton = false,
      .maxButton = false,
      .back = shade::kLightGrey,
      .controls = Controls(),
      .tabOrder = {"Label1", "txtFileName", "filF", "Label2", "lblDirName", "dirF", "Label3", "cboFileType", "Label4",
                   "drvF", "cmdOK", "cmdCancel"},
  };
  return kDesign;
}

}  // namespace monitor

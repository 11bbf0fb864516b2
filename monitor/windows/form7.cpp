#include "monitor/windows/form7.h"

namespace monitor {

Form7::Form7() : Form(form7Design()) {
  onLoad([this] { Form_Load(); });
  cboFileType.onClick([this] { cboFileType_Click(); });
  dirF.onChange([this] { dirF_Change(); });
  drvF.onChange([this] { drvF_Change(); });
  filF.onClick([this] { filF_Click(); });
  filF.onDblClick([this] { filF_DblClick(); });
  txtFileName.onGotFocus([this] { txtFileName_GotFocus(); });
  txtFileName.onLostFocus([this] { txtFileName_LostFocus(); });
  cmdOK.onClick([this] { cmdOK_Click(); });
  cmdCancel.onClick([this] { cmdCancel_Click(); });
}

}  // namespace monitor

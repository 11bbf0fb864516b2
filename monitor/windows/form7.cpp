/*
 * Connects the file selection window's events to its handlers, which pass them on to the
 * RecordingEvents object set by ForwardTo. Each handler looks at recording_ when the event
 * arrives, so the part can be attached after construction. Form_Load reaches it only if it is
 * attached before the window loads.
 */
#include "monitor/windows/form7.h"

namespace monitor {

Form7::Form7() : Form(Form7Design()) {
  OnLoad([this] { Form_Load(); });
  cboFileType.OnClick([this] { cboFileType_Click(); });
  dirF.OnChange([this] { dirF_Change(); });
  drvF.OnChange([this] { drvF_Change(); });
  filF.OnClick([this] { filF_Click(); });
  filF.OnDblClick([this] { filF_DblClick(); });
  txtFileName.OnGotFocus([this] { txtFileName_GotFocus(); });
  txtFileName.OnLostFocus([this] { txtFileName_LostFocus(); });
  cmdOK.OnClick([this] { cmdOK_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });
}

// One line a handler, as a table.
// clang-format off
void Form7::Form_Load() { if (recording_) recording_->Form_Load(); }
// recording_ is a plain pointer that is tested only for null, so the part has to outlive its use
// here or be detached with ForwardTo(nullptr).
void Form7::cboFileType_Click() { if (recording_) recording_->cboFileType_Click(); }
void Form7::dirF_Change() { if (recording_) recording_->dirF_Change(); }
void Form7::drvF_Change() { if (recording_) recording_->drvF_Change(); }
void Form7::filF_Click() { if (recording_) recording_->filF_Click(); }
void Form7::filF_DblClick() { if (recording_) recording_->filF_DblClick(); }
void Form7::txtFileName_GotFocus() { if (recording_) recording_->txtFileName_GotFocus(); }
void Form7::txtFileName_LostFocus() { if (recording_) recording_->txtFileName_LostFocus(); }
void Form7::cmdOK_Click() { if (recording_) recording_->cmdOK_Click(); }
void Form7::cmdCancel_Click() { if (recording_) recording_->cmdCancel_Click(); }
// clang-format on

}  // namespace monitor

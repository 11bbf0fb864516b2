#pragma once
// The file selection window; its handlers forward to the recording part
// (monitor/recording).

#include "monitor/windows/form_events.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace monitor {

const forms::FormDesign& Form7Design();

class Form7 : public forms::Form {
 public:
  Form7();

  forms::Label Label1{*this, "Label1"};
  forms::TextBox txtFileName{*this, "txtFileName"};
  forms::FileList filF{*this, "filF"};
  forms::Label Label3{*this, "Label3"};
  forms::ComboList cboFileType{*this, "cboFileType"};
  forms::Label Label2{*this, "Label2"};
  forms::Label lblDirName{*this, "lblDirName"};
  forms::DirList dirF{*this, "dirF"};
  forms::Label Label4{*this, "Label4"};
  forms::DriveList drvF{*this, "drvF"};
  forms::CommandButton cmdOK{*this, "cmdOK"};
  forms::CommandButton cmdCancel{*this, "cmdCancel"};

  // monitor/recording (RecordingPart): choosing the record file.
  void Form_Load();
  void cboFileType_Click();
  void dirF_Change();
  void drvF_Change();
  void filF_Click();
  void filF_DblClick();
  void txtFileName_GotFocus();
  void txtFileName_LostFocus();
  void cmdOK_Click();
  void cmdCancel_Click();

  // The part the handlers above forward to; none given: they do nothing.
  void ForwardTo(RecordingEvents* recording) { recording_ = recording; }

 private:
  RecordingEvents* recording_ = nullptr;
};

}  // namespace monitor

#pragma once
// Recording and playback: Form1's File menu (record_file.cpp), the playback
// timer (playback.cpp) and the file selection window Form7
// (form7_handlers.cpp). The forms' handlers of the same names forward here.

#include <string>

#include "monitor/windows/form_events.h"

namespace monitor {

class RecordingPart final : public RecordingEvents {
 public:
  void loadfile_Click() override;
  void newfile_Click() override;
  void fileclose_Click() override;
  void Timer1_Timer() override;

  void Form_Load() override;
  void cboFileType_Click() override;
  void dirF_Change() override;
  void drvF_Change() override;
  void filF_Click() override;
  void filF_DblClick() override;
  void txtFileName_GotFocus() override;
  void txtFileName_LostFocus() override;
  void cmdOK_Click() override;
  void cmdCancel_Click() override;

  // Plays the record file at `path` back as the file window's OK does for
  // it (a file named on the command line); a file that cannot be played is
  // told in the file window's words, with its path, and the receiver stays on.
  void PlayFile(const std::string& path);
};

}  // namespace monitor

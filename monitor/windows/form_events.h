#pragma once
// The windows' events that belong to a subsystem, as the forms forward them.
// Each subsystem's part implements one (monitor/receiver, monitor/recording,
// monitor/settings); the Monitor (monitor/app) owns the parts and hands them
// to the forms. A form without its part ignores these events, so the windows
// link and test on their own.

#include <cstdint>
#include <string>

namespace monitor {

// Form1's start-up, serial events and shut-down.
class ReceptionEvents {
 public:
  virtual ~ReceptionEvents() = default;
  virtual void Form_Load() = 0;
  virtual void Form_QueryUnload(int& Cancel, int UnloadMode) = 0;
  virtual void Rs232c1_Receive(std::string& RxString) = 0;
  virtual void Rs232c1_Error(std::int16_t& ErrorCode) = 0;
  virtual void Rs232c1_Transmit(std::string& TxString) = 0;
  virtual void endope_Click() = 0;
  virtual void tmrSpeedHunt_Timer() = 0;
};

// Form1's File menu and playback timer, and the file selection window Form7.
class RecordingEvents {
 public:
  virtual ~RecordingEvents() = default;
  virtual void loadfile_Click() = 0;
  virtual void newfile_Click() = 0;
  virtual void fileclose_Click() = 0;
  virtual void Timer1_Timer() = 0;

  virtual void Form_Load() = 0;  // Form7's
  virtual void cboFileType_Click() = 0;
  virtual void dirF_Change() = 0;
  virtual void drvF_Change() = 0;
  virtual void filF_Click() = 0;
  virtual void filF_DblClick() = 0;
  virtual void txtFileName_GotFocus() = 0;
  virtual void txtFileName_LostFocus() = 0;
  virtual void cmdOK_Click() = 0;
  virtual void cmdCancel_Click() = 0;
};

// Form1's map item: the last valid fix in the desktop's map program.
class MapEvents {
 public:
  virtual ~MapEvents() = default;
  virtual void geodisp_Click() = 0;
};

// Form1's two picture items, the sky window Form8 and the scatter window
// Form9 (monitor/pictures).
class PictureEvents {
 public:
  virtual ~PictureEvents() = default;
  virtual void skydisp_Click() = 0;
  virtual void scatdisp_Click() = 0;

  virtual void SkyCommand1_Click() = 0;      // Form8's OFF
  virtual void SkyUnload() = 0;              // Form8 closed by its close box
  virtual void ScatterCommand1_Click() = 0;  // Form9's OFF
  virtual void ScatterCommand2_Click() = 0;  // Form9's scale reset
  virtual void ScatterCombo1_Click() = 0;    // Form9's choice of how many fixes
  virtual void ScatterUnload() = 0;
};

// Form1's settings item and the settings window Form2.
class SettingsEvents {
 public:
  virtual ~SettingsEvents() = default;
  virtual void setope_Click() = 0;

  virtual void Form_Load() = 0;  // Form2's
  virtual void Option8_Click() = 0;
  virtual void Option9_Click() = 0;
  virtual void Check1_Click() = 0;
  virtual void Option10_Click() = 0;
  virtual void Option11_Click() = 0;
  virtual void Check4_Click() = 0;
  virtual void Check5_Click() = 0;
  virtual void HScroll1_Change() = 0;
  virtual void HScroll2_Change() = 0;
  virtual void Option3_Click() = 0;  // the port buttons: the device list follows
  virtual void Option4_Click() = 0;
  virtual void Option5_Click() = 0;
  virtual void Combo1_DropDown() = 0;
  virtual void Command1_Click() = 0;
  virtual void Command2_Click() = 0;
  virtual void Form_QueryUnload(int& Cancel, int UnloadMode) = 0;  // Form2's
};

}  // namespace monitor

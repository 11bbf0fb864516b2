#pragma once
// The settings window Form2 and Form1's item that shows it
// (form2_handlers.cpp). The forms' handlers of the same names forward here.

#include <vector>

#include "monitor/windows/form_events.h"
#include "platform/comm/device_choice.h"

namespace monitor {

class SettingsPart final : public SettingsEvents {
 public:
  // At start-up, after InitTables and before the port opens: the settings
  // kept from the last run take the defaults' place and reach the serial
  // control and the main window. A store that cannot be read, or holds what
  // the window could not have made, leaves the defaults and says so in one
  // line on standard error.
  void RestoreKept();

  void setope_Click() override;

  void Form_Load() override;
  void Option8_Click() override;
  void Option9_Click() override;
  void Check1_Click() override;
  void Option10_Click() override;
  void Option11_Click() override;
  void Check4_Click() override;
  void Check5_Click() override;
  void HScroll1_Change() override;
  void HScroll2_Change() override;
  void Option3_Click() override;
  void Option4_Click() override;
  void Option5_Click() override;
  void Combo1_DropDown() override;
  void Command1_Click() override;
  void Command2_Click() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;

 private:
  void ShowDevices();                       // the device list for the chosen port, read afresh
  std::vector<comm::DeviceEntry> devices_;  // Combo1's entries, in its order
};

}  // namespace monitor

#pragma once
// The settings window Form2 and Form1's item that shows it
// (form2_handlers.cpp). The forms' handlers of the same names forward here.

#include "monitor/windows/form_events.h"

namespace monitor {

class SettingsPart final : public SettingsEvents {
 public:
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
  void Command1_Click() override;
  void Command2_Click() override;
};

}  // namespace monitor

#pragma once
// Reception: Form1's start-up and shut-down (startup_shutdown.cpp) and its
// serial events (reception.cpp). Form1's handlers of the same names forward
// here.

#include <functional>

#include "monitor/windows/form_events.h"

namespace monitor {

class ReceptionPart final : public ReceptionEvents {
 public:
  // Runs in the start-up right after InitTables, before the port opens (the
  // monitor restores the kept settings here).
  std::function<void()> onTablesInitialised;

  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Rs232c1_Receive(std::string& RxString) override;
  void Rs232c1_Error(std::int16_t& ErrorCode) override;
  void Rs232c1_Transmit(std::string& TxString) override;
  void endope_Click() override;
};

}  // namespace monitor

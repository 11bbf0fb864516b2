#pragma once
// Reception: Form1's start-up and shut-down (startup_shutdown.cpp) and its
// serial events (reception.cpp). Form1's handlers of the same names forward
// here.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "monitor/receiver/line_assembler.h"
#include "monitor/receiver/speed_hunt.h"
#include "monitor/windows/form_events.h"

namespace monitor {

class ReceptionPart final : public ReceptionEvents {
 public:
  ReceptionPart() : hunt_(kNmeaSpeeds) {}

  // Runs in the start-up right after InitTables, before the port opens (the
  // monitor restores the kept settings here).
  std::function<void()> onTablesInitialised;
  // Runs at the end of a start-up that goes on, the port opened (the
  // monitor plays a record file named on the command line here).
  std::function<void()> onStarted;

  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Rs232c1_Receive(std::string& RxString) override;
  void Rs232c1_Error(std::int16_t& ErrorCode) override;
  void Rs232c1_Transmit(std::string& TxString) override;
  void endope_Click() override;
  void tmrSpeedHunt_Timer() override;

 private:
  // Bytes delivered while a line is handled or a box is shown: a nested
  // delivery. The control reports a lost-bytes error only after the block
  // that follows the gap has been delivered, so such blocks wait here until
  // the errors of their reads have been heard.
  struct Arrival {
    std::string bytes;
    bool gapBefore = false;  // bytes may have been lost just before it
  };

  void FollowPortOpenings();
  void Arrive(std::string bytes);
  void HoldPort();
  void ResumePort();
  bool DeviceGone() const;  // told since the port last opened
  void NoteLostBytes();
  void TakeArrivals();
  void HandleWaitingLines();
  void HandleLine(const std::string& line);
  void HuntSpeed();

  LineAssembler lines_;
  std::vector<Arrival> arrivals_;
  std::size_t arrivalBytes_ = 0;
  bool gapPending_ = false;  // bytes may have been lost after the last block
  SpeedHunt hunt_;
  unsigned openingsSeen_ = 0;
  bool handling_ = false;                  // a line is being handled: later ones wait their turn
  bool showingError_ = false;              // a port error's message box is shown
  bool huntable_ = true;                   // the port's speed is the receiver's, not a gpsd link's
  bool held_ = false;                      // the port holds its bytes until the lines waiting are handled
  std::optional<unsigned> goneAtOpening_;  // PortOpenings() when the device was told vanished
};

}  // namespace monitor

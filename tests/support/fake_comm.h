#pragma once
// A comm layer that records every call with its arguments and answers from a
// script, for running the control without a device.

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/comm/comm.h"

namespace fake_comm {

struct Script {
  std::optional<control_abi::Int16> openResult;  // else the next id from 3 on
  control_abi::Int16 getStateResult = 0;         // nonzero: GetCommState fails and fills nothing
  control_abi::Int16 setStateResult = 0;
  control_abi::Int16 closeResult = 0;
  std::deque<control_abi::Int16> errorWords;  // GetCommError answers, then 0
  std::string receiveQueue;                   // what ReadComm takes from
  control_abi::UInt16 transmitCount = 0;      // reported transmit queue count
  CommDeviceControl deviceState{};            // what GetCommState reports (Id set by it)
};

struct Record {
  std::vector<std::string> calls;  // "OpenComm(COM1,256,256)", ...
  std::vector<CommDeviceControl> setStates;
  std::vector<std::string> written;  // bytes of each WriteComm
  control_abi::WindowHandle notifiedWindow = nullptr;
};

// Clears the script, the record and the open ports.
void Reset();
Script& GetScript();
Record& GetRecord();

}  // namespace fake_comm

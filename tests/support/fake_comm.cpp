#include "tests/support/fake_comm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fake_comm {
namespace {

Script g_script;
Record g_record;
std::set<control_abi::Int16> g_open;
control_abi::Int16 g_nextId = 3;

void note(const char* format, auto... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  g_record.calls.emplace_back(text);
}

bool isOpen(control_abi::Int16 id) { return g_open.count(id) != 0; }
control_abi::Int16 doneIfOpen(control_abi::Int16 id) { return isOpen(id) ? 0 : -1; }

}  // namespace

void reset() {
  g_script = Script{};
  g_record = Record{};
  g_open.clear();
  g_nextId = 3;
}
Script& script() { return g_script; }
Record& record() { return g_record; }

}  // namespace fake_comm

using namespace fake_comm;

extern "C" {

control_abi::Int16 OpenComm(const char* portName, control_abi::UInt16 receiveQueueSize, control_abi::UInt16 transmitQueueSize) {
  note("OpenComm(%s,%u,%u)", portName, unsigned{receiveQueueSize}, unsigned{transmitQueueSize});
  if (g_script.openResult) return *g_script.openResult;
  g_open.insert(g_nextId);
  return g_nextId++;
}

control_abi::Int16 CloseComm(control_abi::Int16 id) {
  note("CloseComm(%d)", id);
  if (!isOpen(id)) return -1;
  if (g_script.closeResult == 0) g_open.erase(id);
  return g_script.closeResult;
}

control_abi::Int16 GetCommState(control_abi::Int16 id, CommDeviceControl* dcb) {
  note("GetCommState(%d)", id);
  if (!isOpen(id) || g_script.getStateResult != 0) return -1;
  *dcb = g_script.deviceState;
  dcb->Id = id;
  return 0;
}

control_abi::Int16 SetCommState(const CommDeviceControl* dcb) {
  note("SetCommState(%d)", dcb->Id);
  g_record.setStates.push_back(*dcb);
  return g_script.setStateResult;
}

control_abi::UInt16* SetCommEventMask(control_abi::Int16 id, control_abi::UInt16 mask) {
  note("SetCommEventMask(%d,0x%x)", id, unsigned{mask});
  static control_abi::UInt16 eventWord = 0;
  return isOpen(id) ? &eventWord : nullptr;
}

control_abi::UInt16 GetCommEventMask(control_abi::Int16 id, control_abi::Int16 mask) {
  note("GetCommEventMask(%d,0x%x)", id, unsigned(mask));
  return 0;
}

control_abi::Int16 EnableCommNotification(control_abi::Int16 id, control_abi::WindowHandle window, control_abi::Int16 receiveThreshold,
                                  control_abi::Int16 transmitThreshold) {
  note("EnableCommNotification(%d,%s,%d,%d)", id, window == nullptr ? "0" : "window", receiveThreshold,
       transmitThreshold);
  if (!isOpen(id)) return 0;
  g_record.notifiedWindow = window;
  return 1;
}

control_abi::Int16 EnableCommQuietReceive(control_abi::Int16 id, control_abi::Int16 on) {
  note("EnableCommQuietReceive(%d,%d)", id, on);
  return doneIfOpen(id);
}

control_abi::Int32 EscapeCommFunction(control_abi::Int16 id, control_abi::Int16 function) {
  note("EscapeCommFunction(%d,%d)", id, function);
  return doneIfOpen(id);
}

control_abi::Int16 SetCommBreak(control_abi::Int16 id) {
  note("SetCommBreak(%d)", id);
  return doneIfOpen(id);
}

control_abi::Int16 ClearCommBreak(control_abi::Int16 id) {
  note("ClearCommBreak(%d)", id);
  return doneIfOpen(id);
}

control_abi::Int16 FlushComm(control_abi::Int16 id, control_abi::Int16 queue) {
  note("FlushComm(%d,%d)", id, queue);
  if (isOpen(id) && queue == kCommReceiveQueue) g_script.receiveQueue.clear();
  return doneIfOpen(id);
}

control_abi::Int16 GetCommError(control_abi::Int16 id, CommQueueStatus* status) {
  note("GetCommError(%d)", id);
  control_abi::Int16 word = 0;
  if (!g_script.errorWords.empty()) {
    word = g_script.errorWords.front();
    g_script.errorWords.pop_front();
  }
  if (status != nullptr) {
    *status = isOpen(id) ? CommQueueStatus{static_cast<control_abi::UInt16>(g_script.receiveQueue.size()),
                                           g_script.transmitCount}
                         : CommQueueStatus{0, 0};
  }
  return word;
}

control_abi::Int16 ReadComm(control_abi::Int16 id, void* buffer, control_abi::Int16 size) {
  note("ReadComm(%d,%d)", id, size);
  if (!isOpen(id) || size <= 0) return 0;
  const auto count = std::min(g_script.receiveQueue.size(), static_cast<std::size_t>(size));
  std::memcpy(buffer, g_script.receiveQueue.data(), count);
  g_script.receiveQueue.erase(0, count);
  return static_cast<control_abi::Int16>(count);
}

control_abi::Int16 WriteComm(control_abi::Int16 id, const void* buffer, control_abi::Int16 size) {
  note("WriteComm(%d,%d)", id, size);
  g_record.written.emplace_back(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
  return isOpen(id) ? size : -1;
}

}  // extern "C"

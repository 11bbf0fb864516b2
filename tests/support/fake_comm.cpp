/*
 * Answers the comm calls from memory: each one first appends its name and arguments to the shared
 * record, then replies from the script and the set of open ids. OpenComm puts an id into that set
 * and CloseComm takes it out; calls that check the set fail or report nothing for an id outside
 * it. A test calls Reset, fills in the script, runs the control and reads the record afterwards.
 * Without Reset, ports and calls of one test would carry over into the next.
 */
#include "tests/support/fake_comm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fake_comm {
namespace {

Script gScript;
Record gRecord;
std::set<control_abi::Int16> gOpen;
control_abi::Int16 gNextId = 3;

// Text past 127 characters is cut off, so a long port name shortens the entry instead of
// overrunning the buffer.
void Note(const char* format, auto... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  gRecord.calls.emplace_back(text);
}

bool IsOpen(control_abi::Int16 id) { return gOpen.count(id) != 0; }
control_abi::Int16 DoneIfOpen(control_abi::Int16 id) { return IsOpen(id) ? 0 : -1; }

}  // namespace

void Reset() {
  gScript = Script{};
  gRecord = Record{};
  gOpen.clear();
  gNextId = 3;
}
Script& GetScript() { return gScript; }
Record& GetRecord() { return gRecord; }

}  // namespace fake_comm

using namespace fake_comm;

extern "C" {

control_abi::Int16 OpenComm(const char* portName, control_abi::UInt16 receiveQueueSize,
                            control_abi::UInt16 transmitQueueSize) {
  Note("OpenComm(%s,%u,%u)", portName, unsigned{receiveQueueSize}, unsigned{transmitQueueSize});
  // A scripted result does not enter gOpen or advance gNextId, so even a positive one does not
  // open a port for the calls that follow.
  if (gScript.openResult) return *gScript.openResult;
  gOpen.insert(gNextId);
  return gNextId++;
}

control_abi::Int16 CloseComm(control_abi::Int16 id) {
  Note("CloseComm(%d)", id);
  if (!IsOpen(id)) return -1;
  // A scripted failure leaves the id open, so later calls with it still succeed.
  if (gScript.closeResult == 0) gOpen.erase(id);
  return gScript.closeResult;
}

control_abi::Int16 GetCommState(control_abi::Int16 id, CommDeviceControl* dcb) {
  Note("GetCommState(%d)", id);
  if (!IsOpen(id) || gScript.getStateResult != 0) return -1;
  *dcb = gScript.deviceState;
  // Must follow the copy, which would otherwise leave the script's own Id in the block.
  dcb->Id = id;
  return 0;
}

control_abi::Int16 SetCommState(const CommDeviceControl* dcb) {
  Note("SetCommState(%d)", dcb->Id);
  // Kept even when the scripted result is a failure, so a test can see what was attempted.
  gRecord.setStates.push_back(*dcb);
  return gScript.setStateResult;
}

control_abi::UInt16* SetCommEventMask(control_abi::Int16 id, control_abi::UInt16 mask) {
  Note("SetCommEventMask(%d,0x%x)", id, unsigned{mask});
  // Static, so the returned pointer outlives the call; all ids share this one word.
  static control_abi::UInt16 eventWord = 0;
  return IsOpen(id) ? &eventWord : nullptr;
}

control_abi::UInt16 GetCommEventMask(control_abi::Int16 id, control_abi::Int16 mask) {
  Note("GetCommEventMask(%d,0x%x)", id, unsigned(mask));
  return 0;
}

control_abi::Int16 EnableCommNotification(control_abi::Int16 id, control_abi::WindowHandle window,
                                          control_abi::Int16 receiveThreshold, control_abi::Int16 transmitThreshold) {
  Note("EnableCommNotification(%d,%s,%d,%d)", id, window == nullptr ? "0" : "window", receiveThreshold,
       transmitThreshold);
  if (!IsOpen(id)) return 0;
  gRecord.notifiedWindow = window;
  return 1;
}

control_abi::Int16 EnableCommQuietReceive(control_abi::Int16 id, control_abi::Int16 on) {
  Note("EnableCommQuietReceive(%d,%d)", id, on);
  return DoneIfOpen(id);
}

control_abi::Int32 EscapeCommFunction(control_abi::Int16 id, control_abi::Int16 function) {
  Note("EscapeCommFunction(%d,%d)", id, function);
  return DoneIfOpen(id);
}

control_abi::Int16 SetCommBreak(control_abi::Int16 id) {
  Note("SetCommBreak(%d)", id);
  return DoneIfOpen(id);
}

control_abi::Int16 ClearCommBreak(control_abi::Int16 id) {
  Note("ClearCommBreak(%d)", id);
  return DoneIfOpen(id);
}

control_abi::Int16 FlushComm(control_abi::Int16 id, control_abi::Int16 queue) {
  Note("FlushComm(%d,%d)", id, queue);
  // Only the receive queue is emptied; the scripted transmitCount stays as it was.
  if (IsOpen(id) && queue == kCommReceiveQueue) gScript.receiveQueue.clear();
  return DoneIfOpen(id);
}

control_abi::Int16 GetCommError(control_abi::Int16 id, CommQueueStatus* status) {
  Note("GetCommError(%d)", id);
  control_abi::Int16 word = 0;
  // A word is used up by every call, even for a closed id or a null status.
  if (!gScript.errorWords.empty()) {
    word = gScript.errorWords.front();
    gScript.errorWords.pop_front();
  }
  if (status != nullptr) {
    *status = IsOpen(id) ? CommQueueStatus{static_cast<control_abi::UInt16>(gScript.receiveQueue.size()),
                                           gScript.transmitCount}
                         : CommQueueStatus{0, 0};
  }
  return word;
}

control_abi::Int16 ReadComm(control_abi::Int16 id, void* buffer, control_abi::Int16 size) {
  Note("ReadComm(%d,%d)", id, size);
  if (!IsOpen(id) || size <= 0) return 0;
  // Takes no more than is queued: with "abcdef" and size 4 the caller gets "abcd" and "ef" stays
  // for the next read.
  const auto count = std::min(gScript.receiveQueue.size(), static_cast<std::size_t>(size));
  std::memcpy(buffer, gScript.receiveQueue.data(), count);
  gScript.receiveQueue.erase(0, count);
  return static_cast<control_abi::Int16>(count);
}

control_abi::Int16 WriteComm(control_abi::Int16 id, const void* buffer, control_abi::Int16 size) {
  Note("WriteComm(%d,%d)", id, size);
  // Recorded before the open check, so bytes sent to a closed id show up here although the call
  // returns -1.
  gRecord.written.emplace_back(static_cast<const char*>(buffer), static_cast<std::size_t>(size));
  return IsOpen(id) ? size : -1;
}

}  // extern "C"

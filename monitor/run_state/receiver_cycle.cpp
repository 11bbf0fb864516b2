/*
 * Counts receiver cycles and calls the one registered observer after each.
 */
#include "monitor/run_state/receiver_cycle.h"

#include "monitor/run_state/run_state.h"

namespace monitor {
namespace {

std::function<void()>& Observer() {
  static std::function<void()> observer;
  return observer;
}

}  // namespace

void SetReceiverCycleObserver(std::function<void()> observer) { Observer() = std::move(observer); }

void NotifyReceiverCycle() {
  ++RunState().receiverCycles;
  // The count has already moved when the observer runs; an empty observer is skipped.
  if (Observer()) Observer()();
}

}  // namespace monitor

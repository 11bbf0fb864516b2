/*
 * Times how long waiting output goes without progress: Look starts, restarts or ends the clock in
 * since_, and Due derives the caller's next wake-up from it.
 */
#include "platform/comm/output_stall.h"

namespace comm {

void OutputStall::SetTimeout(std::chrono::milliseconds timeout) {
  timeout_ = timeout;
  since_.reset();
}

OutputStall::Verdict OutputStall::Look(bool waiting, bool moved, Clock::time_point now) {
  // Ahead of the early return, so movement ends the told state even with nothing waiting.
  if (moved) held_ = false;
  if (timeout_.count() == 0 || !waiting) {
    since_.reset();
    return Verdict::Wait;
  }
  if (moved || !since_) {
    since_ = now;
    return Verdict::Wait;
  }
  if (now - *since_ < timeout_) return Verdict::Wait;
  // Output that waits next gets a full timeout of its own.
  since_.reset();
  // Output queued while the line stays held goes the same way, untold.
  const bool told = held_;
  held_ = true;
  return told ? Verdict::Drop : Verdict::DropAndTell;
}

std::optional<OutputStall::Clock::time_point> OutputStall::Due() const {
  if (!since_) return std::nullopt;
  return *since_ + timeout_;
}

}  // namespace comm

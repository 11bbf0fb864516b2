/*
 * Loss places are absolute byte counts, so neither pushes nor pops ever have to adjust them.
 */
#include "platform/comm/receive_queue.h"

#include <algorithm>

namespace comm {

std::size_t ReceiveQueue::Push(const std::uint8_t* data, std::size_t n) {
  const std::size_t taken = ring_.Push(data, n);
  pushed_ += taken;
  // Losses with nothing taken in between are one place.
  if (taken < n && (losses_.empty() || losses_.back() != pushed_)) losses_.push_back(pushed_);
  return taken;
}

ReceiveQueue::Taken ReceiveQueue::Pop(std::uint8_t* out, std::size_t n) {
  std::size_t want = n;
  // With a loss at 8 and 5 bytes popped, a request for 5 is cut to 3.
  if (!losses_.empty()) want = std::min<std::size_t>(want, static_cast<std::size_t>(losses_.front() - popped_));
  Taken taken;
  taken.count = ring_.Pop(out, want);
  popped_ += taken.count;
  if (!losses_.empty() && losses_.front() == popped_) {
    losses_.pop_front();
    taken.reachedLoss = true;
  }
  return taken;
}

void ReceiveQueue::Clear() {
  // Dropped bytes count as popped, so popped_ stays comparable with later loss places.
  popped_ += ring_.size();
  ring_.Clear();
  losses_.clear();
}

}  // namespace comm

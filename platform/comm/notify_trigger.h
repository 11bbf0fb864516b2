#pragma once
// When a queue count is worth a notification. Edge-triggered, so that a
// program that does not read is not flooded, yet one that reads only part of
// the queue still hears of the rest.

#include <cstddef>

namespace comm {

// Receive: due when the count reaches the threshold while armed. Armed again
// when the count falls below the threshold, or when the program reads (then
// the count left is judged at once).
class ReceiveTrigger {
 public:
  // threshold < 0: never; 0 counts as 1; above the queue's capacity counts as
  // the capacity, so that a full queue still notifies.
  void Reset(int threshold, std::size_t capacity) {
    threshold_ = threshold < 0 ? 0 : threshold == 0 ? 1 : threshold;
    if (static_cast<std::size_t>(threshold_) > capacity) threshold_ = static_cast<int>(capacity);
    armed_ = true;
  }
  void Disable() { threshold_ = 0; }
  void OnRead() { armed_ = true; }
  // Returns true when a notification is due for this count.
  bool OnCount(std::size_t count) {
    if (threshold_ <= 0) return false;
    if (count < static_cast<std::size_t>(threshold_)) {
      armed_ = true;
      return false;
    }
    if (!armed_) return false;
    armed_ = false;
    return true;
  }

 private:
  int threshold_ = 0;  // 0: disabled
  bool armed_ = true;
};

// Transmit: due when the count falls below the threshold after it was at or
// above it.
class TransmitTrigger {
 public:
  void Reset(int threshold) {
    threshold_ = threshold;
    armed_ = false;
  }
  void Disable() { threshold_ = -1; }
  bool OnCount(std::size_t count) {
    if (threshold_ < 0) return false;
    if (count >= static_cast<std::size_t>(threshold_)) {
      armed_ = true;
      return false;
    }
    if (!armed_) return false;
    armed_ = false;
    return true;
  }

 private:
  int threshold_ = -1;  // negative: disabled
  bool armed_ = false;
};

}  // namespace comm

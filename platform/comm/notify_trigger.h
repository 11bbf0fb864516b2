#pragma once
// When a queue count is worth a notification. Edge-triggered, so that a
// program that does not read is not flooded, yet one that reads only part of
// the queue still hears of the rest.

#include <chrono>
#include <cstddef>
#include <optional>

namespace comm {

// Fires once when its condition turns true; armed again while it is false,
// or explicitly.
class Edge {
 public:
  explicit Edge(bool armed) : armed_(armed) {}
  void Arm(bool armed = true) { armed_ = armed; }
  bool Update(bool active) {
    if (!active) {
      armed_ = true;
      return false;
    }
    const bool fire = armed_;
    armed_ = false;
    return fire;
  }

 private:
  bool armed_;
};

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
    edge_.Arm();
  }
  void Disable() { threshold_ = 0; }
  int Threshold() const { return threshold_; }  // 0: disabled
  void OnRead() { edge_.Arm(); }
  // Bytes are queued that the threshold alone would not announce.
  bool HoldsBack(std::size_t count) const {
    return threshold_ > 0 && count > 0 && count < static_cast<std::size_t>(threshold_);
  }
  // Returns true when a notification is due for this count.
  bool OnCount(std::size_t count) {
    return threshold_ > 0 && edge_.Update(count >= static_cast<std::size_t>(threshold_));
  }

 private:
  int threshold_ = 0;  // 0: disabled
  Edge edge_{true};
};

// Receive as a UART's receive timeout does it: bytes that stay below the
// threshold are announced once the line has been quiet for `interval` after
// the last of them came, and at once when a line end came with them, so
// that a receiver's sentence is handled as soon as it is whole.
// Pending from an arrival (or from bytes a read left) until a receive
// notice goes out.
class QuietDelivery {
 public:
  using Clock = std::chrono::steady_clock;

  void SetInterval(Clock::duration interval) { interval_ = interval; }
  void OnArrival(Clock::time_point now, bool endsLine = false) {
    pending_ = true;
    last_ = now;
    lineEnd_ = endsLine;
  }
  void Rearm() { pending_ = true; }       // bytes left unread: judged from the last arrival
  void Delivered() { pending_ = false; }  // a receive notice went out
  // When the notice falls due; nullopt when none is pending.
  std::optional<Clock::time_point> Due() const {
    if (!pending_) return std::nullopt;
    return lineEnd_ ? last_ : last_ + interval_;
  }

 private:
  Clock::duration interval_{};
  Clock::time_point last_{};
  bool pending_ = false;
  bool lineEnd_ = false;
};

// Bytes that end a line for the quiet receive: a LF, or a CR, which some
// receivers end their lines with alone. (A CR LF split over two reads
// announces twice; the second notice finds only the LF.)
inline bool EndsALine(const unsigned char* bytes, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (bytes[i] == '\n' || bytes[i] == '\r') return true;
  }
  return false;
}

// The quiet time for a line: four characters (of ten bits) at its speed, as
// a UART's receive timeout waits, but not under 20 ms. Line ends are
// announced without it, so the quiet time only serves bytes without one;
// below the gaps at which USB adapters and pseudo-terminals hand on one
// burst (up to 16 ms) it would announce every piece of it.
inline std::chrono::microseconds QuietInterval(unsigned bitsPerSecond) {
  constexpr std::chrono::microseconds kFloor{20000};
  if (bitsPerSecond == 0) return kFloor;
  const std::chrono::microseconds fourCharacters{40ULL * 1000000ULL / bitsPerSecond};
  return fourCharacters > kFloor ? fourCharacters : kFloor;
}

// Receive with handshake: the port stops reading the device while its queue
// has no more than `xoffLim` bytes of room, so that the system's buffer fills
// and the system drops RTS or sends XOFF, and reads again once the queue
// holds no more than `xonLim` bytes. The room kept is at most half the
// queue, and reading resumes below the point where it stopped.
class InputThrottle {
 public:
  void SetLimits(std::size_t capacity, std::size_t xonLim, std::size_t xoffLim) {
    const std::size_t room = xoffLim < capacity / 2 ? xoffLim : capacity / 2;
    stopAt_ = capacity - room;  // at least 1
    resumeAt_ = xonLim < stopAt_ ? xonLim : stopAt_ - 1;
  }
  // Returns whether reading stops at this count.
  bool Update(std::size_t count) {
    if (count >= stopAt_)
      held_ = true;
    else if (count <= resumeAt_)
      held_ = false;
    return held_;
  }
  bool Held() const { return held_; }

 private:
  std::size_t stopAt_ = 1;
  std::size_t resumeAt_ = 0;
  bool held_ = false;
};

// Transmit: due when the count falls below the threshold after it was at or
// above it.
class TransmitTrigger {
 public:
  void Reset(int threshold) {
    threshold_ = threshold;
    edge_.Arm(false);
  }
  void Disable() { threshold_ = -1; }
  bool OnCount(std::size_t count) {
    return threshold_ >= 0 && edge_.Update(count < static_cast<std::size_t>(threshold_));
  }

 private:
  int threshold_ = -1;  // negative: disabled
  Edge edge_{false};
};

}  // namespace comm

#pragma once
// Output that an RTS/CTS line does not take: held past the port's CTS
// timeout, the waiting output is dropped, and the stall is told once.

#include <chrono>
#include <optional>

namespace comm {

class OutputStall {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Verdict { Wait, Drop, DropAndTell };

  // 0: output may wait for ever.
  void SetTimeout(std::chrono::milliseconds timeout);
  // One look at the line: whether output waits (in the port or the system),
  // and whether the line took any since the last look.
  Verdict Look(bool waiting, bool moved, Clock::time_point now);
  // When the next look is due; none while nothing is watched.
  std::optional<Clock::time_point> Due() const;
  // A stall was told and the line has not moved since.
  bool Held() const { return held_; }

 private:
  std::chrono::milliseconds timeout_{0};
  std::optional<Clock::time_point> since_;  // output waiting without progress
  bool held_ = false;
};

}  // namespace comm

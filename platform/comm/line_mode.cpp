#include "platform/comm/line_mode.h"

#include <algorithm>

#include "platform/comm/notify_trigger.h"

namespace comm {

void LineMode::Allow(bool allowed, Clock::time_point now) {
  if (allowed && !allowed_) since_ = now;
  allowed_ = allowed;
}

void LineMode::OnBytes(const std::uint8_t* bytes, std::size_t length, ReadUntil readWith, Clock::time_point now) {
  if (length == 0) return;
  since_ = now;
  idle_ = false;
  if (readWith != ReadUntil::Any) {
    // A LF while CR ends the lines: they end in CR LF, and the LF alone
    // wakes the thread once a line, not twice.
    if (readWith == ReadUntil::LineFeedOrReturn && std::find(bytes, bytes + length, '\n') != bytes + length)
      end_ = ReadUntil::LineFeed;
    const std::uint8_t last = bytes[length - 1];
    const bool ended = last == '\n' || (last == '\r' && readWith == ReadUntil::LineFeedOrReturn);
    length_ = ended ? 0 : length_ + length;
    crPending_ = false;
    return;
  }
  for (std::size_t i = 0; i < length; ++i) {
    const std::uint8_t b = bytes[i];
    if (crPending_) {
      crPending_ = false;
      if (b != '\n') LineEnded(ReadUntil::LineFeedOrReturn);
    }
    if (b == '\n')
      LineEnded(ReadUntil::LineFeed);
    else if (b == '\r')
      crPending_ = true;
    else
      ++length_;
  }
}

void LineMode::LineEnded(ReadUntil end) {
  if (length_ > kLongestLine)
    streak_ = 0;
  else if (streak_ < kLinesToEnter)
    ++streak_;
  length_ = 0;
  end_ = end;
}

void LineMode::OnTimeout(std::size_t found) {
  if (found > 0)
    streak_ = 0;  // a line too long for its wait, or bytes without line ends
  else
    idle_ = true;  // a quiet line costs nothing raw, and its next bytes bring the lines back
}

ReadUntil LineMode::Wanted() const {
  if (!allowed_ || refused_ || idle_ || streak_ < kLinesToEnter) return ReadUntil::Any;
  return end_;
}

std::optional<LineMode::Clock::time_point> LineMode::Deadline(Clock::duration limit) const {
  if (Wanted() == ReadUntil::Any) return std::nullopt;
  return since_ + limit;
}

std::chrono::steady_clock::duration LineWaitLimit(unsigned bitsPerSecond, std::size_t threshold) {
  constexpr std::size_t kMostUnseen = 2000;  // of the system's 4095
  const std::chrono::microseconds floor = QuietInterval(bitsPerSecond);
  if (bitsPerSecond == 0) return floor;
  const std::size_t bytes = threshold > 0 ? std::min(threshold, kMostUnseen) : kMostUnseen;
  const std::chrono::microseconds time{bytes * 10ULL * 1000000ULL / bitsPerSecond};
  return std::max(time, floor);
}

}  // namespace comm

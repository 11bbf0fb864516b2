/*
 * Works out the playback timer's interval, the lines per tick and when a tick must stop reading.
 */
#include "monitor/recording/playback_decisions.h"

#include <algorithm>

namespace monitor {

int PlaybackIntervalMs(int playbackSpeed) {
  const int speed = std::clamp(playbackSpeed, 1, 10);
  // Adding half the divisor rounds to nearest: at speed 6, 1003 / 6 gives 167.
  return (1000 + speed / 2) / speed;
}

int LinesPerTick(int skipInterval) { return std::max(skipInterval, 0) + 1; }

bool TickReadingSpent(std::size_t bytesLeft, double startedAt, double now) {
  double elapsed = now - startedAt;
  // Past midnight: from 86399.98 to 0.03 gives -86399.95, corrected to 0.05.
  if (elapsed < 0) elapsed += 24 * 60 * 60;
  return bytesLeft == 0 || elapsed >= kTickReadSeconds;
}

}  // namespace monitor

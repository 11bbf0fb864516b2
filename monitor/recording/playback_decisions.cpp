/*
 * Sets the pace and reading limits of playback and sorts its lines.
 */
#include "monitor/recording/playback_decisions.h"

#include <algorithm>

#include "monitor/state/receiver_kind.h"

namespace monitor {

int PlaybackIntervalMs(int playbackSpeed) {
  const int speed = std::clamp(playbackSpeed, 1, 10);
  // Adding half the divisor rounds to the nearest: speed 6 gives 1003 / 6 = 167.
  return (1000 + speed / 2) / speed;
}

int LinesPerTick(int skipInterval) { return std::max(skipInterval, 0) + 1; }

bool TickReadingSpent(std::size_t bytesLeft, double startedAt, double now) {
  double elapsed = now - startedAt;
  // A negative difference is taken as passing midnight: 86399.5 to 0.5 gives 1 second.
  if (elapsed < 0) elapsed += 24 * 60 * 60;
  return bytesLeft == 0 || elapsed >= kTickReadSeconds;
}

PlayedLineKind ClassifyPlayedLine(std::string_view line) {
  if (line.empty()) return PlayedLineKind::Empty;
  switch (ClassifyLine(line)) {
    case LineKind::Ips:
      return PlayedLineKind::Ips;
    case LineKind::Rmc:
      return PlayedLineKind::Rmc;
    case LineKind::Other:
      break;
  }
  return PlayedLineKind::Other;
}

}  // namespace monitor

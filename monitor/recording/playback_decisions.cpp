#include "monitor/recording/playback_decisions.h"

#include <algorithm>

namespace monitor {
namespace {

// An IPS-3000 record without its CR LF.
constexpr std::size_t kIpsRecordLength = 108;

}  // namespace

int PlaybackIntervalMs(int playbackSpeed) {
  const int speed = std::clamp(playbackSpeed, 1, 10);
  return (1000 + speed / 2) / speed;
}

int LinesPerTick(int skipInterval) { return std::max(skipInterval, 0) + 1; }

PlayedLineKind ClassifyPlayedLine(std::string_view line) {
  if (line.empty()) return PlayedLineKind::Empty;
  if (line.starts_with("SONY") && line.size() == kIpsRecordLength) return PlayedLineKind::Ips;
  if (line.starts_with("$GPRMC")) return PlayedLineKind::Rmc;
  return PlayedLineKind::Other;
}

}  // namespace monitor

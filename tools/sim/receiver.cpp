/*
 * Moves a simulated receiver on by one second per call of Next and reports its state as a Fix. The
 * first call reports the starting state unmoved; each later one steps track, sky and other systems
 * first. Position and satellites keep moving through invalid fixes, while the time of the last
 * computation stands still.
 */
#include "tools/sim/receiver.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// The remainder keeps the azimuth below 360: 359.7 rounds to 360 and becomes 0.
ChannelReport Report(const Channel& c) {
  return ChannelReport{c.prn, static_cast<int>(std::lround(c.elevationDeg)),
                       static_cast<int>(std::lround(c.azimuthDeg)) % 360, c.status, c.snrDbHz};
}

}  // namespace

// Members are set up in the order the class declares them, and track and sky draw from the same
// rng_: swapping them changes what a seed gives.
Receiver::Receiver(const ReceiverConfig& config)
    : config_(config),
      rng_(config.seed),
      track_(TrackStart(config.latDeg, config.lonDeg, rng_)),
      anchor_(track_),
      sky_(SkyStart(rng_)),
      systemsRng_(config.seed ^ 0x5A7E111E5ULL),
      systems_(SystemsStart(systemsRng_)) {
  lastComputedEpoch_ = config.startEpoch;
}

bool Receiver::ValidAt(std::int64_t index) const {
  if (index < config_.invalidStart) return false;
  // With invalidStart 3 and invalidEvery 5, fixes 0 to 2 are invalid, then 7, 12 and so on.
  if (config_.invalidEvery > 0 && (index - config_.invalidStart + 1) % config_.invalidEvery == 0) return false;
  return true;
}

Fix Receiver::Next() {
  if (index_ > 0) {
    track_ = config_.standing ? StandingFix(anchor_, kStandingSigmaM, rng_) : TrackStep(track_, rng_);
    sky_ = SkyStep(sky_, rng_);
    SystemsStep(systems_, systemsRng_);
    // Held within 0..5, so the letter reported below stays within 'A'..'F'.
    if (rng_.Chance(0.05)) tcxoStep_ = std::clamp(tcxoStep_ + (rng_.Chance(0.5) ? 1 : -1), 0, 5);
  }
  const std::int64_t epoch = config_.startEpoch + index_;

  Fix fix;
  fix.index = index_;
  fix.valid = ValidAt(index_);
  if (fix.valid) {
    everValid_ = true;
    lastComputedEpoch_ = epoch;
  }
  fix.time = UtcFromEpoch(epoch);
  fix.computedAt = UtcFromEpoch(lastComputedEpoch_);
  fix.timeSource = everValid_ ? TimeSource::Gps : TimeSource::Manual;
  fix.latDeg = track_.latDeg;
  fix.lonDeg = track_.lonDeg;
  fix.altitudeM = track_.altitudeM;
  fix.speedKmh = track_.speedKmh;
  fix.headingDeg = track_.headingDeg;
  for (std::size_t k = 0; k < fix.channels.size(); ++k) fix.channels[k] = Report(sky_.channels[k]);
  for (const SystemSky& s : systems_) {
    SystemReport& r = fix.systems.emplace_back(SystemReport{s.talker, s.systemId, {}});
    for (const Channel& c : s.channels) r.channels.push_back(Report(c));
  }
  fix.satellitesUsed = SatellitesInUse(sky_);
  // Fewer satellites spread over the sky give a worse dilution of precision.
  fix.dop = fix.valid ? std::min(99.9, 2.4 * std::sqrt(8.0 / std::max(1, fix.satellitesUsed))) : 99.9;
  fix.tcxo = everValid_ ? static_cast<char>('A' + tcxoStep_) : '_';
  fix.datum = config_.datum;
  ++index_;
  return fix;
}

}  // namespace sim

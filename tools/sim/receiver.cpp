/*
 * Produces simulated fixes a second apart, repeatable because all the random draws share one
 * seeded generator. Next reports the starting state first and afterwards moves the track and the
 * sky on before each fix. Validity then governs the dilution and the last computation time, while
 * position and channels are filled in either way.
 */
#include "tools/sim/receiver.h"

#include <algorithm>
#include <cmath>

namespace sim {

// The generator has to be declared ahead of the track and the sky: members initialise in
// declaration order, and both draw from it.
Receiver::Receiver(const ReceiverConfig& config)
    : config_(config), rng_(config.seed), track_(TrackStart(config.latDeg, config.lonDeg, rng_)), sky_(SkyStart(rng_)) {
  lastComputedEpoch_ = config.startEpoch;
}

bool Receiver::ValidAt(std::int64_t index) const {
  if (index < config_.invalidStart) return false;
  // With invalidStart 3 and invalidEvery 5, indexes 7, 12 and 17 are not valid.
  if (config_.invalidEvery > 0 && (index - config_.invalidStart + 1) % config_.invalidEvery == 0) return false;
  return true;
}

Fix Receiver::Next() {
  if (index_ > 0) {
    track_ = TrackStep(track_, rng_);
    sky_ = SkyStep(sky_, rng_);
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
  for (std::size_t k = 0; k < fix.channels.size(); ++k) {
    const Channel& c = sky_.channels[k];
    ChannelReport& r = fix.channels[k];
    r.prn = c.prn;
    r.elevationDeg = static_cast<int>(std::lround(c.elevationDeg));
    // 359.6 rounds to 360, which the remainder turns back into 0.
    r.azimuthDeg = static_cast<int>(std::lround(c.azimuthDeg)) % 360;
    r.status = c.status;
    r.snrDbHz = c.snrDbHz;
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

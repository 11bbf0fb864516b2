#include "tools/sim/sky.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {
namespace {

constexpr double kPi = std::numbers::pi;

bool Tracked(const Sky& sky, int prn) {
  return std::any_of(sky.channels.begin(), sky.channels.end(), [prn](const Channel& c) { return c.prn == prn; });
}

int FreePrn(const Sky& sky, Rng& rng) {
  for (;;) {
    const int prn = 1 + rng.Below(32);
    if (!Tracked(sky, prn)) return prn;
  }
}

// A satellite taken up by a channel: just below the horizon or somewhere in
// its pass, with the search for its signal beginning.
Channel Acquire(int prn, double phase, Rng& rng) {
  Channel c;
  c.prn = prn;
  c.phase = phase;
  c.phaseRate = kPi / rng.Uniform(240, 600);
  c.peakDeg = rng.Uniform(25, 88);
  c.azimuthDeg = rng.Uniform(0, 360);
  c.azimuthRate = rng.Uniform(-0.4, 0.4);
  c.status = ChannelStatus::Searching;
  c.secondsLeft = 1 + rng.Below(3);
  return c;
}

void Place(Channel& c) {
  c.elevationDeg = c.peakDeg * std::sin(c.phase);
  c.azimuthDeg = std::fmod(c.azimuthDeg + 360, 360);
}

int SignalFor(const Channel& c, Rng& rng) {
  switch (c.status) {
    case ChannelStatus::Searching:
      return 0;
    case ChannelStatus::Blocked:
      return rng.Below(6);
    case ChannelStatus::Synchronising:
      return 12 + rng.Below(10);
    default: {
      const double base = 30 + 16 * std::sin(std::max(0.0, c.elevationDeg) * kPi / 180);
      return std::clamp(static_cast<int>(std::lround(base + rng.Uniform(-3, 3))), 0, 50);
    }
  }
}

void AdvanceStatus(Channel& c, int unhealthyPrn, Rng& rng) {
  if (c.elevationDeg < 0) {
    c.status = ChannelStatus::Searching;
    c.secondsLeft = 1 + rng.Below(3);
    return;
  }
  if (c.secondsLeft > 0) --c.secondsLeft;
  switch (c.status) {
    case ChannelStatus::Searching:
      if (c.secondsLeft == 0) {
        c.status = ChannelStatus::Synchronising;
        c.secondsLeft = 1;
      }
      break;
    case ChannelStatus::Synchronising:
      if (c.secondsLeft == 0) {
        c.status = c.prn == unhealthyPrn ? ChannelStatus::Unhealthy : ChannelStatus::Measurable;
        c.secondsLeft = 1;
      }
      break;
    case ChannelStatus::Measurable:
      if (c.secondsLeft == 0) c.status = ChannelStatus::InUse;
      break;
    case ChannelStatus::Blocked:
      if (c.secondsLeft == 0) {
        c.status = ChannelStatus::Synchronising;
        c.secondsLeft = 1;
      }
      break;
    case ChannelStatus::InUse:
      // Buildings and trees shadow a low satellite more often than a high one.
      if (rng.Chance(c.elevationDeg < 20 ? 0.03 : 0.01)) {
        c.status = ChannelStatus::Blocked;
        c.secondsLeft = 2 + rng.Below(4);
      }
      break;
    case ChannelStatus::Unhealthy:
      break;
  }
}

}  // namespace

Sky SkyStart(Rng& rng) {
  Sky sky;
  for (auto& c : sky.channels) c.prn = 0;
  sky.unhealthyPrn = 1 + rng.Below(32);
  for (std::size_t k = 0; k < sky.channels.size(); ++k) {
    Channel& c = sky.channels[k];
    c = Acquire(FreePrn(sky, rng), rng.Uniform(0.2, kPi - 0.2), rng);
    // A warm start: most channels find their satellite at once, so that the
    // first fix comes after three seconds with enough satellites in use.
    c.secondsLeft = k < 5 ? 1 : 2;
    Place(c);
  }
  return sky;
}

Sky SkyStep(const Sky& from, Rng& rng) {
  Sky sky = from;
  for (auto& c : sky.channels) {
    c.phase += c.phaseRate;
    c.azimuthDeg += c.azimuthRate;
    if (c.phase > kPi + 0.05) {
      // Set well below the horizon: the channel takes up another satellite
      // that is about to rise.
      c.prn = 0;
      c = Acquire(FreePrn(sky, rng), -0.04, rng);
    }
    Place(c);
    AdvanceStatus(c, sky.unhealthyPrn, rng);
    c.snrDbHz = SignalFor(c, rng);
  }
  return sky;
}

int SatellitesInUse(const Sky& sky) {
  return static_cast<int>(std::count_if(sky.channels.begin(), sky.channels.end(),
                                        [](const Channel& c) { return c.status == ChannelStatus::InUse; }));
}

}  // namespace sim

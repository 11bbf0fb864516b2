#include "tools/sim/sky.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace sim {
namespace {

constexpr double kPi = std::numbers::pi;

// The numbers a set of channels may take up: GPS's 1..32, or another system's.
struct PrnRange {
  int first = 1;
  int count = 32;
};

bool Tracked(std::span<const Channel> channels, int prn) {
  return std::any_of(channels.begin(), channels.end(), [prn](const Channel& c) { return c.prn == prn; });
}

int FreePrn(std::span<const Channel> channels, PrnRange range, Rng& rng) {
  for (;;) {
    const int prn = range.first + rng.Below(range.count);
    if (!Tracked(channels, prn)) return prn;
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
    case ChannelStatus::Searching: return 0;
    case ChannelStatus::Blocked: return rng.Below(6);
    case ChannelStatus::Synchronising: return 12 + rng.Below(10);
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
    case ChannelStatus::Unhealthy: break;
  }
}

// Every channel one second on; a channel whose satellite has set well below
// the horizon takes up another one that is about to rise.
void StepChannels(std::span<Channel> channels, PrnRange range, int unhealthyPrn, Rng& rng) {
  for (auto& c : channels) {
    c.phase += c.phaseRate;
    c.azimuthDeg += c.azimuthRate;
    if (c.phase > kPi + 0.05) {
      c.prn = 0;
      c = Acquire(FreePrn(channels, range, rng), -0.04, rng);
    }
    Place(c);
    AdvanceStatus(c, unhealthyPrn, rng);
    c.snrDbHz = SignalFor(c, rng);
  }
}

// A warm start: most channels find their satellite at once, so that the
// first fix comes after three seconds with enough satellites in use.
void StartChannels(std::span<Channel> channels, PrnRange range, Rng& rng) {
  for (auto& c : channels) c.prn = 0;
  for (std::size_t k = 0; k < channels.size(); ++k) {
    Channel& c = channels[k];
    c = Acquire(FreePrn(channels, range, rng), rng.Uniform(0.2, kPi - 0.2), rng);
    c.secondsLeft = k < 5 ? 1 : 2;
    Place(c);
  }
}

}  // namespace

Sky SkyStart(Rng& rng) {
  Sky sky;
  sky.unhealthyPrn = 1 + rng.Below(32);
  StartChannels(sky.channels, PrnRange{}, rng);
  return sky;
}

Sky SkyStep(const Sky& from, Rng& rng) {
  Sky sky = from;
  StepChannels(sky.channels, PrnRange{}, sky.unhealthyPrn, rng);
  return sky;
}

int SatellitesInUse(const Sky& sky) {
  return static_cast<int>(std::count_if(sky.channels.begin(), sky.channels.end(),
                                        [](const Channel& c) { return c.status == ChannelStatus::InUse; }));
}

std::vector<SystemSky> SystemsStart(Rng& rng) {
  // In-view counts as a receiver in Japan sees them: QZSS's few satellites
  // stand high there.
  std::vector<SystemSky> systems = {
      {"GL", 2, 65, 24, std::vector<Channel>(6), 0},
      {"GA", 3, 1, 36, std::vector<Channel>(6), 0},
      {"GB", 4, 1, 63, std::vector<Channel>(7), 0},
      {"QZ", 5, 1, 7, std::vector<Channel>(3), 0},
  };
  for (SystemSky& s : systems) {
    s.unhealthyPrn = s.firstPrn + rng.Below(s.prnCount);
    StartChannels(s.channels, PrnRange{s.firstPrn, s.prnCount}, rng);
  }
  return systems;
}

void SystemsStep(std::vector<SystemSky>& systems, Rng& rng) {
  for (SystemSky& s : systems) StepChannels(s.channels, PrnRange{s.firstPrn, s.prnCount}, s.unhealthyPrn, rng);
}

}  // namespace sim

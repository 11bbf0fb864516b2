#pragma once
// The receiver's eight tracking channels. Satellites rise and set quicker
// than real ones (a pass takes minutes, not hours), so that elevations,
// azimuths and channel changes show within a short session.

#include <array>
#include <string>
#include <vector>

#include "monitor/state/ips_record.h"
#include "tools/sim/rng.h"

namespace sim {

enum class ChannelStatus : int {
  Searching = 0,
  Synchronising = 1,
  Measurable = 2,
  Blocked = 3,
  Unhealthy = 4,
  InUse = 5,
};

struct Channel {
  int prn = 1;  // 1..32
  double elevationDeg = 0;
  double azimuthDeg = 0;  // [0, 360)
  ChannelStatus status = ChannelStatus::Searching;
  int snrDbHz = 0;  // 0..50
  // Motion and state timing.
  double phase = 0;      // 0..pi over the pass; elevation = peak * sin(phase)
  double phaseRate = 0;  // per second
  double peakDeg = 0;
  double azimuthRate = 0;  // degrees per second
  int secondsLeft = 0;     // in the current status, for the timed ones
};

using monitor::ips::kChannelCount;  // the receiver's channels

struct Sky {
  std::array<Channel, kChannelCount> channels;
  int unhealthyPrn = 0;  // this satellite is reported unhealthy whenever tracked
};

Sky SkyStart(Rng& rng);
Sky SkyStep(const Sky& from, Rng& rng);
int SatellitesInUse(const Sky& sky);

// Another satellite system's satellites in view, for a multi-GNSS receiver:
// the same quick passes as the GPS channels, over the system's own numbers.
struct SystemSky {
  std::string talker;  // its GSV talker: "GL", "GA", "GB", "QZ"
  int systemId = 0;    // its GSA system id (NMEA 4.1): 2 GLONASS, 3 Galileo, 4 BeiDou, 5 QZSS
  int firstPrn = 1;    // the numbers it reports: firstPrn .. firstPrn + prnCount - 1
  int prnCount = 1;
  std::vector<Channel> channels;
  int unhealthyPrn = 0;
};

// GLONASS, Galileo, BeiDou and QZSS, each with a few satellites in view.
std::vector<SystemSky> SystemsStart(Rng& rng);
void SystemsStep(std::vector<SystemSky>& systems, Rng& rng);

}  // namespace sim

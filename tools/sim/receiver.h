#pragma once
// One simulated fix a second: what a receiver knows when it writes its output.
// The record and sentence builders turn a Fix into text; this model decides
// its content.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/rng.h"
#include "tools/sim/sky.h"
#include "tools/sim/utc_time.h"
#include "tools/sim/vehicle_motion.h"

namespace sim {

// Where the receiver's clock stands: set by hand before the first fix, then
// taken from the satellites (the IPS-3000 tells the two apart by the case of
// its weekday letter); Utc is the receiver's plain-UTC form.
enum class TimeSource { Manual, Gps, Utc };

struct ChannelReport {
  int prn = 1;
  int elevationDeg = 0;  // -90..90
  int azimuthDeg = 0;    // 0..359, clockwise from north
  ChannelStatus status = ChannelStatus::Searching;
  int snrDbHz = 0;
};

// Another system's satellites in view, as a multi-GNSS receiver reports them.
struct SystemReport {
  std::string talker;  // "GL", "GA", "GB", "QZ"
  int systemId = 0;    // GSA system id
  std::vector<ChannelReport> channels;
};

struct Fix {
  std::int64_t index = 0;  // 0 for the first fix after start
  UtcTime time;            // of this output
  UtcTime computedAt;      // of the last position computation
  TimeSource timeSource = TimeSource::Manual;
  bool valid = false;
  double latDeg = 0;
  double lonDeg = 0;
  double altitudeM = 0;
  double speedKmh = 0;
  double headingDeg = 0;
  std::array<ChannelReport, kChannelCount> channels;
  int satellitesUsed = 0;             // of the GPS channels
  std::vector<SystemReport> systems;  // the other systems, for multi-GNSS sentences
  double dop = 99.9;
  char tcxo = '_';   // "_" unlocked, "A".."Z" / "a".."z" offset up / down in 200 Hz steps
  char datum = 'A';  // WGS-84
};

struct ReceiverConfig {
  double latDeg = 0;
  double lonDeg = 0;
  std::int64_t startEpoch = 0;  // UTC time of the first fix
  std::uint64_t seed = 1;
  int invalidStart = 3;  // fixes before the first valid one
  int invalidEvery = 0;  // after the start, every n-th fix is not valid (0: none)
  char datum = 'A';
  bool standing = false;  // scatter around the start instead of driving
};

class Receiver {
 public:
  explicit Receiver(const ReceiverConfig& config);
  Fix Next();

 private:
  bool ValidAt(std::int64_t index) const;

  ReceiverConfig config_;
  Rng rng_;
  TrackPoint track_;
  TrackPoint anchor_;  // where a standing receiver stands
  Sky sky_;
  // The other systems move on their own generator, so that a seed's GPS
  // channels, track and records stay what they always were.
  Rng systemsRng_;
  std::vector<SystemSky> systems_;
  std::int64_t index_ = 0;
  bool everValid_ = false;
  std::int64_t lastComputedEpoch_ = 0;
  int tcxoStep_ = 2;
};

}  // namespace sim

#pragma once
// The monitor's view of the receiver beyond one line's texts: what the
// windows, the pictures and rovantis-decode's "receiver" object show. NMEA
// receivers fill it from GGA, GSA and GSV; an IPS-3000 record from its own
// fields and eight channels. Plain values, no decisions.

#include <array>
#include <optional>
#include <vector>

namespace monitor {

// The satellite window's status numbers (SatelliteStatusTexts, colours):
// the index a status letter gives ("A" + index).
enum class SatelliteStatus {
  Searching = 0,      // 衛星探査中, white
  Synchronising = 1,  // 衛星同期中, yellow
  Measurable = 2,     // 計測可能, cyan
  Blocked = 3,        // 電波遮断, grey
  Unhealthy = 4,      // 衛星不健康, red
  Used = 5,           // 衛星使用中, green
};

enum class Constellation { Gps, Glonass, Galileo, BeiDou, Qzss, Other };

enum class FixMode { None, TwoD, ThreeD };

struct SkySatellite {
  std::array<char, 2> talker{'G', 'P'};  // the GSV's talker ("GP", "GL", ...); "GP" for an IPS-3000 channel
  Constellation constellation = Constellation::Gps;
  int prn = 0;
  std::optional<int> elevation;  // degrees, -90..90; an IPS-3000 range's middle
  std::optional<int> azimuth;    // degrees, 0..359, clockwise from north
  std::optional<int> snr;        // dB-Hz (NMEA) or the IPS-3000's signal level
  bool used = false;             // in the fix
  SatelliteStatus status = SatelliteStatus::Searching;
  friend bool operator==(const SkySatellite&, const SkySatellite&) = default;
};

struct ReceiverView {
  std::optional<double> altitudeM;  // above mean sea level
  std::optional<double> geoidSeparationM;
  std::optional<int> satellitesUsed;
  std::optional<double> hdop, pdop, vdop;
  std::optional<FixMode> fixMode;
  // Satellites in view of every talker whose latest cycle is complete; none
  // until one is. Order: as the windows list them (used first, then by SNR).
  std::optional<std::vector<SkySatellite>> sky;
  friend bool operator==(const ReceiverView&, const ReceiverView&) = default;
};

}  // namespace monitor

#pragma once
// The simulator's command line.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/sim/faults.h"
#include "tools/sim/ips_record_builder.h"
#include "tools/sim/nmea_sentence.h"

namespace sim {

// What goes out on the line: chosen by the speed the reader set (9600 bit/s
// IPS-3000 records, 4800 bit/s NMEA sentences, nothing at other speeds), or
// fixed whatever the speed.
enum class OutputKind { FollowSpeed, Ips, Nmea };

struct Options {
  std::string linkPath;                           // empty: no link
  double latDeg = 35 + 39.0 / 60 + 29.5 / 3600;   // 35 39'29.5" N
  double lonDeg = 139 + 44.0 / 60 + 28.3 / 3600;  // 139 44'28.3" E
  std::optional<std::int64_t> startEpoch;         // none: the computer's UTC clock
  int rate = 1;                                   // fixes per second
  std::optional<std::int64_t> count;              // none: until stopped
  std::uint64_t seed = 1;
  OutputKind kind = OutputKind::FollowSpeed;
  bool pace = true;
  int invalidStart = 3;
  int invalidEvery = 0;
  char datum = 'A';
  ips::DisplayMode displayMode = ips::DisplayMode::DegreesDecimalMinutes;
  FaultOptions faults;
  nmea::CycleProfile cycle;  // what an NMEA second holds
  int nmeaSpeed = 0;         // the receiver's own speed (0: whatever the line is set to)
  bool standing = false;     // a receiver standing still, its fixes scattered around the start
  bool usbBursts = false;    // delivered as a USB adapter does: 64-byte packets a millisecond apart
};

struct ParsedOptions {
  std::optional<Options> options;  // none: see error, or help was asked for
  bool help = false;
  std::string error;
};

// Arguments without the program name.
ParsedOptions ParseOptions(std::span<const std::string_view> args);
std::string UsageText();

// Signed decimal degrees; a trailing hemisphere letter ("35.65N", "70.6W")
// stands for the sign.
std::optional<double> ParseDegrees(std::string_view text, char positive, char negative, double limit);

}  // namespace sim

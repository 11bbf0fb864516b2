#pragma once
// The IPS-3000 record: 108 characters and CR LF, one per fix. Monday
// 12 June 1995, 03:04:05 from GPS, a valid fix at 35 39'29.5" N 139 44'28.3" E:
//
//   SONY12950612b030405N3539295E1394428300045012087950612b030404B6B
//   AAAFAhjrEZJEJCUaBaAAXJrBKBaqDCQCBFWgJiFTC00A0   (one line, 108 characters)
//
#include <cstddef>
#include <string>

#include "monitor/state/ips_record.h"
#include "tools/sim/receiver.h"

namespace sim::ips {

// Field positions are the monitor's own (monitor/state/ips_record.h): the
// builders below write the fields in that order, and the tests read the
// output back through them.
using monitor::ips::kRecordLength;

inline constexpr const char* kRomVersionText = "12";

// The receiver's position output: degrees, minutes and thousandths of a
// minute after power-up; degrees, minutes, seconds and tenths after "@DMS".
// The record tells the two apart by its display-mode character.
enum class DisplayMode { DegreesDecimalMinutes, DegreesMinutesSeconds };
inline constexpr char kModeDecimalMinutes = '0';
inline constexpr char kModeSeconds = 'A';
// The monitor tells the modes apart by one comparison with "9".
static_assert(kModeDecimalMinutes <= '9' && kModeSeconds > '9');
char DisplayModeCode(DisplayMode mode);

// yymmddWhhmmss; W is "A".."G" (set by hand), "a".."g" (from GPS) or
// "0".."6" (UTC), each the weekday counted from Sunday.
std::string TimeField(const UtcTime& t, TimeSource source);

// "N"/"S" for a valid fix, "n"/"s" otherwise.
char LatitudeHemisphere(double latDeg, bool valid);
char LongitudeHemisphere(double lonDeg);
// ddmmsst / dddmmsst in DMS mode, ddmmmmm / dddmmmmm in decimal-minute mode.
std::string LatitudeDigits(double latDeg, DisplayMode mode);
std::string LongitudeDigits(double lonDeg, DisplayMode mode);

char SatelliteCode(int prn);       // "A".."X" 1..24, "a".."h" 25..32
char ElevationCode(int degrees);   // 10-degree bands, small letters below the horizon
char AzimuthCode(int degrees);     // 0..359 clockwise; small letters for the west half
char StatusCode(ChannelStatus s);  // "A".."F"
char SignalCode(int snrDbHz);      // "A" + level, level = snr / 2 (0..25)
char DopCode(double dop);          // "A".."Q"
std::string ChannelGroup(const ChannelReport& c);

// The 108 characters of the record (no line end).
std::string Record(const Fix& fix, DisplayMode mode);
// The record with its CR LF, as sent on the line.
std::string Line(const Fix& fix, DisplayMode mode);

}  // namespace sim::ips

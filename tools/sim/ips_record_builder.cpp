/*
 * Turns one simulated fix into the receiver's text record, writing numbers as zero-padded digits
 * and classes such as elevation or DOP as single letters. Record calls the field encoders in a
 * fixed order and Line adds the line end. Fields have no separators, so an encoder that returned
 * one character more or less would shift everything after it. No state is kept between calls: the
 * display mode is passed in, and the position digits and the mode character must come from the
 * same one.
 */
#include "tools/sim/ips_record_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sim::ips {
namespace {

// The width is only a minimum: a larger value comes out longer, so callers bring it into range
// first.
std::string Digits(long long value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, value);
  return buf;
}

// Degrees (2 or 3 digits) and the rest of the 7- or 8-character position.
std::string AngleDigits(double deg, int degreeWidth, DisplayMode mode) {
  const double a = std::abs(deg);
  if (mode == DisplayMode::DegreesMinutesSeconds) {
    // Rounding once, in the smallest unit, lets a carry run through to minutes and degrees.
    // 35.6582 gives 1283695 tenths, split into 35, 39, 29 and 5: "3539295".
    const long long tenths = std::llround(a * 36000);  // tenths of an arc second
    return Digits(tenths / 36000, degreeWidth) + Digits(tenths / 600 % 60, 2) + Digits(tenths / 10 % 60, 2) +
           Digits(tenths % 10, 1);
  }
  const long long milli = std::llround(a * 60000);  // thousandths of an arc minute
  return Digits(milli / 60000, degreeWidth) + Digits(milli / 1000 % 60, 2) + Digits(milli % 1000, 3);
}

}  // namespace

char DisplayModeCode(DisplayMode mode) {
  return mode == DisplayMode::DegreesMinutesSeconds ? kModeSeconds : kModeDecimalMinutes;
}

std::string TimeField(const UtcTime& t, TimeSource source) {
  const int weekday = forms::Weekday(t);
  char w = '0';
  switch (source) {
    case TimeSource::Manual: w = static_cast<char>('A' + weekday); break;
    case TimeSource::Gps: w = static_cast<char>('a' + weekday); break;
    case TimeSource::Utc: w = static_cast<char>('0' + weekday); break;
  }
  return Digits(t.year % 100, 2) + Digits(t.month, 2) + Digits(t.day, 2) + w + Digits(t.hour, 2) + Digits(t.minute, 2) +
         Digits(t.second, 2);
}

// The letter's case is the validity flag; the longitude letter has none.
char LatitudeHemisphere(double latDeg, bool valid) {
  const bool south = latDeg < 0;
  if (valid) return south ? 'S' : 'N';
  return south ? 's' : 'n';
}

char LongitudeHemisphere(double lonDeg) { return lonDeg < 0 ? 'W' : 'E'; }

std::string LatitudeDigits(double latDeg, DisplayMode mode) { return AngleDigits(latDeg, 2, mode); }
std::string LongitudeDigits(double lonDeg, DisplayMode mode) { return AngleDigits(lonDeg, 3, mode); }

char SatelliteCode(int prn) {
  if (prn >= 1 && prn <= 24) return static_cast<char>('A' + prn - 1);
  if (prn >= 25 && prn <= 32) return static_cast<char>('a' + prn - 25);
  return ' ';
}

char ElevationCode(int degrees) {
  // Band 0 is 0..5, band i 10i-4..10i+5, band 9 86..90.
  const int a = std::min(std::abs(degrees), 90);
  const int band = a <= 5 ? 0 : std::min(9, (a + 4) / 10);
  return static_cast<char>((degrees < 0 ? 'a' : 'A') + band);
}

char AzimuthCode(int degrees) {
  // C++ keeps the dividend's sign in %, so 360 is added before the second one. 270 becomes -90 and
  // then (90 - 6) / 10 = 8, "i".
  int s = ((degrees % 360) + 360) % 360;
  if (s > 180) s -= 360;  // east positive, (-180, 180]
  if (s >= -5 && s <= 5) return 'A';
  if (s > 175 || s < -175) return 'r';
  if (s > 0) return static_cast<char>('A' + (s + 4) / 10);  // 6..15 "B" .. 166..175 "R"
  return static_cast<char>('a' + (-s - 6) / 10);            // -6..-15 "a" .. -166..-175 "q"
}

char StatusCode(ChannelStatus s) { return static_cast<char>('A' + static_cast<int>(s)); }

char SignalCode(int snrDbHz) { return static_cast<char>('A' + std::clamp(snrDbHz / 2, 0, 25)); }

char DopCode(double dop) {
  // Bands of the receiver's DOP classes: 1 .. 10, 11-12, 13-15, 16-20, 21-30,
  // 31-50, 51-99, 100 and more.
  const long long v = std::max(1LL, std::llround(dop));
  // 16 is "Q", kept when no upper bound below matches, that is from 100 up. 17 stops at the bound
  // 20, index 12, "M".
  int index = 16;
  if (v <= 10) {
    index = static_cast<int>(v - 1);
  } else {
    static constexpr int kUpper[] = {12, 15, 20, 30, 50, 99};
    for (int i = 0; i < 6; ++i) {
      if (v <= kUpper[i]) {
        index = 10 + i;
        break;
      }
    }
  }
  return static_cast<char>('A' + index);
}

std::string ChannelGroup(const ChannelReport& c) {
  return {SatelliteCode(c.prn), ElevationCode(c.elevationDeg), AzimuthCode(c.azimuthDeg), StatusCode(c.status),
          SignalCode(c.snrDbHz)};
}

std::string Record(const Fix& fix, DisplayMode mode) {
  std::string r;
  // The two spare bytes take the CR LF that Line appends.
  r.reserve(kRecordLength + 2);
  r += monitor::ips::kRecordMark;
  r += kRomVersionText;
  r += TimeField(fix.time, fix.timeSource);
  r += LatitudeHemisphere(fix.latDeg, fix.valid);
  r += LatitudeDigits(fix.latDeg, mode);
  r += LongitudeHemisphere(fix.lonDeg);
  r += LongitudeDigits(fix.lonDeg, mode);
  const long long alt = std::llround(fix.altitudeM);
  // The minus sign uses one of the five places: -12 m gives "-0012". Rounding comes first, so -0.4
  // m gives "00000".
  r += alt < 0 ? "-" + Digits(-alt, 4) : Digits(alt, 5);
  r += Digits(std::clamp(std::llround(fix.speedKmh), 0LL, 999LL), 3);
  // The remainder is taken after rounding, so 359.6 becomes "000" and not "360".
  r += Digits(std::llround(fix.headingDeg) % 360, 3);
  r += TimeField(fix.computedAt, fix.timeSource);
  r += DopCode(fix.dop);
  r += static_cast<char>('0' + std::clamp(fix.satellitesUsed, 0, 9));
  r += fix.datum;
  // Nothing pads or cuts the list: at five characters a channel, the header's sample record needs
  // eight channels to reach 108.
  for (const auto& c : fix.channels) r += ChannelGroup(c);
  r += fix.tcxo;
  r += "00";  // not read by the monitor
  r += DisplayModeCode(mode);
  r += '0';  // not read by the monitor
  return r;
}

std::string Line(const Fix& fix, DisplayMode mode) { return Record(fix, mode) + "\r\n"; }

}  // namespace sim::ips

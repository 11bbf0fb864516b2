/*
 * Turns one fix into the fixed-width text record that the monitor reads by position. record()
 * calls the field builders in the monitor's field order, and line() adds the line end. The
 * builders keep no state, so they can be called on their own and in any sequence; only record()
 * settles the layout. Since a reader finds a field by its offset, a builder that returned one
 * character more or less would shift all the fields after it.
 */
#include "tools/sim/ips_record_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sim::ips {
namespace {

std::string digits(long long value, int width) {
  char buf[32];
  // The width is a minimum: short values are padded with zeros, long ones are not cut, so the
  // field's length depends on the caller's range.
  std::snprintf(buf, sizeof buf, "%0*lld", width, value);
  return buf;
}

// Degrees (2 or 3 digits) and the rest of the 7- or 8-character position.
std::string angleDigits(double deg, int degreeWidth, DisplayMode mode) {
  const double a = std::abs(deg);
  if (mode == DisplayMode::DegreesMinutesSeconds) {
    // Rounding the whole angle once, before it is split, lets a carry run through every part: 35
    // 39'59.96" becomes 35 40'00.0", not 60 seconds. 35.658194 gives 1283695 tenths, split into
    // 35, 39, 29 and 5.
    const long long tenths = std::llround(a * 36000);  // tenths of an arc second
    return digits(tenths / 36000, degreeWidth) + digits(tenths / 600 % 60, 2) + digits(tenths / 10 % 60, 2) +
           digits(tenths % 10, 1);
  }
  const long long milli = std::llround(a * 60000);  // thousandths of an arc minute
  return digits(milli / 60000, degreeWidth) + digits(milli / 1000 % 60, 2) + digits(milli % 1000, 3);
}

}  // namespace

char displayModeCode(DisplayMode mode) {
  return mode == DisplayMode::DegreesMinutesSeconds ? kModeSeconds : kModeDecimalMinutes;
}

std::string timeField(const UtcTime& t, TimeSource source) {
  const int weekday = forms::weekday(t);
  char w = '0';
  // The source only picks the base character: Monday, weekday 1, is "B", "b" or "1".
  switch (source) {
    case TimeSource::Manual:
      w = static_cast<char>('A' + weekday);
      break;
    case TimeSource::Gps:
      w = static_cast<char>('a' + weekday);
      break;
    case TimeSource::Utc:
      w = static_cast<char>('0' + weekday);
      break;
  }
  return digits(t.year % 100, 2) + digits(t.month, 2) + digits(t.day, 2) + w + digits(t.hour, 2) +
         digits(t.minute, 2) + digits(t.second, 2);
}

char latitudeHemisphere(double latDeg, bool valid) {
  const bool south = latDeg < 0;
  if (valid) return south ? 'S' : 'N';
  return south ? 's' : 'n';
}

char longitudeHemisphere(double lonDeg) { return lonDeg < 0 ? 'W' : 'E'; }

std::string latitudeDigits(double latDeg, DisplayMode mode) { return angleDigits(latDeg, 2, mode); }
std::string longitudeDigits(double lonDeg, DisplayMode mode) { return angleDigits(lonDeg, 3, mode); }

char satelliteCode(int prn) {
  if (prn >= 1 && prn <= 24) return static_cast<char>('A' + prn - 1);
  if (prn >= 25 && prn <= 32) return static_cast<char>('a' + prn - 25);
  // The space keeps the channel group at five characters for a number outside 1..32.
  return ' ';
}

char elevationCode(int degrees) {
  // Band 0 is 0..5, band i 10i-4..10i+5, band 9 86..90.
  const int a = std::min(std::abs(degrees), 90);
  const int band = a <= 5 ? 0 : std::min(9, (a + 4) / 10);
  return static_cast<char>((degrees < 0 ? 'a' : 'A') + band);
}

char azimuthCode(int degrees) {
  // In C++ the remainder keeps the sign of the dividend, so 360 is added to bring negative angles
  // into 0..359.
  int s = ((degrees % 360) + 360) % 360;
  if (s > 180) s -= 360;  // east positive, (-180, 180]
  if (s >= -5 && s <= 5) return 'A';
  if (s > 175 || s < -175) return 'r';
  if (s > 0) return static_cast<char>('A' + (s + 4) / 10);  // 6..15 "B" .. 166..175 "R"
  // 300 degrees has become -60 here and gives (60 - 6) / 10 = 5, "f".
  return static_cast<char>('a' + (-s - 6) / 10);            // -6..-15 "a" .. -166..-175 "q"
}

// The letter comes from the enumerator's value, so reordering ChannelStatus changes what is sent.
char statusCode(ChannelStatus s) { return static_cast<char>('A' + static_cast<int>(s)); }

char signalCode(int snrDbHz) { return static_cast<char>('A' + std::clamp(snrDbHz / 2, 0, 25)); }

char dopCode(double dop) {
  // Bands of the receiver's DOP classes: 1 .. 10, 11-12, 13-15, 16-20, 21-30,
  // 31-50, 51-99, 100 and more.
  const long long v = std::max(1LL, std::llround(dop));
  // "Q" stands unless a lower band claims the value; 14 stops at the bound 15 and gives 11, "L".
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

std::string channelGroup(const ChannelReport& c) {
  return {satelliteCode(c.prn), elevationCode(c.elevationDeg), azimuthCode(c.azimuthDeg), statusCode(c.status),
          signalCode(c.snrDbHz)};
}

std::string record(const Fix& fix, DisplayMode mode) {
  std::string r;
  r.reserve(kRecordLength + 2);
  r += monitor::ips::kRecordMark;
  r += kRomVersionText;
  r += timeField(fix.time, fix.timeSource);
  r += latitudeHemisphere(fix.latDeg, fix.valid);
  r += latitudeDigits(fix.latDeg, mode);
  r += longitudeHemisphere(fix.lonDeg);
  r += longitudeDigits(fix.lonDeg, mode);
  const long long alt = std::llround(fix.altitudeM);
  // The minus sign takes one of the five places: 45 is "00045", -12 is "-0012".
  r += alt < 0 ? "-" + digits(-alt, 4) : digits(alt, 5);
  r += digits(std::clamp(std::llround(fix.speedKmh), 0LL, 999LL), 3);
  // 359.6 rounds to 360, which the remainder turns into "000".
  r += digits(std::llround(fix.headingDeg) % 360, 3);
  r += timeField(fix.computedAt, fix.timeSource);
  r += dopCode(fix.dop);
  // One character only, so ten or more satellites show as 9.
  r += static_cast<char>('0' + std::clamp(fix.satellitesUsed, 0, 9));
  r += fix.datum;
  // Five characters a channel; eight channels bring the record to its 108.
  for (const auto& c : fix.channels) r += channelGroup(c);
  r += fix.tcxo;
  r += "00";  // not read by the monitor
  r += displayModeCode(mode);
  r += '0';   // not read by the monitor
  return r;
}

std::string line(const Fix& fix, DisplayMode mode) { return record(fix, mode) + "\r\n"; }

}  // namespace sim::ips

#include "tools/sim/nmea_sentence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sim::nmea {
namespace {

constexpr double kKmhPerKnot = 1.852;

template <typename... Args>
std::string format(const char* fmt, Args... args) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

std::string angleField(double deg, int degreeWidth, char positive, char negative) {
  const long long units = std::llround(std::abs(deg) * 600000);  // ten-thousandths of a minute
  return format("%0*lld%02lld.%04lld,%c", degreeWidth, units / 600000, units / 10000 % 60, units % 10000,
                deg < 0 ? negative : positive);
}

std::string timeOf(const Fix& fix) {
  return format("%02d%02d%02d.00", fix.time.hour, fix.time.minute, fix.time.second);
}

// A receiver without a fix leaves the position fields empty until its first
// one, then keeps reporting the last position it had.
bool hasPosition(const Fix& fix) { return fix.timeSource != TimeSource::Manual; }

// Course to a tenth of a degree, never "360.0".
double course(const Fix& fix) { return std::fmod(std::round(fix.headingDeg * 10) / 10, 360.0); }

bool tracking(const ChannelReport& c) {
  return c.status != ChannelStatus::Searching && c.elevationDeg >= 0;
}

}  // namespace

std::string checksum(std::string_view body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return format("%02X", sum);
}

std::string sentence(std::string_view body) {
  std::string s = "$";
  s += body;
  s += '*';
  s += checksum(body);
  s += "\r\n";
  return s;
}

std::string latitudeField(double latDeg) { return angleField(latDeg, 2, 'N', 'S'); }
std::string longitudeField(double lonDeg) { return angleField(lonDeg, 3, 'E', 'W'); }

std::string rmc(const Fix& fix) {
  std::string b = "GPRMC," + timeOf(fix) + (fix.valid ? ",A," : ",V,");
  b += hasPosition(fix) ? latitudeField(fix.latDeg) + "," + longitudeField(fix.lonDeg) : ",,,";
  b += hasPosition(fix) ? format(",%05.1f,%05.1f,", fix.speedKmh / kKmhPerKnot, course(fix)) : ",,,";
  b += format("%02d%02d%02d", fix.time.day, fix.time.month, fix.time.year % 100);
  b += fix.valid ? ",,,A" : ",,,N";  // no magnetic variation; mode autonomous / no fix
  return sentence(b);
}

std::string gga(const Fix& fix) {
  std::string b = "GPGGA," + timeOf(fix) + ",";
  b += hasPosition(fix) ? latitudeField(fix.latDeg) + "," + longitudeField(fix.lonDeg) : ",,,";
  b += format(",%d,%02d,", fix.valid ? 1 : 0, fix.valid ? fix.satellitesUsed : 0);
  b += fix.valid ? format("%.1f,%.1f,M,39.0,M,,", fix.dop / 2, fix.altitudeM) : ",,M,,M,,";
  return sentence(b);
}

std::string gsa(const Fix& fix) {
  std::string b = fix.valid ? (fix.satellitesUsed >= 4 ? "GPGSA,A,3" : "GPGSA,A,2") : "GPGSA,A,1";
  int slots = 0;
  for (const auto& c : fix.channels) {
    if (fix.valid && c.status == ChannelStatus::InUse && slots < 12) {
      b += format(",%02d", c.prn);
      ++slots;
    }
  }
  for (; slots < 12; ++slots) b += ',';
  if (fix.valid) {
    b += format(",%.1f,%.1f,%.1f", fix.dop, fix.dop / 2, fix.dop * 0.8);
  } else {
    b += ",,,";
  }
  return sentence(b);
}

std::vector<std::string> gsv(const Fix& fix) {
  std::vector<const ChannelReport*> seen;
  for (const auto& c : fix.channels) {
    if (tracking(c)) seen.push_back(&c);
  }
  const int count = static_cast<int>(seen.size());
  const int total = std::max(1, (count + 3) / 4);
  std::vector<std::string> out;
  for (int n = 0; n < total; ++n) {
    std::string b = format("GPGSV,%d,%d,%02d", total, n + 1, count);
    for (int i = n * 4; i < std::min(count, n * 4 + 4); ++i) {
      const ChannelReport& c = *seen[static_cast<std::size_t>(i)];
      b += format(",%02d,%02d,%03d,", c.prn, c.elevationDeg, c.azimuthDeg);
      if (c.snrDbHz > 0) b += format("%02d", c.snrDbHz);
    }
    out.push_back(sentence(b));
  }
  return out;
}

std::string vtg(const Fix& fix) {
  if (!fix.valid) return sentence("GPVTG,,T,,M,,N,,K,N");
  return sentence(format("GPVTG,%05.1f,T,,M,%05.1f,N,%05.1f,K,A", course(fix), fix.speedKmh / kKmhPerKnot,
                         fix.speedKmh));
}

std::string group(const Fix& fix) {
  std::string out = rmc(fix) + gga(fix) + gsa(fix);
  for (const auto& s : gsv(fix)) out += s;
  out += vtg(fix);
  return out;
}

}  // namespace sim::nmea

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

std::string rmc(const Fix& fix, std::string_view talker) {
  std::string b = std::string(talker) + "RMC," + timeOf(fix) + (fix.valid ? ",A," : ",V,");
  b += hasPosition(fix) ? latitudeField(fix.latDeg) + "," + longitudeField(fix.lonDeg) : ",,,";
  b += hasPosition(fix) ? format(",%05.1f,%05.1f,", fix.speedKmh / kKmhPerKnot, course(fix)) : ",,,";
  b += format("%02d%02d%02d", fix.time.day, fix.time.month, fix.time.year % 100);
  b += fix.valid ? ",,,A" : ",,,N";  // no magnetic variation; mode autonomous / no fix
  return sentence(b);
}

std::string gga(const Fix& fix, std::string_view talker) {
  std::string b = std::string(talker) + "GGA," + timeOf(fix) + ",";
  b += hasPosition(fix) ? latitudeField(fix.latDeg) + "," + longitudeField(fix.lonDeg) : ",,,";
  b += format(",%d,%02d,", fix.valid ? 1 : 0, fix.valid ? fix.satellitesUsed : 0);
  b += fix.valid ? format("%.1f,%.1f,M,39.0,M,,", fix.dop / 2, fix.altitudeM) : ",,M,,M,,";
  return sentence(b);
}

std::string gsa(const Fix& fix, std::string_view talker) {
  std::string b = std::string(talker) + (fix.valid ? (fix.satellitesUsed >= 4 ? "GSA,A,3" : "GSA,A,2") : "GSA,A,1");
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

std::vector<std::string> gsv(const Fix& fix, std::string_view talker) {
  std::vector<const ChannelReport*> seen;
  for (const auto& c : fix.channels) {
    if (tracking(c)) seen.push_back(&c);
  }
  const int count = static_cast<int>(seen.size());
  const int total = std::max(1, (count + 3) / 4);
  std::vector<std::string> out;
  for (int n = 0; n < total; ++n) {
    std::string b = std::string(talker) + format("GSV,%d,%d,%02d", total, n + 1, count);
    for (int i = n * 4; i < std::min(count, n * 4 + 4); ++i) {
      const ChannelReport& c = *seen[static_cast<std::size_t>(i)];
      b += format(",%02d,%02d,%03d,", c.prn, c.elevationDeg, c.azimuthDeg);
      if (c.snrDbHz > 0) b += format("%02d", c.snrDbHz);
    }
    out.push_back(sentence(b));
  }
  return out;
}

std::string vtg(const Fix& fix, std::string_view talker) {
  if (!fix.valid) return sentence(std::string(talker) + "VTG,,T,,M,,N,,K,N");
  return sentence(std::string(talker) + format("VTG,%05.1f,T,,M,%05.1f,N,%05.1f,K,A", course(fix),
                                               fix.speedKmh / kKmhPerKnot, fix.speedKmh));
}

std::string zda(const Fix& fix, std::string_view talker) {
  return sentence(std::string(talker) +
                  format("ZDA,%s,%02d,%02d,%04d,00,00", timeOf(fix).c_str(), fix.time.day, fix.time.month, fix.time.year));
}

std::string shortRmc(const Fix& fix, std::string_view talker) {
  std::string b = std::string(talker) + "RMC," + format("%02d%02d%02d", fix.time.hour, fix.time.minute, fix.time.second);
  b += fix.valid ? ",A," : ",V,";
  if (hasPosition(fix)) {
    const auto angle = [](double deg, int width, char pos, char neg) {
      const long long units = std::llround(std::abs(deg) * 60000);  // thousandths of a minute
      return format("%0*lld%02lld.%03lld,%c", width, units / 60000, units / 1000 % 60, units % 1000, deg < 0 ? neg : pos);
    };
    b += angle(fix.latDeg, 2, 'N', 'S') + "," + angle(fix.lonDeg, 3, 'E', 'W');
    b += format(",%.1f,%.0f,", fix.speedKmh / kKmhPerKnot, course(fix));
  } else {
    b += ",,,,,,";
  }
  b += format("%02d%02d%02d,,", fix.time.day, fix.time.month, fix.time.year % 100);
  return sentence(b);
}

std::string padding(std::size_t bytes, std::string_view talker) {
  // "$ttTXT,01,01,02," and "*hh" CR LF around the text.
  constexpr std::size_t kFrame = 22;
  if (bytes < kFrame) return {};
  return sentence(std::string(talker) + "TXT,01,01,02," + std::string(bytes - kFrame, 'x'));
}

std::string group(const Fix& fix) { return cycle(fix, CycleProfile{}); }

std::string cycle(const Fix& fix, const CycleProfile& profile) {
  const bool mixed = profile.talker == Talker::Mixed;
  const std::string_view fixTalker = profile.talker == Talker::Gp ? "GP" : "GN";
  std::vector<std::string> sky = gsv(fix, mixed ? "GP" : fixTalker);
  if (mixed) {
    for (std::string& s : gsv(fix, "GL")) sky.push_back(std::move(s));
  }
  std::vector<std::string> order;
  const auto add = [&](std::string s) { order.push_back(std::move(s)); };
  const auto addSky = [&] {
    add(gsa(fix, fixTalker));
    for (std::string& s : sky) add(std::move(s));
  };
  switch (profile.opener) {
    case Opener::Rmc:
      add(rmc(fix, fixTalker));
      add(gga(fix, fixTalker));
      addSky();
      add(vtg(fix, fixTalker));
      break;
    case Opener::Gga:
      add(gga(fix, fixTalker));
      addSky();
      add(rmc(fix, fixTalker));
      add(vtg(fix, fixTalker));
      break;
    case Opener::Zda:
      add(zda(fix, fixTalker));
      add(gga(fix, fixTalker));
      addSky();
      add(rmc(fix, fixTalker));
      add(vtg(fix, fixTalker));
      break;
  }
  std::string out;
  if (profile.bytes <= 0) {
    for (const std::string& s : order) out += s;
    return out;
  }
  // The RMC sentence always goes out, in its short form when the budget is
  // small; the others in their order as long as they fit, then padding.
  const std::size_t budget = static_cast<std::size_t>(profile.bytes);
  const std::string rmcLine = rmc(fix, fixTalker);
  std::size_t left = budget > rmcLine.size() ? budget - rmcLine.size() : 0;
  const bool shortForm = budget < rmcLine.size();
  for (const std::string& s : order) {
    if (s == rmcLine) {
      out += shortForm ? shortRmc(fix, fixTalker) : s;
    } else if (s.size() <= left) {
      out += s;
      left -= s.size();
    }
  }
  while (out.size() < budget) {
    const std::string pad = padding(std::min<std::size_t>(budget - out.size(), kMaxSentence), fixTalker);
    if (pad.empty() || out.size() + pad.size() > budget) break;
    out += pad;
  }
  return out;
}

}  // namespace sim::nmea

/*
 * Builds the NMEA sentences for one fix and joins them into one second of output. Each sentence
 * function assembles a body without "$" or checksum and passes it through Sentence, which frames
 * it. Cycle picks talkers and order from the profile, gathers the sentences in a list and then
 * sends them all or fits them to a byte budget. Two tests decide what is left blank: fix.valid for
 * the quality of the current fix, HasPosition for whether there is a position to repeat. Blank
 * fields keep their commas, because a reader finds fields by counting them.
 */
#include "tools/sim/nmea_sentence.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sim::nmea {
namespace {

constexpr double kKmhPerKnot = 1.852;

template <typename... Args>
std::string Format(const char* fmt, Args... args) {
  // snprintf cuts longer text at 127 characters, so this is for single fields and short runs of
  // them; longer bodies are joined from several calls.
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

std::string AngleField(double deg, int degreeWidth, char positive, char negative) {
  // One rounding in the smallest printed unit keeps minutes below 60, as a carry reaches the
  // degrees. 35.6582 gives 21394920 units: 35 degrees, 39 minutes, 4920, so "3539.4920,N".
  const long long units = std::llround(std::abs(deg) * 600000);  // ten-thousandths of a minute
  return Format("%0*lld%02lld.%04lld,%c", degreeWidth, units / 600000, units / 10000 % 60, units % 10000,
                deg < 0 ? negative : positive);
}

std::string TimeOf(const Fix& fix) {
  return Format("%02d%02d%02d.00", fix.time.hour, fix.time.minute, fix.time.second);
}

// A receiver without a fix leaves the position fields empty until its first
// one, then keeps reporting the last position it had.
bool HasPosition(const Fix& fix) { return fix.timeSource != TimeSource::Manual; }

// Course to a tenth of a degree, never "360.0".
double Course(const Fix& fix) { return std::fmod(std::round(fix.headingDeg * 10) / 10, 360.0); }

// Decides which satellites GSV lists; one exactly on the horizon still counts.
bool Tracking(const ChannelReport& c) { return c.status != ChannelStatus::Searching && c.elevationDeg >= 0; }

// Fix mode, up to 12 satellites in use, PDOP, HDOP, VDOP.
std::string GsaBody(const Fix& fix, std::span<const ChannelReport> channels, std::string_view talker) {
  // The mode comes from the whole fix, not from the channels passed in, so a system with two
  // satellites in use still reports 3 when the fix has four or more.
  std::string b = std::string(talker) + (fix.valid ? (fix.satellitesUsed >= 4 ? "GSA,A,3" : "GSA,A,2") : "GSA,A,1");
  int slots = 0;
  for (const auto& c : channels) {
    if (fix.valid && c.status == ChannelStatus::InUse && slots < 12) {
      b += Format(",%02d", c.prn);
      ++slots;
    }
  }
  // Fills the unused satellite fields, so the DOP values stay at the same field position. With six
  // satellites in use, six bare commas follow.
  for (; slots < 12; ++slots) b += ',';
  // HDOP is half the fix's DOP here and in Gga, so the two sentences agree; change both together.
  b += fix.valid ? Format(",%.1f,%.1f,%.1f", fix.dop, fix.dop / 2, fix.dop * 0.8) : std::string(",,,");
  return b;
}

}  // namespace

std::string Checksum(std::string_view body) {
  unsigned sum = 0;
  // Without the cast a negative char would be sign-extended and the sum could need more than two
  // hex digits.
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  return Format("%02X", sum);
}

std::string Sentence(std::string_view body) {
  std::string s = "$";
  s += body;
  s += '*';
  s += Checksum(body);
  s += "\r\n";
  return s;
}

std::string LatitudeField(double latDeg) { return AngleField(latDeg, 2, 'N', 'S'); }
std::string LongitudeField(double lonDeg) { return AngleField(lonDeg, 3, 'E', 'W'); }

std::string Rmc(const Fix& fix, std::string_view talker) {
  std::string b = std::string(talker) + "RMC," + TimeOf(fix) + (fix.valid ? ",A," : ",V,");
  // After a lost fix the status is V but the last position is still sent. The three commas stand
  // for four empty fields: latitude, N/S, longitude, E/W.
  b += HasPosition(fix) ? LatitudeField(fix.latDeg) + "," + LongitudeField(fix.lonDeg) : ",,,";
  b += HasPosition(fix) ? Format(",%05.1f,%05.1f,", fix.speedKmh / kKmhPerKnot, Course(fix)) : ",,,";
  b += Format("%02d%02d%02d", fix.time.day, fix.time.month, fix.time.year % 100);
  b += fix.valid ? ",,,A" : ",,,N";  // no magnetic variation; mode autonomous / no fix
  return Sentence(b);
}

std::string Gga(const Fix& fix, std::string_view talker) {
  std::string b = std::string(talker) + "GGA," + TimeOf(fix) + ",";
  b += HasPosition(fix) ? LatitudeField(fix.latDeg) + "," + LongitudeField(fix.lonDeg) : ",,,";
  b += Format(",%d,%02d,", fix.valid ? 1 : 0, fix.valid ? fix.satellitesUsed : 0);
  // Both forms have seven fields; the units stay in place when their values are blank.
  b += fix.valid ? Format("%.1f,%.1f,M,39.0,M,,", fix.dop / 2, fix.altitudeM) : ",,M,,M,,";
  return Sentence(b);
}

std::string Gsa(const Fix& fix, std::string_view talker) { return Sentence(GsaBody(fix, fix.channels, talker)); }

std::vector<std::string> Gsv(const Fix& fix, std::string_view talker) { return Gsv(fix.channels, talker); }

std::vector<std::string> Gsv(std::span<const ChannelReport> channels, std::string_view talker) {
  std::vector<const ChannelReport*> seen;
  for (const auto& c : channels) {
    if (Tracking(c)) seen.push_back(&c);
  }
  const int count = static_cast<int>(seen.size());
  // Four satellites go in a sentence, rounded up: 8 need two, 9 need three. With none in view one
  // sentence still goes out, with count 00.
  const int total = std::max(1, (count + 3) / 4);
  std::vector<std::string> out;
  for (int n = 0; n < total; ++n) {
    std::string b = std::string(talker) + Format("GSV,%d,%d,%02d", total, n + 1, count);
    for (int i = n * 4; i < std::min(count, n * 4 + 4); ++i) {
      const ChannelReport& c = *seen[static_cast<std::size_t>(i)];
      b += Format(",%02d,%02d,%03d,", c.prn, c.elevationDeg, c.azimuthDeg);
      // Without a signal the field stays empty; its comma is already written.
      if (c.snrDbHz > 0) b += Format("%02d", c.snrDbHz);
    }
    out.push_back(Sentence(b));
  }
  return out;
}

std::string SystemGsa(const Fix& fix, std::span<const ChannelReport> channels, int systemId, std::string_view talker) {
  return Sentence(GsaBody(fix, channels, talker) + Format(",%d", systemId));
}

Fix AllSystems(const Fix& fix) {
  // The copy already counts the GPS satellites in use, so only the other systems are added. The
  // channel list stays GPS only, and Cycle writes the others from fix.systems.
  Fix all = fix;
  for (const SystemReport& s : fix.systems) {
    all.satellitesUsed +=
        static_cast<int>(std::count_if(s.channels.begin(), s.channels.end(), [](const ChannelReport& c) {
          return c.status == ChannelStatus::InUse && c.elevationDeg >= 0;
        }));
  }
  // DOP falls with the square root of the count: 8 satellites give 2.4, 32 give 1.2. The lower
  // bound of 1 prevents a division by zero.
  if (fix.valid) all.dop = std::min(99.9, 2.4 * std::sqrt(8.0 / std::max(1, all.satellitesUsed)));
  return all;
}

std::string Vtg(const Fix& fix, std::string_view talker) {
  // Unlike RMC, which repeats course and speed after a lost fix, VTG blanks them as soon as the
  // fix is invalid.
  if (!fix.valid) return Sentence(std::string(talker) + "VTG,,T,,M,,N,,K,N");
  return Sentence(std::string(talker) +
                  Format("VTG,%05.1f,T,,M,%05.1f,N,%05.1f,K,A", Course(fix), fix.speedKmh / kKmhPerKnot, fix.speedKmh));
}

std::string Zda(const Fix& fix, std::string_view talker) {
  return Sentence(std::string(talker) + Format("ZDA,%s,%02d,%02d,%04d,00,00", TimeOf(fix).c_str(), fix.time.day,
                                               fix.time.month, fix.time.year));
}

std::string ShortRmc(const Fix& fix, std::string_view talker) {
  std::string b =
      std::string(talker) + "RMC," + Format("%02d%02d%02d", fix.time.hour, fix.time.minute, fix.time.second);
  b += fix.valid ? ",A," : ",V,";
  if (HasPosition(fix)) {
    const auto angle = [](double deg, int width, char pos, char neg) {
      // Rounded again from the degrees at this coarser unit; cutting a digit off the longer field
      // would not round.
      const long long units = std::llround(std::abs(deg) * 60000);  // thousandths of a minute
      return Format("%0*lld%02lld.%03lld,%c", width, units / 60000, units / 1000 % 60, units % 1000,
                    deg < 0 ? neg : pos);
    };
    b += angle(fix.latDeg, 2, 'N', 'S') + "," + angle(fix.lonDeg, 3, 'E', 'W');
    b += Format(",%.1f,%.0f,", fix.speedKmh / kKmhPerKnot, Course(fix));
  } else {
    // Six commas, as many as the position, speed and course above write, so the date stays in its
    // field.
    b += ",,,,,,";
  }
  b += Format("%02d%02d%02d,,", fix.time.day, fix.time.month, fix.time.year % 100);
  return Sentence(b);
}

std::string Padding(std::size_t bytes, std::string_view talker) {
  // "$ttTXT,01,01,02," and "*hh" CR LF around the text.
  constexpr std::size_t kFrame = 22;
  if (bytes < kFrame) return {};
  return Sentence(std::string(talker) + "TXT,01,01,02," + std::string(bytes - kFrame, 'x'));
}

std::string Group(const Fix& fix) { return Cycle(fix, CycleProfile{}); }

std::string Cycle(const Fix& gpsFix, const CycleProfile& profile) {
  const bool mixed = profile.talker == Talker::Mixed;
  const bool gnss = profile.talker == Talker::Gnss;
  // Only the Gnss profile merges the other systems; every sentence below must use this copy so
  // that satellite count and DOP agree.
  const Fix fix = gnss ? AllSystems(gpsFix) : gpsFix;
  const std::string_view fixTalker = profile.talker == Talker::Gp ? "GP" : "GN";
  std::vector<std::string> used;
  std::vector<std::string> sky = Gsv(fix, mixed || gnss ? "GP" : fixTalker);
  if (gnss) {
    used.push_back(SystemGsa(fix, fix.channels, 1));
    for (const SystemReport& s : fix.systems) {
      used.push_back(SystemGsa(fix, s.channels, s.systemId));
      for (std::string& g : Gsv(s.channels, s.talker)) sky.push_back(std::move(g));
    }
  } else {
    used.push_back(Gsa(fix, fixTalker));
  }
  if (mixed) {
    // The same GPS channels once more under the GL talker; fix.systems is not used for Mixed.
    for (std::string& s : Gsv(fix, "GL")) sky.push_back(std::move(s));
  }
  std::vector<std::string> order;
  const auto add = [&](std::string s) { order.push_back(std::move(s)); };
  // Moves the strings out of both lists, so it may run only once per cycle.
  const auto addSky = [&] {
    for (std::string& s : used) add(std::move(s));
    for (std::string& s : sky) add(std::move(s));
  };
  switch (profile.opener) {
    case Opener::Rmc:
      add(Rmc(fix, fixTalker));
      add(Gga(fix, fixTalker));
      addSky();
      add(Vtg(fix, fixTalker));
      break;
    case Opener::Gga:
      add(Gga(fix, fixTalker));
      addSky();
      add(Rmc(fix, fixTalker));
      add(Vtg(fix, fixTalker));
      break;
    case Opener::Zda:
      add(Zda(fix, fixTalker));
      add(Gga(fix, fixTalker));
      addSky();
      add(Rmc(fix, fixTalker));
      add(Vtg(fix, fixTalker));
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
  // Built again to know its size before the loop and to recognise it in the list by its text. Its
  // bytes are set aside first, wherever the opener puts it.
  const std::string rmcLine = Rmc(fix, fixTalker);
  std::size_t left = budget > rmcLine.size() ? budget - rmcLine.size() : 0;
  const bool shortForm = budget < rmcLine.size();
  for (const std::string& s : order) {
    if (s == rmcLine) {
      out += shortForm ? ShortRmc(fix, fixTalker) : s;
    } else if (s.size() <= left) {
      out += s;
      left -= s.size();
    }
  }
  // The short RMC goes out even when it exceeds the budget; this test then keeps the unsigned
  // subtraction below from wrapping. A remainder under 22 bytes ends the loop, since Padding
  // returns nothing for it.
  while (out.size() < budget) {
    const std::string pad = Padding(std::min<std::size_t>(budget - out.size(), kMaxSentence), fixTalker);
    if (pad.empty() || out.size() + pad.size() > budget) break;
    out += pad;
  }
  return out;
}

}  // namespace sim::nmea

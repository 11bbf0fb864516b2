/*
 * Builds the receiver's view from NMEA sentences one at a time, or from a whole IPS record at
 * once. ApplySentence drops silent talkers, then hands GGA, GSA and GSV to their own steps; what
 * has to outlive a sentence, such as open GSV cycles, finished skies and used satellites, stays in
 * SentenceMemory. RebuildSky makes the shown sky anew from that memory after a GSA, a finished GSV
 * cycle or a dropped talker. Sentences have to come in the order received, since GSA runs and GSV
 * message numbers are judged by their neighbours.
 */
#include "monitor/display/receiver_sentences.h"

#include <algorithm>
#include <cstdlib>

#include "monitor/state/decimal_reader.h"
#include "monitor/state/ips_record.h"
#include "monitor/state/rmc_sentence.h"

namespace monitor {
namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

// GSA fields, counted from 1 as the parsed sentence counts them.
constexpr int kGsaFixType = 3;  // 1 none, 2 2D, 3 3D
constexpr int kGsaFirstPrn = 4;
constexpr int kGsaPrnCount = 12;
constexpr int kGsaPdop = 16;
constexpr int kGsaHdop = 17;
constexpr int kGsaVdop = 18;
constexpr int kGsaSystem = 19;  // NMEA 4.1

// GGA fields.
constexpr int kGgaTime = 2;
constexpr int kGgaQuality = 7;
constexpr int kGgaSatellites = 8;
constexpr int kGgaHdop = 9;
constexpr int kGgaAltitude = 10;
constexpr int kGgaGeoidSeparation = 12;

// GSV fields: then four for each satellite, and with NMEA 4.1 a signal id last.
constexpr int kGsvTotal = 2;
constexpr int kGsvNumber = 3;
constexpr int kGsvFirstSatellite = 5;
constexpr int kGsvGroup = 4;
// A GSV that announces more messages than this is refused and its open cycle dropped.
constexpr int kMostGsvMessages = 9;

// Both times are seconds since midnight, so a span across midnight comes out negative and gets a
// day added: since 86398 and now 3 give -86395, then 5. This holds for spans shorter than a day.
double Elapsed(double since, double now) {
  double elapsed = now - since;
  if (elapsed < 0) elapsed += kSecondsPerDay;
  return elapsed;
}

// A short talker is padded with blanks, so two talkers can be compared as plain pairs of
// characters.
std::array<char, 2> TalkerOf(std::string_view talker) {
  return {talker.size() > 0 ? talker[0] : ' ', talker.size() > 1 ? talker[1] : ' '};
}

bool Between(int value, int low, int high) { return value >= low && value <= high; }

// The talker is not compared: number 70 in a GSA from GN marks number 70 in a GSV from GL, because
// both resolve to GLONASS.
bool IsUsed(const SentenceMemory& memory, const SkySatellite& s) {
  return std::any_of(memory.used.begin(), memory.used.end(),
                     [&](const UsedSatellite& u) { return u.constellation == s.constellation && u.prn == s.prn; });
}

// The sky of every talker's latest whole cycle, marked from the GSAs.
void RebuildSky(const SentenceMemory& memory, ReceiverView& view) {
  // No sky at all differs from an empty one: a finished cycle that listed no satellite still gives
  // a sky, with nothing in it.
  if (memory.skies.empty()) {
    view.sky.reset();
    return;
  }
  std::vector<SkySatellite> sky;
  for (const TalkerSky& t : memory.skies) {
    for (SkySatellite s : t.satellites) {
      s.used = IsUsed(memory, s);
      // The test is whether an SNR is present, not its size, so an SNR of 0 still counts as
      // Measurable.
      s.status = s.used ? SatelliteStatus::Used : s.snr ? SatelliteStatus::Measurable : SatelliteStatus::Searching;
      // One satellite heard on two signals is one satellite: its strongest.
      const auto same = std::find_if(sky.begin(), sky.end(), [&](const SkySatellite& o) {
        return o.constellation == s.constellation && o.prn == s.prn && o.talker == s.talker;
      });
      // Here -1 stands for no SNR, below the 0 to 99 a GSV can give. SNRs of 30 and 42 for one
      // satellite leave the entry with 42; a tie keeps the first.
      if (same == sky.end()) {
        sky.push_back(s);
      } else if (s.snr.value_or(-1) > same->snr.value_or(-1)) {
        *same = s;
      }
    }
  }
  OrderSky(sky);
  view.sky = std::move(sky);
}

bool DropSilentTalkers(double now, SentenceMemory& memory, ReceiverView& view) {
  // The limit itself is still allowed: a talker whose last whole cycle is exactly 5 seconds old
  // stays.
  const auto silent = [&](const TalkerSky& t) { return Elapsed(t.heardAt, now) > kTalkerSilenceSeconds; };
  if (std::none_of(memory.skies.begin(), memory.skies.end(), silent)) return false;
  std::erase_if(memory.skies, silent);
  RebuildSky(memory, view);
  return true;
}

std::optional<FixMode> FixModeOf(std::string_view field) {
  if (field == "1") return FixMode::None;
  if (field == "2") return FixMode::TwoD;
  if (field == "3") return FixMode::ThreeD;
  return std::nullopt;
}

void ApplyGga(const nmea::Sentence& s, SentenceMemory& memory, ReceiverView& view) {
  view.altitudeM = DecimalValue(s[kGgaAltitude]);
  view.geoidSeparationM = DecimalValue(s[kGgaGeoidSeparation]);
  view.satellitesUsed = WholeValue(s[kGgaSatellites]);
  // An empty HDOP leaves the last one, which may come from a GSA; altitude, separation and
  // satellite count above are replaced even by none.
  if (const std::optional<double> hdop = DecimalValue(s[kGgaHdop])) view.hdop = hdop;
  memory.ggaTime = std::string(s[kGgaTime]);
  // Without GSA the quality tells whether there is a fix, the altitude its kind.
  if (!memory.gsaHeard) {
    const std::optional<int> quality = WholeValue(s[kGgaQuality]);
    if (!quality) {
      view.fixMode.reset();
    } else {
      // Quality 0 means no fix even when an altitude is given; quality 1 gives ThreeD with an
      // altitude and TwoD without.
      view.fixMode = *quality == 0 ? FixMode::None : view.altitudeM ? FixMode::ThreeD : FixMode::TwoD;
    }
  }
}

void ApplyGsa(const nmea::Sentence& s, SentenceMemory& memory, ReceiverView& view) {
  // GSAs that follow each other form one run: the first empties the used list and the others add
  // to it, until ApplySentence closes the run at any other line. One GSA for GPS and one for
  // GLONASS thus leave both systems' satellites marked.
  const bool first = !memory.gsaOpen;
  if (first) memory.used.clear();
  memory.gsaOpen = true;
  memory.gsaHeard = true;
  const std::optional<Constellation> system = SystemOf(s[kGsaSystem]);
  for (int k = kGsaFirstPrn; k < kGsaFirstPrn + kGsaPrnCount; ++k) {
    const std::optional<int> prn = WholeValue(s[k]);
    if (!prn || *prn <= 0) continue;
    // The system field, where given, decides over the talker: number 5 from GN is GPS by its
    // range, but Galileo when the field is 3.
    const UsedSatellite u{system ? *system : ConstellationOf(s.talker, *prn), *prn};
    if (std::find(memory.used.begin(), memory.used.end(), u) == memory.used.end()) memory.used.push_back(u);
  }
  // The systems' GSAs of one cycle tell one solution; the best mode stands for it.
  const std::optional<FixMode> mode = FixModeOf(s[kGsaFixType]);
  // The first GSA of a run sets the mode even to none, so an old fix does not outlive it. Later
  // ones fill a missing mode or raise it: 2D then 3D gives 3D, 3D then 2D stays 3D. The comparison
  // relies on FixMode being declared from None up to ThreeD.
  if (first || !view.fixMode || (mode && *mode > *view.fixMode)) view.fixMode = mode;
  // Unlike the mode, the DOPs are those of the latest GSA, none included.
  view.pdop = DecimalValue(s[kGsaPdop]);
  view.hdop = DecimalValue(s[kGsaHdop]);
  view.vdop = DecimalValue(s[kGsaVdop]);
  RebuildSky(memory, view);
}

// Serves the SNR as well as the angles. A value out of range counts as missing and is not clamped,
// so an azimuth of 400 gives none.
std::optional<int> Angle(std::string_view field, int low, int high) {
  const std::optional<int> value = WholeValue(field);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// True when a whole cycle replaced its talker's list.
bool ApplyGsv(const nmea::Sentence& s, double now, SentenceMemory& memory, ReceiverView& view) {
  const std::array<char, 2> talker = TalkerOf(s.talker);
  // Satellites start at field 5 and take four fields each, and one field left over is the signal
  // id. A count of 20 gives 16 / 4 = 4 satellites and no signal; a count of 21 gives 4 satellites,
  // remainder 1, and field 21 as the signal.
  const int groups = (s.count - kGsvFirstSatellite + 1) / kGsvGroup;
  const bool hasSignal = s.count >= kGsvFirstSatellite - 1 && (s.count - kGsvFirstSatellite + 1) % kGsvGroup == 1;
  const std::string signal = hasSignal ? std::string(s[s.count]) : std::string();
  const std::optional<int> total = WholeValue(s[kGsvTotal]);
  const std::optional<int> number = WholeValue(s[kGsvNumber]);

  // An open cycle belongs to a talker and a signal together, so messages for two signals of one
  // talker may interleave without breaking each other.
  auto cycle = std::find_if(memory.cycles.begin(), memory.cycles.end(),
                            [&](const GsvCycle& c) { return c.talker == talker && c.signal == signal; });
  const bool fits = total && number && Between(*total, 1, kMostGsvMessages) && Between(*number, 1, *total);
  if (!fits) {
    // Numbers that make no sense cost only the cycle being collected; the talker's last whole list
    // stays in the sky.
    if (cycle != memory.cycles.end()) memory.cycles.erase(cycle);
    return false;
  }
  // Message 1 starts over even when a cycle is still open, which discards whatever that one had
  // collected.
  if (*number == 1) {
    if (cycle == memory.cycles.end()) {
      GsvCycle started;
      started.talker = talker;
      started.signal = signal;
      cycle = memory.cycles.insert(memory.cycles.end(), std::move(started));
    }
    cycle->total = *total;
    cycle->received = 0;
    cycle->satellites.clear();
  } else if (cycle == memory.cycles.end() || cycle->total != *total || cycle->received + 1 != *number) {
    // Out of order, a message lost: the cycle is not shown half.
    if (cycle != memory.cycles.end()) memory.cycles.erase(cycle);
    // Example: after message 1 of 3 comes message 3. Received + 1 is 2, not 3, so the cycle goes,
    // and later messages are refused until a new message 1.
    return false;
  }
  for (int g = 0; g < groups; ++g) {
    const int at = kGsvFirstSatellite + g * kGsvGroup;
    const std::optional<int> prn = WholeValue(s[at]);
    // A group without a number is passed over, but the message still counts as received.
    if (!prn || *prn <= 0) continue;
    SkySatellite sat;
    sat.talker = talker;
    sat.prn = *prn;
    sat.constellation = ConstellationOf(s.talker, *prn);
    sat.elevation = Angle(s[at + 1], -90, 90);
    sat.azimuth = Angle(s[at + 2], 0, 359);
    sat.snr = Angle(s[at + 3], 0, 99);
    cycle->satellites.push_back(sat);
  }
  cycle->received = *number;
  if (*number < *total) return false;

  auto sky = std::find_if(memory.skies.begin(), memory.skies.end(),
                          [&](const TalkerSky& t) { return t.talker == talker && t.signal == signal; });
  if (sky == memory.skies.end()) {
    TalkerSky heard;
    heard.talker = talker;
    heard.signal = signal;
    sky = memory.skies.insert(memory.skies.end(), std::move(heard));
  }
  // The list has to be moved out before the erase below destroys the cycle.
  sky->satellites = std::move(cycle->satellites);
  // Only a finished cycle renews this time, so a talker whose cycles keep breaking off leaves the
  // sky as a silent one does.
  sky->heardAt = now;
  memory.cycles.erase(cycle);
  RebuildSky(memory, view);
  return true;
}

// The order in which Constellation is declared decides between satellites of equal SNR; moving an
// enumerator reorders the sky.
constexpr int ConstellationRank(Constellation c) { return static_cast<int>(c); }

}  // namespace

Constellation ConstellationOf(std::string_view talker, int prn) {
  // These talkers stand for a single system, so the number is not looked at; only GP and GN are
  // sorted by range.
  if (talker == "GL") return Constellation::Glonass;
  if (talker == "GA") return Constellation::Galileo;
  if (talker == "GB" || talker == "BD") return Constellation::BeiDou;
  if (talker == "GQ" || talker == "QZ") return Constellation::Qzss;
  if (talker == "GP" || talker == "GN") {
    if (Between(prn, 1, 32)) return Constellation::Gps;
    if (Between(prn, 65, 96)) return Constellation::Glonass;
    if (Between(prn, 193, 202)) return Constellation::Qzss;
    if (talker == "GN" && Between(prn, 301, 336)) return Constellation::Galileo;
    if (talker == "GN" && Between(prn, 401, 463)) return Constellation::BeiDou;
  }
  return Constellation::Other;
}

std::optional<Constellation> SystemOf(std::string_view id) {
  if (id == "1") return Constellation::Gps;
  if (id == "2") return Constellation::Glonass;
  if (id == "3") return Constellation::Galileo;
  if (id == "4") return Constellation::BeiDou;
  if (id == "5") return Constellation::Qzss;
  return std::nullopt;
}

std::optional<double> SentenceTimeOfDay(const ParsedLine& line) {
  if (line.kind != LineKind::Rmc && line.kind != LineKind::Gga) return std::nullopt;
  const std::string_view time = line.sentence[2];
  if (time.size() < 6) return std::nullopt;
  // Only the first six characters count and fractions of a second are dropped: "123519.50" gives
  // (12 * 60 + 35) * 60 + 19 = 45319.
  const std::optional<int> hhmmss = WholeValue(time.substr(0, 6));
  if (!hhmmss || *hhmmss < 0) return std::nullopt;
  const int hours = *hhmmss / 10000;
  const int minutes = *hhmmss / 100 % 100;
  return static_cast<double>((hours * 60 + minutes) * 60 + *hhmmss % 100);
}

void OrderSky(std::vector<SkySatellite>& sky) {
  // The sort is stable, so satellites equal in all four keys, such as one reported by two talkers,
  // keep their order.
  std::stable_sort(sky.begin(), sky.end(), [](const SkySatellite& a, const SkySatellite& b) {
    if (a.used != b.used) return a.used;
    if (a.snr.value_or(-1) != b.snr.value_or(-1)) return a.snr.value_or(-1) > b.snr.value_or(-1);
    if (a.constellation != b.constellation)
      return ConstellationRank(a.constellation) < ConstellationRank(b.constellation);
    return a.prn < b.prn;
  });
}

SentenceEffect ApplySentence(const ParsedLine& line, double now, SentenceMemory& memory, ReceiverView& view) {
  SentenceEffect effect;
  const bool gsa = line.kind == LineKind::Gsa && line.ChecksumAccepted();
  // Stands ahead of the early return, because a refused or unrelated line also ends the run;
  // otherwise the next GSA would add to an old list.
  if (!gsa) memory.gsaOpen = false;
  if (line.kind == LineKind::Other || line.kind == LineKind::Ips || !line.ChecksumAccepted()) return effect;
  // The first sentence after another receiver's records: its view is that receiver's.
  if (!memory.heard) view = ReceiverView{};
  memory.heard = true;
  // Silence is checked only when an accepted NMEA sentence arrives, and before that sentence is
  // applied, so even an RMC can change the view.
  effect.viewChanged = DropSilentTalkers(now, memory, view);
  effect.used = true;
  switch (line.kind) {
    case LineKind::Rmc:
      memory.rmcHeard = true;
      memory.rmcDate = std::string(rmc::Field(line.sentence, rmc::kDateField));
      effect.cycleEnd = true;
      // Leaves before fillsWindows is set: a receiver that sends nothing but RMC gives no altitude
      // or sky and does not take over the windows.
      return effect;
    case LineKind::Gga:
      ApplyGga(line.sentence, memory, view);
      // Once an RMC has been heard, it alone ends the cycle; counting the GGA too would end each
      // cycle twice.
      effect.cycleEnd = !memory.rmcHeard;
      effect.viewChanged = true;
      break;
    case LineKind::Gsa:
      ApplyGsa(line.sentence, memory, view);
      effect.viewChanged = true;
      break;
    case LineKind::Gsv:
      // The flag is only raised here, so a GSV in mid-cycle does not wipe out the change a dropped
      // talker reported.
      if (ApplyGsv(line.sentence, now, memory, view)) effect.viewChanged = true;
      break;
    case LineKind::Ips:
    case LineKind::Other: break;
  }
  if (!memory.fillsWindows) effect.viewChanged = true;  // the windows fill from now on
  memory.fillsWindows = true;
  return effect;
}

std::optional<int> ElevationOfCode(unsigned char code) {
  int band = 0;
  int sign = 1;
  if (code >= 'A' && code <= 'J') {
    band = code - 'A';
  } else if (code >= 'a' && code <= 'j') {
    band = code - 'a';
    sign = -1;
  } else {
    return std::nullopt;
  }
  // The outer bands are narrower, hence their own middles: 0..5 gives 3 and 86..90 gives 88.
  // Between them "E" is band 4, 36..45, with middle 40, and "e" gives -40.
  const int middle = band == 0 ? 3 : band == 9 ? 88 : band * 10;
  return sign * middle;
}

std::optional<int> AzimuthOfCode(unsigned char code) {
  // Capitals count up from 0 and small letters count back from 360: "J" is 90, "a" is 350, "i" is
  // 360 - 90 = 270. The half turn has its own letter, "r".
  if (code >= 'A' && code <= 'R') return (code - 'A') * 10;
  if (code == 'r') return 180;
  if (code >= 'a' && code <= 'q') return 360 - (code - 'a' + 1) * 10;
  return std::nullopt;
}

unsigned char ElevationCodeOf(int degrees) {
  // Band 0 is 0..5, band i 10i-4..10i+5, band 9 86..90.
  const int a = std::min(std::abs(degrees), 90);
  // Adding 4 puts the band's edges at 6 and 15: 6 gives 10 / 10 = 1, 15 gives 19 / 10 = 1, 16
  // gives 2. So -40 becomes "e", which ElevationOfCode reads back as -40.
  const int band = a <= 5 ? 0 : std::min(9, (a + 4) / 10);
  return static_cast<unsigned char>((degrees < 0 ? 'a' : 'A') + band);
}

unsigned char AzimuthCodeOf(int degrees) {
  // A remainder takes the sign of its dividend, so 360 is added before the second one: -10 becomes
  // 350, and the next line brings it back to -10. An input of 270 becomes -90 and gives "i".
  int s = ((degrees % 360) + 360) % 360;
  if (s > 180) s -= 360;  // east positive, (-180, 180]
  // The bands around 0 and 180 have members on both sides of the sign, so they have to be settled
  // before the two formulas below.
  if (s >= -5 && s <= 5) return 'A';
  if (s > 175 || s < -175) return 'r';
  if (s > 0) return static_cast<unsigned char>('A' + (s + 4) / 10);  // 6..15 "B" .. 166..175 "R"
  return static_cast<unsigned char>('a' + (-s - 6) / 10);            // -6..-15 "a" .. -166..-175 "q"
}

ReceiverView IpsReceiverView(std::string_view record) {
  ReceiverView view;
  view.altitudeM = DecimalValue(ips::Field(record, ips::kAltitude));
  const unsigned char used = ips::FieldByte(record, ips::kSatellitesUsed);
  // The count is a single digit; any other byte leaves it unknown.
  if (used >= '0' && used <= '9') view.satellitesUsed = used - '0';
  std::vector<SkySatellite> sky;
  for (int k = 0; k < ips::kChannelCount; ++k) {
    const std::string_view group = ips::Field(record, ips::ChannelGroup(k));
    // A record cut short simply yields fewer satellites, and the reads by offset below stay inside
    // the group.
    if (group.size() < ips::kGroupLength) continue;
    const auto code = [&](std::size_t offset) { return static_cast<unsigned char>(group[offset]); };
    const unsigned char letter = code(ips::kGroupSatellite);
    int prn = 0;
    // "A" to "X" are 1 to 24 and "a" to "h" go on from 25 to 32; 0 is left for a letter that names
    // no satellite.
    if (letter >= 'A' && letter <= 'X') prn = letter - 'A' + 1;
    if (letter >= 'a' && letter <= 'h') prn = letter - 'a' + 25;
    if (prn == 0) continue;
    SkySatellite s;
    s.prn = prn;
    s.elevation = ElevationOfCode(code(ips::kGroupElevation));
    s.azimuth = AzimuthOfCode(code(ips::kGroupAzimuth));
    // Letters from "A" follow the declared order of SatelliteStatus up to Used; any other byte
    // leaves the default status.
    const int status = code(ips::kGroupStatus) - 'A';
    if (status >= 0 && status <= static_cast<int>(SatelliteStatus::Used))
      s.status = static_cast<SatelliteStatus>(status);
    s.used = s.status == SatelliteStatus::Used;
    const int level = code(ips::kGroupSignal) - 'A';
    if (level >= 0) s.snr = level;
    sky.push_back(s);
  }
  // Sorted like an NMEA sky, so a satellite's place no longer tells which channel it came from.
  OrderSky(sky);
  view.sky = std::move(sky);
  return view;
}

}  // namespace monitor

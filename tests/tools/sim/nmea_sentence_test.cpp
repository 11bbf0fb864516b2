/*
 * Builds sentences from fixes and reads them back with a checksum test and a field splitter
 * written here, so the builder is not judged by its own code. Single sentences are compared field
 * by field for hand-made fixes. Whole seconds come from a simulated receiver, are split into
 * lines, and are checked for order, comma counts, talkers and size. The last test also carries
 * state from second to second, to see satellites move and signal strength follow elevation.
 */
#include "tools/sim/nmea_sentence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/split_lines.h"

namespace sim::nmea {
namespace {

// Checked here without the code under test: XOR of the characters between
// "$" and "*", against the two hex digits after "*".
bool ChecksumRight(const std::string& s) {
  // The order of the tests matters: emptiness comes before s[0], and the missing star before the
  // sum. The 5 stands for the star, two digits, CR and LF, so nothing may follow the line end.
  const std::size_t star = s.rfind('*');
  if (s.empty() || s[0] != '$' || star == std::string::npos || star + 5 != s.size()) return false;
  unsigned x = 0;
  // The cast avoids sign extension of characters above 127, which keeps x within one byte and its
  // hex form within the three-byte buffer.
  for (std::size_t i = 1; i < star; ++i) x ^= static_cast<unsigned char>(s[i]);
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", x);
  return s.compare(star + 1, 2, hex) == 0 && s.compare(star + 3, 2, "\r\n") == 0;
}

// Expects a sentence with "$" in front and a "*" before the checksum. Field 0 is the address, such
// as GPRMC, so field numbers match the positions after the commas.
std::vector<std::string> Fields(const std::string& s) {
  std::vector<std::string> out;
  std::string body = s.substr(1, s.rfind('*') - 1);
  std::stringstream in(body);
  std::string f;
  while (std::getline(in, f, ',')) out.push_back(f);
  // getline reports no empty field after a final comma: "A,," yields "A" and one empty string. The
  // third field is added here, or sentences with empty ends would come out one short.
  if (!body.empty() && body.back() == ',') out.emplace_back();
  return out;
}

Fix FixAt(double lat, double lon, bool valid, TimeSource source) {
  Fix f;
  f.time = UtcFromEpoch(802926245);  // 1995-06-12 03:04:05
  f.timeSource = source;
  f.valid = valid;
  f.latDeg = lat;
  f.lonDeg = lon;
  f.altitudeM = 45.2;
  f.speedKmh = 22.78;
  f.headingDeg = 54.66;
  f.satellitesUsed = 6;
  f.dop = 2.4;
  // Each channel gets its own numbers, so a mixed-up one is visible. Channel 1 is satellite 4 at
  // elevation 5, azimuth 40, signal 31. Channel 0 is in use but at -5 degrees, and 6 and 7 are
  // only searching.
  for (int k = 0; k < kChannelCount; ++k) {
    f.channels[static_cast<std::size_t>(k)] =
        ChannelReport{k + 3, 10 * k - 5, 40 * k, k < 6 ? ChannelStatus::InUse : ChannelStatus::Searching, 30 + k};
  }
  return f;
}

TEST(NmeaSentence, KnownChecksum) {
  // The usual textbook sentence and its checksum.
  EXPECT_EQ(Checksum("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"), "6A");
  // Checksum may be used for the expected text here because the line above has pinned it to a
  // known value.
  EXPECT_EQ(Sentence("GPVTG,,T,,M,,N,,K,N"), "$GPVTG,,T,,M,,N,,K,N*" + Checksum("GPVTG,,T,,M,,N,,K,N") + "\r\n");
}

TEST(NmeaSentence, RmcFields) {
  struct Row {
    const char* what;
    Fix fix;
    std::vector<std::string> expected;
  };
  // Written as degrees plus minutes so the expected text can be read off: 35 degrees 39.491
  // minutes is 3539.4910. Likewise 22.78 km/h is 12.3 knots and heading 54.66 rounds to 054.7.
  const double lat = 35 + 39.491 / 60;
  const double lon = 139 + 44.47 / 60;
  // A fix that is not valid has two forms. With Gps time the last position, speed and course are
  // still sent, marked V and N. With Manual time those fields are empty, though their commas, the
  // time and the date remain.
  const Row rows[] = {
      {"valid north east",
       FixAt(lat, lon, true, TimeSource::Gps),
       {"GPRMC", "030405.00", "A", "3539.4910", "N", "13944.4700", "E", "012.3", "054.7", "120695", "", "", "A"}},
      {"valid south west",
       FixAt(-lat, -lon, true, TimeSource::Gps),
       {"GPRMC", "030405.00", "A", "3539.4910", "S", "13944.4700", "W", "012.3", "054.7", "120695", "", "", "A"}},
      {"fix lost: last position kept",
       FixAt(lat, lon, false, TimeSource::Gps),
       {"GPRMC", "030405.00", "V", "3539.4910", "N", "13944.4700", "E", "012.3", "054.7", "120695", "", "", "N"}},
      {"no fix yet: no position",
       FixAt(lat, lon, false, TimeSource::Manual),
       {"GPRMC", "030405.00", "V", "", "", "", "", "", "", "120695", "", "", "N"}},
      {"small degrees",
       FixAt(0.5, 7.25, true, TimeSource::Gps),
       {"GPRMC", "030405.00", "A", "0030.0000", "N", "00715.0000", "E", "012.3", "054.7", "120695", "", "", "A"}},
  };
  for (const Row& r : rows) {
    const std::string s = Rmc(r.fix);
    EXPECT_TRUE(ChecksumRight(s)) << s;
    EXPECT_EQ(Fields(s), r.expected) << r.what << ": " << s;
    // The monitor takes a sentence with at least eleven commas as complete.
    EXPECT_GE(std::count(s.begin(), s.end(), ','), 11) << s;
  }
}

TEST(NmeaSentence, EverySentenceOfManySecondsIsWellFormed) {
  for (const double lat : {35.658, -33.87}) {
    // The longitude's sign goes with the latitude's, north with east and south with west, so the
    // hemisphere checks below can both look at lat alone.
    Receiver rx(ReceiverConfig{lat, lat > 0 ? 139.74 : -70.65, 802926245, 3, 3, 7, 'A'});
    for (int i = 0; i < 300; ++i) {
      const Fix fix = rx.Next();
      const std::vector<std::string> ls = test::SplitLines(Group(fix));
      ASSERT_GE(ls.size(), 5u);
      EXPECT_EQ(ls.front().substr(0, 6), "$GPRMC") << "$GPRMC first, where the monitor finds it after a pause";
      EXPECT_EQ(ls.back().substr(0, 6), "$GPVTG");
      for (const std::string& s : ls) {
        ASSERT_TRUE(ChecksumRight(s)) << s;
        // The first "$" or "*" after the opening one must be the checksum's star, so neither may
        // appear inside the body.
        ASSERT_EQ(s.find_first_of("$*", 1), s.rfind('*')) << s;
        const auto commas = std::count(s.begin(), s.end(), ',');
        const std::string name = s.substr(1, 5);
        if (name == "GPGSV") {
          // Three commas lead to the header fields and each satellite adds four. A full sentence
          // of four satellites has 3 + 16 = 19.
          EXPECT_EQ((commas - 3) % 4, 0) << s;
        } else {
          // Empty fields keep their commas, so these counts hold with and without a fix.
          const std::map<std::string, long> expected = {{"GPRMC", 12}, {"GPGGA", 14}, {"GPGSA", 17}, {"GPVTG", 9}};
          ASSERT_TRUE(expected.count(name)) << s;
          EXPECT_EQ(commas, expected.at(name)) << s;
        }
        // Without a valid fix the position may be empty, so there would be no hemisphere letter to
        // find.
        if (fix.valid && (name == "GPRMC" || name == "GPGGA")) {
          EXPECT_NE(s.find(lat < 0 ? ",S," : ",N,"), std::string::npos) << s;
          EXPECT_NE(s.find(lat < 0 ? ",W," : ",E,"), std::string::npos) << s;
        }
      }
      EXPECT_EQ(Fields(ls.front())[2], fix.valid ? "A" : "V");
    }
  }
}

TEST(NmeaSentence, SatellitesInViewAndInUse) {
  const Fix f = FixAt(35, 139, true, TimeSource::Gps);
  // Channels 0 (below the horizon) and 6, 7 (searching) are not reported in view.
  const std::vector<std::string> v = Gsv(f);
  // Five satellites in view at four to a sentence make two, and both repeat the total 05.
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(Fields(v[0]), (std::vector<std::string>{"GPGSV", "2",  "1",  "05", "04",  "05", "040", "31", "05",  "15",
                                                    "080",   "32", "06", "25", "120", "33", "07",  "35", "160", "34"}));
  EXPECT_EQ(Fields(v[1]), (std::vector<std::string>{"GPGSV", "2", "2", "05", "08", "45", "200", "35"}));
  // Use is decided by status alone: satellite 03 is listed here although it is below the horizon
  // and absent from GSV. The six used are followed by empty places up to twelve, then the three
  // DOP values.
  EXPECT_EQ(Fields(Gsa(f)), (std::vector<std::string>{"GPGSA", "A", "3", "03", "04", "05", "06", "07", "08", "", "", "",
                                                      "", "", "", "2.4", "1.2", "1.9"}));
}

TEST(NmeaSentence, ReceiverProfilesOpenTheirSecondAndKeepTheirBudget) {
  struct Row {
    const char* what;
    CycleProfile profile;
    std::string first;              // the opening sentence's address
    std::vector<std::string> talk;  // talkers met, in order of first use
  };
  // A byte count of 0 sets no budget. At 65 bytes the second opens with RMC even though GGA was
  // asked for, and RMC must still occur exactly once.
  const Row rows[] = {
      {"RMC first, GPS", {Opener::Rmc, Talker::Gp, 0}, "$GPRMC", {"GP"}},
      {"GGA first", {Opener::Gga, Talker::Gp, 0}, "$GPGGA", {"GP"}},
      {"ZDA first, multi-GNSS", {Opener::Zda, Talker::Gn, 0}, "$GNZDA", {"GN"}},
      {"mixed talkers", {Opener::Rmc, Talker::Mixed, 0}, "$GNRMC", {"GN", "GP", "GL"}},
      {"65 bytes", {Opener::Gga, Talker::Gn, 65}, "$GNRMC", {"GN"}},
      {"600 bytes", {Opener::Gga, Talker::Gp, 600}, "$GPGGA", {"GP"}},
      {"1500 bytes", {Opener::Zda, Talker::Mixed, 1500}, "$GNZDA", {"GN", "GP", "GL"}},
      {"multi-GNSS", {Opener::Rmc, Talker::Gnss, 0}, "$GNRMC", {"GN", "GP", "GL", "GA", "GB", "QZ"}},
  };
  for (const Row& r : rows) {
    Receiver rx(ReceiverConfig{35.658, 139.74, 802926245, 3, 0, 0, 'A'});
    for (int second = 0; second < 60; ++second) {
      const Fix fix = rx.Next();
      const std::string out = Cycle(fix, r.profile);
      const std::vector<std::string> ls = test::SplitLines(out);
      ASSERT_FALSE(ls.empty()) << r.what;
      EXPECT_EQ(ls.front().substr(0, 6), r.first) << r.what;
      int rmcCount = 0;
      std::vector<std::string> talkers;
      for (const std::string& s : ls) {
        ASSERT_TRUE(ChecksumRight(s)) << r.what << ": " << s;
        ASSERT_LE(s.size(), kMaxSentence) << s;
        if (s.substr(3, 3) == "RMC") {
          ++rmcCount;
          EXPECT_GE(std::count(s.begin(), s.end(), ','), 11) << "complete for the monitor: " << s;
          EXPECT_EQ(Fields(s)[2], fix.valid ? "A" : "V") << s;
        }
        const std::string talker = s.substr(1, 2);
        // Records a talker only the first time it is met, so the comparison below checks the order
        // of the systems as well as which ones appear.
        if (std::find(talkers.begin(), talkers.end(), talker) == talkers.end()) talkers.push_back(talker);
      }
      EXPECT_EQ(rmcCount, 1) << r.what;
      EXPECT_EQ(talkers, r.talk) << r.what;
      if (r.profile.bytes > 0) {
        EXPECT_LE(out.size(), static_cast<std::size_t>(r.profile.bytes)) << r.what << ":\n" << out;
        // The budget must also be used: for 600 bytes the output has to be 578 to 600. Adding 22
        // on the left avoids an unsigned subtraction that could wrap.
        EXPECT_GE(out.size() + 22, static_cast<std::size_t>(r.profile.bytes)) << r.what << ":\n" << out;
      }
    }
  }
  EXPECT_EQ(Group(FixAt(35, 139, true, TimeSource::Gps)), Cycle(FixAt(35, 139, true, TimeSource::Gps), {}))
      << "the default second is the one the simulator always sent";
}

// A multi-GNSS second read back as a monitor would: every system's GSV
// cycle whole and in range, one GSA per system naming only its own
// satellites in use, GGA counting them all, a sky that moves and signals
// that rise with elevation.
TEST(NmeaSentence, MultiGnssSecondsDescribeEverySystemsSky) {
  struct System {
    std::string talker;
    int id, lo, hi;
  };
  // The satellite number ranges overlap, for example 1 to 7 in four of the systems, so a number
  // means nothing without its talker. The maps below are keyed by talker first for that reason.
  const std::vector<System> systems = {
      {"GP", 1, 1, 32}, {"GL", 2, 65, 88}, {"GA", 3, 1, 36}, {"GB", 4, 1, 63}, {"QZ", 5, 1, 7}};
  Receiver rx(ReceiverConfig{35.658, 139.74, 802926245, 3, 0, 0, 'A'});
  std::map<std::string, std::map<int, std::pair<int, int>>> firstSeen;  // talker -> prn -> (elevation, azimuth)
  int moved = 0;
  std::vector<std::pair<int, int>> elevationSnr;
  for (int second = 0; second < 120; ++second) {
    const std::vector<std::string> ls = test::SplitLines(Cycle(rx.Next(), {Opener::Rmc, Talker::Gnss, 0}));
    std::map<std::string, int> inView, gsvSeen, gsaUsed;
    std::map<std::string, std::set<int>> usedPrns;
    // Starts at -1 so that a second without a GGA cannot match a count of 0.
    int ggaUsed = -1, gsaCount = 0;
    for (const std::string& s : ls) {
      ASSERT_TRUE(ChecksumRight(s)) << s;
      ASSERT_LE(s.size(), kMaxSentence) << s;
      const std::vector<std::string> f = Fields(s);
      const std::string talker = f[0].substr(0, 2), kind = f[0].substr(2);
      if (kind == "GGA") ggaUsed = std::stoi(f[7]);
      if (kind == "GSA") {
        // An address, two mode fields, twelve satellite places and three DOPs make 18; the system
        // id is the nineteenth, at index 18.
        ASSERT_EQ(f.size(), 19u) << "system id after the DOPs: " << s;
        ++gsaCount;
        const int id = std::stoi(f[18]);
        const auto sys = std::find_if(systems.begin(), systems.end(), [id](const System& x) { return x.id == id; });
        ASSERT_NE(sys, systems.end()) << s;
        for (int i = 3; i < 15; ++i) {
          if (!f[static_cast<std::size_t>(i)].empty())
            usedPrns[sys->talker].insert(std::stoi(f[static_cast<std::size_t>(i)]));
        }
      }
      if (kind == "GSV") {
        const auto sys =
            std::find_if(systems.begin(), systems.end(), [&](const System& x) { return x.talker == talker; });
        ASSERT_NE(sys, systems.end()) << s;
        // The counter starts at 0 each second and is raised before the comparison, so a talker's
        // sentences must be numbered 1, 2, 3 without gaps or repeats.
        ASSERT_EQ(std::stoi(f[2]), ++gsvSeen[talker]) << "in order: " << s;
        inView[talker] = std::stoi(f[3]);
        ASSERT_EQ((f.size() - 4) % 4, 0u) << s;
        for (std::size_t i = 4; i + 3 < f.size(); i += 4) {
          const int prn = std::stoi(f[i]), el = std::stoi(f[i + 1]), az = std::stoi(f[i + 2]);
          EXPECT_TRUE(prn >= sys->lo && prn <= sys->hi) << s;
          EXPECT_TRUE(el >= 0 && el <= 90 && az >= 0 && az < 360) << s;
          if (!f[i + 3].empty()) elevationSnr.emplace_back(el, std::stoi(f[i + 3]));
          // try_emplace keeps the first position seen and leaves it alone afterwards. Each later
          // sighting at another place counts as moved, so one satellite can add many.
          auto [it, fresh] = firstSeen[talker].try_emplace(prn, el, az);
          if (!fresh && it->second != std::make_pair(el, az)) ++moved;
          // Relies on GSA coming before GSV within the second: usedPrns has to be filled already,
          // or the comparison after the loop would fail.
          if (usedPrns[talker].count(prn)) ++gsaUsed[talker];
        }
      }
    }
    EXPECT_EQ(gsaCount, 5) << "one GSA per system";
    int used = 0;
    for (const auto& [talker, prns] : usedPrns) {
      used += static_cast<int>(prns.size());
      EXPECT_EQ(gsaUsed[talker], static_cast<int>(prns.size())) << talker << ": in use means in view";
    }
    // The first five seconds are excused from these checks; the GSA and in-view checks above apply
    // from the start.
    if (second >= 5) {
      EXPECT_EQ(ggaUsed, used) << "GGA counts every system's satellites in use";
      for (const System& sys : systems) EXPECT_GT(inView[sys.talker], 0) << sys.talker << " at second " << second;
    }
  }
  EXPECT_GT(moved, 100) << "the sky changes";
  // Signal follows elevation: the high satellites' mean SNR above the low ones'.
  double low = 0, high = 0;
  int nLow = 0, nHigh = 0;
  for (const auto& [el, snr] : elevationSnr) {
    // Elevations from 25 to 60 count for neither group, which keeps the two means clearly apart.
    // The comma joins sum and count under one condition.
    if (el < 25) low += snr, ++nLow;
    if (el > 60) high += snr, ++nHigh;
  }
  // Guards the divisions below, which need at least one sample in each group.
  ASSERT_TRUE(nLow > 0 && nHigh > 0);
  EXPECT_GT(high / nHigh, low / nLow + 5);
}

}  // namespace
}  // namespace sim::nmea

/*
 * Passes argument lists to the option parser and looks at the result, which holds either filled
 * options or an error text, plus a help flag. Defaults are checked with no arguments at all. One
 * table pairs accepted arguments with a predicate on the parsed options, and another lists
 * arguments that must give no options and a message.
 */
#include "tools/sim/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace sim {
namespace {

// The views refer to string literals, which live as long as the program, so they stay valid while
// the result is examined.
ParsedOptions Parse(std::vector<std::string_view> args) { return ParseOptions(args); }

TEST(Options, Defaults) {
  const ParsedOptions p = Parse({});
  // Must be an ASSERT, because the lines below dereference the options. On failure it prints the
  // parser's own message.
  ASSERT_TRUE(p.options) << p.error;
  EXPECT_NEAR(p.options->latDeg, 35.658194, 1e-6);
  EXPECT_NEAR(p.options->lonDeg, 139.741194, 1e-6);
  EXPECT_EQ(p.options->rate, 1);
  // The count and the start time are unset by default rather than 0, so a caller can tell "not
  // given" from a value.
  EXPECT_FALSE(p.options->count);
  EXPECT_FALSE(p.options->startEpoch);
  EXPECT_EQ(p.options->kind, OutputKind::FollowSpeed);
  EXPECT_TRUE(p.options->pace);
  EXPECT_EQ(p.options->invalidStart, 3);
}

TEST(Options, AcceptedValues) {
  struct Row {
    std::vector<std::string_view> args;
    bool (*check)(const Options&);
  };
  // Values may follow as the next argument or after "=". A hemisphere letter supplies the sign, so
  // 33.87S equals -33.87. Giving --nmea-speed alone also switches the kind to Nmea, but an
  // explicit --kind wins whether it comes before or after; the last rows try both orders. A burst
  // size equal to its interval is allowed, as with 5 and 5.
  const Row rows[] = {
      {{"--lat", "-33.87", "--lon", "-70.65"},
       [](const Options& o) { return o.latDeg == -33.87 && o.lonDeg == -70.65; }},
      {{"--lat=33.87S", "--lon=70.65W"}, [](const Options& o) { return o.latDeg == -33.87 && o.lonDeg == -70.65; }},
      {{"--lat", "35N", "--lon", "139E"}, [](const Options& o) { return o.latDeg == 35 && o.lonDeg == 139; }},
      {{"--start-time", "1995-06-12T03:04:05Z"}, [](const Options& o) { return o.startEpoch == 802926245; }},
      {{"--rate", "50", "--count", "7", "--seed", "99"},
       [](const Options& o) { return o.rate == 50 && o.count == 7 && o.seed == 99; }},
      {{"--kind", "nmea", "--no-pace"}, [](const Options& o) { return o.kind == OutputKind::Nmea && !o.pace; }},
      {{"--display-mode", "dms"},
       [](const Options& o) { return o.displayMode == ips::DisplayMode::DegreesMinutesSeconds; }},
      {{"--link", "/tmp/x/com1", "--datum", "B"},
       [](const Options& o) { return o.linkPath == "/tmp/x/com1" && o.datum == 'B'; }},
      {{"--invalid-start", "0", "--invalid-every", "10"},
       [](const Options& o) { return o.invalidStart == 0 && o.invalidEvery == 10; }},
      {{"--garbage-every", "2", "--partial-every", "3", "--split-every", "4", "--split-pause", "900"},
       [](const Options& o) {
         return o.faults.garbageEvery == 2 && o.faults.partialEvery == 3 && o.faults.splitEvery == 4 &&
                o.faults.splitPauseMs == 900;
       }},
      {{"--burst-every", "5", "--burst-size", "5"},
       [](const Options& o) { return o.faults.burstEvery == 5 && o.faults.burstSize == 5; }},
      {{"--opener", "gga", "--talker", "gn", "--cycle-bytes", "65"},
       [](const Options& o) {
         return o.cycle.opener == nmea::Opener::Gga && o.cycle.talker == nmea::Talker::Gn && o.cycle.bytes == 65;
       }},
      {{"--opener=zda", "--talker=mixed", "--cycle-bytes=1500", "--delivery=usb"},
       [](const Options& o) {
         return o.cycle.opener == nmea::Opener::Zda && o.cycle.talker == nmea::Talker::Mixed && o.cycle.bytes == 1500 &&
                o.usbBursts;
       }},
      {{"--motion", "stand"}, [](const Options& o) { return o.standing; }},
      {{"--motion", "drive"}, [](const Options& o) { return !o.standing; }},
      {{"--nmea-speed", "38400"}, [](const Options& o) { return o.nmeaSpeed == 38400 && o.kind == OutputKind::Nmea; }},
      {{"--kind", "auto", "--nmea-speed", "19200", "--talker", "gnss"},
       [](const Options& o) {
         return o.nmeaSpeed == 19200 && o.kind == OutputKind::FollowSpeed && o.cycle.talker == nmea::Talker::Gnss;
       }},
      {{"--nmea-speed", "19200", "--kind", "ips"},
       [](const Options& o) { return o.nmeaSpeed == 19200 && o.kind == OutputKind::Ips; }},
  };
  for (const Row& r : rows) {
    const ParsedOptions p = Parse(r.args);
    ASSERT_TRUE(p.options) << r.args.front() << ": " << p.error;
    // The first argument labels a failing row, since rows have no name of their own.
    EXPECT_TRUE(r.check(*p.options)) << r.args.front();
  }
}

TEST(Options, RefusedValues) {
  // Many rows sit one step outside a limit: rate 0 and 101, or cycle bytes 64 and 1501, where 65
  // and 1500 are accepted above. A minus and a hemisphere letter together are refused, and so is a
  // letter of the other axis. Names are case-sensitive: GP fails although gn is accepted. A burst
  // of 3 cannot fit an interval of 2, and --seed stands without its value.
  const std::vector<std::vector<std::string_view>> rows = {
      {"--lat", "91"},
      {"--lat", "-35S"},
      {"--lat", "35E"},
      {"--lon", "181"},
      {"--lat", "north"},
      {"--rate", "0"},
      {"--rate", "101"},
      {"--count", "0"},
      {"--count", "-1"},
      {"--kind", "sirf"},
      {"--datum", "a"},
      {"--start-time", "yesterday"},
      {"--seed"},
      {"--bogus"},
      {"--burst-every", "2", "--burst-size", "3"},
      {"--display-mode", "x"},
      {"--link", ""},
      {"--opener", "gsa"},
      {"--talker", "GP"},
      {"--cycle-bytes", "64"},
      {"--cycle-bytes", "1501"},
      {"--nmea-speed", "14400"},
      {"--delivery", "bt"},
      {"--motion", "walk"},
  };
  for (const auto& args : rows) {
    const ParsedOptions p = Parse(args);
    // Rows such as --seed have a single element, so the second is read only if it exists.
    EXPECT_FALSE(p.options) << args.front() << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(p.error.empty()) << args.front();
  }
}

TEST(Options, Help) {
  // Help is given after another option to show that it is noticed in any place, not just as the
  // first argument.
  const ParsedOptions p = Parse({"--rate", "2", "--help"});
  EXPECT_TRUE(p.help);
  EXPECT_NE(UsageText().find("--partial-every"), std::string::npos);
}

}  // namespace
}  // namespace sim

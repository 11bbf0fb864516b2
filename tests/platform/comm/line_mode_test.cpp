// When the port reads its line in lines, on a clock of the test's own.

#include "platform/comm/line_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace comm {
namespace {

using namespace std::chrono_literals;
using Clock = LineMode::Clock;

// One event fed to LineMode and the mode it must want right afterwards. A Refuse step uses neither
// bytes nor readWith.
struct Step {
  enum class Kind { Read, Timeout, Allow, Refuse };
  Kind kind;
  std::string bytes;                    // Read: what was read; Timeout: what the raw read found
  ReadUntil readWith = ReadUntil::Any;  // Read: how the line was read; Allow: Any for not allowed
  ReadUntil wanted = ReadUntil::Any;    // after the step
};

Step Raw(std::string bytes, ReadUntil wanted) { return {Step::Kind::Read, std::move(bytes), ReadUntil::Any, wanted}; }
Step InLines(std::string bytes, ReadUntil readWith, ReadUntil wanted) {
  return {Step::Kind::Read, std::move(bytes), readWith, wanted};
}
// The bytes are those a raw read picks up after a wait in lines has run out; an empty string means
// the line was simply quiet, which LineMode treats differently.
Step RanOut(std::string found, ReadUntil wanted) {
  return {Step::Kind::Timeout, std::move(found), ReadUntil::Any, wanted};
}
Step Allowed(bool on, ReadUntil wanted) {
  return {Step::Kind::Allow, "", on ? ReadUntil::LineFeed : ReadUntil::Any, wanted};
}

const char* Name(ReadUntil r) {
  switch (r) {
    case ReadUntil::Any: return "raw";
    case ReadUntil::LineFeed: return "until LF";
    case ReadUntil::LineFeedOrReturn: return "until LF or CR";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn when
  // a new one is not handled.
  return "?";
}

constexpr auto kRaw = ReadUntil::Any;
constexpr auto kLf = ReadUntil::LineFeed;
constexpr auto kCr = ReadUntil::LineFeedOrReturn;

// Three short lines in a row bring the line reading. A CR counts as a line end by itself only once
// the following byte is not LF, so "a\rb\rc\r" stays raw until "d" arrives. Lines are counted even
// while not allowed, which is why Allow can switch at once. After a wait that found bytes the
// count starts again, whereas after an empty one the next byte is enough.
TEST(LineMode, EntersLinesOnlyForShortLinesAndLeavesThemForWhatIsNot) {
  const std::string gga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,,,,*47";
  // One byte over the limit, so it resets the count; substr(1) cuts it to exactly the limit, which
  // still counts, the LF not being included.
  const std::string longLine(LineMode::kLongestLine + 1, 'x');
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"three CR LF lines in pieces",
       {Allowed(true, kRaw), Raw(gga.substr(0, 9), kRaw), Raw(gga.substr(9) + "\r\n" + gga, kRaw), Raw("\r\n$GP", kRaw),
        Raw(gga.substr(3) + "\r", kRaw), Raw("\n", kLf)}},
      {"a CR LF split over reads is one line end, not a CR alone",
       {Allowed(true, kRaw), Raw("a\r", kRaw), Raw("\nb\r", kRaw), Raw("\nc\r", kRaw), Raw("\n", kLf)}},
      {"lines ending in CR alone: read until CR as well", {Allowed(true, kRaw), Raw("a\rb\rc\r", kRaw), Raw("d", kCr)}},
      {"LF alone", {Allowed(true, kRaw), Raw("a\nb\nc\n", kLf)}},
      {"a long line starts the count again",
       {Allowed(true, kRaw), Raw("a\nb\n", kRaw), Raw(longLine + "\n", kRaw), Raw("c\nd\n", kRaw), Raw("e\n", kLf)}},
      {"a line of the longest length still counts",
       {Allowed(true, kRaw), Raw("a\nb\n" + longLine.substr(1) + "\n", kLf)}},
      {"not allowed: raw however short the lines",
       {Raw("a\nb\nc\nd\n", kRaw), Allowed(true, kLf), Allowed(false, kRaw), Allowed(true, kLf)}},
      {"a wait that found bytes: raw until three more lines",
       {Allowed(true, kRaw), Raw("a\nb\nc\n", kLf), InLines("d\n", kLf, kLf), RanOut("no end yet", kRaw),
        Raw(" still none\n", kRaw), Raw("e\n", kRaw), Raw("f\n", kLf)}},
      {"a wait that found nothing: raw until the next bytes, then lines at once",
       {Allowed(true, kRaw), Raw("a\nb\nc\n", kLf), RanOut("", kRaw), RanOut("", kRaw), Raw("$GP", kLf)}},
      {"CR lines found by a wait in LF lines are learnt",
       {Allowed(true, kRaw), Raw("a\nb\nc\n", kLf), RanOut("d\re\rf\rg\r", kRaw), Raw("h\ri\rj\rk", kCr)}},
      {"a LF read until CR: the lines end in CR LF",
       {Allowed(true, kRaw), Raw("a\rb\rc\rd", kCr), InLines("d\r", kCr, kCr), InLines("\n", kCr, kLf)}},
      {"lines read in lines keep the count",
       {Allowed(true, kRaw), Raw("a\nb\nc\n", kLf), InLines(longLine.substr(0, 100), kLf, kLf),
        InLines(longLine + "\n", kLf, kLf)}},
      {"refused by the device",
       {Allowed(true, kRaw), Raw("a\nb\nc\n", kLf), {Step::Kind::Refuse, "", kRaw, kRaw}, Raw("d\ne\nf\n", kRaw)}},
  };
  for (const auto& c : cases) {
    // A fresh object for each case, since the count, the permission and a refusal all outlast a
    // step.
    LineMode mode;
    // Time stands still here, as Wanted() is checked and never a deadline.
    const Clock::time_point t0{};
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const auto* data = reinterpret_cast<const std::uint8_t*>(s.bytes.data());
      switch (s.kind) {
        case Step::Kind::Read: mode.OnBytes(data, s.bytes.size(), s.readWith, t0); break;
        // The found bytes go in first, as a raw read, and OnTimeout then learns how many there
        // were; that number decides between counting three new lines and going back at the next
        // byte.
        case Step::Kind::Timeout:
          mode.OnBytes(data, s.bytes.size(), ReadUntil::Any, t0);
          mode.OnTimeout(s.bytes.size());
          break;
        case Step::Kind::Allow: mode.Allow(s.readWith != ReadUntil::Any, t0); break;
        case Step::Kind::Refuse: mode.Refuse(); break;
      }
      // Compared by name so that a failure reads "raw" or "until LF"; the std::string on one side
      // makes it compare text, not pointers.
      EXPECT_EQ(Name(mode.Wanted()), std::string(Name(s.wanted))) << c.name << ", step " << i;
    }
  }
}

// Deadline gives the start of the wait plus the limit passed in, and nothing while the port reads
// raw.
TEST(LineMode, AWaitInLinesRunsFromTheLastReadOrTheAllowing) {
  LineMode mode;
  const Clock::time_point t0{};
  const auto lines = reinterpret_cast<const std::uint8_t*>("a\nb\nc\n");
  // Three lines are already counted at t0, so allowing switches to lines at once, and the wait
  // then starts at the allowing (100 + 50 = 150 ms), not at this earlier read.
  mode.OnBytes(lines, 6, ReadUntil::Any, t0);
  EXPECT_EQ(mode.Deadline(50ms), std::nullopt) << "not allowed yet";
  mode.Allow(true, t0 + 100ms);
  EXPECT_EQ(mode.Deadline(50ms), t0 + 150ms);
  mode.Allow(true, t0 + 120ms);
  EXPECT_EQ(mode.Deadline(50ms), t0 + 150ms) << "allowed still: the wait runs on";
  // A read that brings bytes restarts the wait: 130 + 50 = 180 ms.
  mode.OnBytes(lines, 2, ReadUntil::LineFeed, t0 + 130ms);
  EXPECT_EQ(mode.Deadline(50ms), t0 + 180ms);
  mode.OnBytes(lines, 0, ReadUntil::LineFeed, t0 + 170ms);
  EXPECT_EQ(mode.Deadline(50ms), t0 + 180ms) << "an empty read is no line";
  mode.OnTimeout(0);
  EXPECT_EQ(mode.Deadline(50ms), std::nullopt) << "raw: no wait";
  // After the empty timeout a single byte, with no line end, brings the lines back and starts a
  // new wait at 900 ms.
  mode.OnBytes(lines, 1, ReadUntil::Any, t0 + 900ms);
  EXPECT_EQ(mode.Deadline(50ms), t0 + 950ms);
}

// The limit is the time of the threshold's bytes at ten bits each, with 0 or more than 2000 taken
// as 2000. The floor is 20 ms, or four bytes' time where that is longer: at 1200 bit/s, 40 bits
// take 33.3 ms.
TEST(LineWaitLimit, TheThresholdsBytesOrTwoThousandAtTheSpeedNotUnderTheQuietTime) {
  const struct {
    unsigned bps;
    std::size_t threshold;
    std::chrono::microseconds limit;
  } rows[] = {
      {9600, 110, 114583us},    // 110 bytes of ten bits
      {9600, 0, 2083333us},     // no threshold waiting: 2000 bytes
      {4800, 5000, 4166666us},  // a threshold beyond 2000 bytes: 2000
      {115200, 110, 20000us},   // 9.5 ms: the quiet time's floor
      {115200, 1000, 86805us},  //
      {1200, 1, 33333us},       // a byte is less than four, the quiet time at 1200
      {0, 110, 20000us},        // no speed known: short waits
  };
  // Compared in whole microseconds, cut and not rounded: 20000 bits at 4800 bit/s take 4166666.67,
  // listed as 4166666.
  for (const auto& r : rows)
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(LineWaitLimit(r.bps, r.threshold)), r.limit)
        << r.bps << " bit/s, " << r.threshold << " bytes threshold";
}

}  // namespace
}  // namespace comm

// GridLocator on any command text. It reads fixed positions of the map
// command, so a short, long or damaged text must still give a blank and six
// characters and read nothing beyond position 38.
//
// Input: one mode byte, then the text.
//   mode bit 0 clear: the text is the command as it stands.
//   mode bit 0 set: the text's bytes give the digits of a well-formed
//     command, whose locator is checked against whole-number arithmetic in
//     tenths of a second (squares' edges aside, where the double-precision
//     steps may land on either side).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "monitor/display/grid_locator.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view command) {
  std::fprintf(stderr, "check failed: grid locator: %s for '%.*s'\n", what, static_cast<int>(command.size()),
               command.data());
  std::abort();
}

void CheckShape(const std::string& locator, std::string_view command) {
  if (locator.size() != 7 || locator[0] != ' ') Fail("not a blank and six characters", command);
  // The largest parts that fit their positions ("999" degrees, "99" minutes,
  // "99.9" seconds) stay below "}" and "U".
  for (std::size_t i : {1u, 2u, 5u, 6u}) {
    if (locator[i] < 'A' || locator[i] > '|') Fail("a letter out of range", command);
  }
  for (std::size_t i : {3u, 4u}) {
    if (locator[i] < '0' || locator[i] > '9') Fail("a digit out of range", command);
  }
}

std::string Digits(unsigned value, int width) {
  std::string text(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0; --i, value /= 10)
    text[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
  return text;
}

struct Angle {
  unsigned degrees, minutes, seconds, tenths;
  long TenthsOfSeconds() const { return ((degrees * 60L + minutes) * 60 + seconds) * 10 + tenths; }
};

// Field, square and subsquare of one axis, in whole tenths of a second: a
// field spans `field` tenths, a square a tenth of that, a subsquare 1/24.
struct Squares {
  long field, square, sub;
  bool edge;
};
Squares SquaresOf(long position, long offset, long fieldSpan) {
  const long p = position + offset;
  const long squareSpan = fieldSpan / 10;
  const long subSpan = squareSpan / 24;
  return {p / fieldSpan, p % fieldSpan / squareSpan, p % squareSpan / subSpan, p % subSpan == 0};
}

void CheckWellFormed(const std::uint8_t* data, std::size_t size) {
  std::uint8_t b[8] = {};
  for (std::size_t i = 0; i < size && i < 8; ++i) b[i] = data[i];
  const Angle latitude{b[0] % 100u, b[1] % 100u, b[2] % 100u, b[3] % 10u};
  const Angle longitude{(b[4] | (b[5] & 3u) << 8) % 1000u, b[6] % 100u, b[7] % 100u, (b[5] >> 2) % 10u};
  const std::string command = "ORD=POI/ido=" + Digits(latitude.degrees, 2) + "'" + Digits(latitude.minutes, 2) + "'" +
                              Digits(latitude.seconds, 2) + "'" + Digits(latitude.tenths, 1) +
                              "/kei=" + Digits(longitude.degrees, 3) + "'" + Digits(longitude.minutes, 2) + "'" +
                              Digits(longitude.seconds, 2) + "'" + Digits(longitude.tenths, 1) + "/col=14";
  const std::string locator = monitor::GridLocator(command);
  CheckShape(locator, command);
  constexpr long kDegree = 36000;  // tenths of a second
  const Squares x = SquaresOf(longitude.TenthsOfSeconds(), 180 * kDegree, 20 * kDegree);
  const Squares y = SquaresOf(latitude.TenthsOfSeconds(), 90 * kDegree, 10 * kDegree);
  if (x.edge || y.edge) return;
  const std::string expected{' ',
                             static_cast<char>('A' + x.field),
                             static_cast<char>('A' + y.field),
                             static_cast<char>('0' + x.square),
                             static_cast<char>('0' + y.square),
                             static_cast<char>('A' + x.sub),
                             static_cast<char>('A' + y.sub)};
  if (locator != expected) Fail("differs from whole-number arithmetic", command);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1U) {
    CheckWellFormed(data + 1, size - 1);
    return 0;
  }
  const std::string_view command(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string locator = monitor::GridLocator(command);
  CheckShape(locator, command);
  // Nothing after position 38 counts.
  if (command.size() > 38 && monitor::GridLocator(command.substr(0, 38)) != locator) {
    Fail("depends on text after position 38", command);
  }
  return 0;
}

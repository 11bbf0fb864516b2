#include "monitor/display/grid_locator.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace monitor {
namespace {

// Mid-style access: positions from 1, cut short at the end of the command.
std::string_view Part(std::string_view text, std::size_t pos, std::size_t len) {
  if (pos > text.size()) return {};
  return text.substr(pos - 1, len);
}

// The decimal number at the start of text, leading blanks skipped; 0 when
// there is none. Signs are not numbers here: the parts are unsigned.
double NumberOf(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  std::size_t end = start;
  std::uint64_t digits = 0;  // all digits as one integer, while that is exact
  int digitCount = 0;
  int fractionCount = 0;
  const auto takeDigits = [&](int& count) {
    for (; end < text.size() && text[end] >= '0' && text[end] <= '9'; ++end, ++count) {
      digits = digits * 10 + static_cast<unsigned>(text[end] - '0');
      ++digitCount;
    }
  };
  int wholeCount = 0;
  takeDigits(wholeCount);
  if (end < text.size() && text[end] == '.') {
    ++end;
    takeDigits(fractionCount);
  }
  if (wholeCount + fractionCount == 0) return 0;
  // Up to 15 digits the integer and the power of ten are exact doubles, so
  // one division rounds correctly; longer numbers take the general parser.
  constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (digitCount <= 15) return static_cast<double>(digits) / kPowers[fractionCount];
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
  (void)ptr;
  return ec == std::errc{} ? value : 0;
}

// Seconds with tenths: the two-digit seconds, a decimal point and the tenth,
// read as one number.
double SecondsOf(std::string_view command, std::size_t secondsPos, std::size_t tenthsPos) {
  char text[4];
  std::size_t length = 0;
  for (const char c : Part(command, secondsPos, 2)) text[length++] = c;
  text[length++] = '.';
  for (const char c : Part(command, tenthsPos, 1)) text[length++] = c;
  return NumberOf(std::string_view(text, length));
}

char Letter(double index, char first) { return static_cast<char>(first + static_cast<int>(index)); }

}  // namespace

std::string GridLocator(std::string_view command) {
  const double latitude =
      NumberOf(Part(command, 13, 2)) + NumberOf(Part(command, 16, 2)) / 60 + SecondsOf(command, 19, 22) / 3600;
  const double longitude =
      NumberOf(Part(command, 28, 3)) + NumberOf(Part(command, 32, 2)) / 60 + SecondsOf(command, 35, 38) / 3600;
  double x = (longitude + 180) / 20;
  double y = (latitude + 90) / 10;
  const double a0 = std::floor(x);
  x = (x - a0) * 10;
  const double a1 = std::floor(y);
  y = (y - a1) * 10;
  const double a2 = std::floor(x);
  x = (x - a2) * 24;
  const double a3 = std::floor(y);
  y = (y - a3) * 24;
  const double a4 = std::floor(x);
  const double a5 = std::floor(y);
  return std::string{
      ' ', Letter(a0, 'A'), Letter(a1, 'A'), Letter(a2, '0'), Letter(a3, '0'), Letter(a4, 'A'), Letter(a5, 'A')};
}

}  // namespace monitor

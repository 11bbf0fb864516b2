#include "monitor/state/rmc_sentence.h"

#include <string_view>

namespace monitor::rmc {
namespace {

// Digits kept of each part of a number: far beyond any position, and small
// enough that every product below stays inside int64. Fraction digits
// dropped past this never move a rounding, since halves of a second end
// within three decimals of a minute.
constexpr int kMaxDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Fields Cut(std::string_view sentence) {
  Fields fields;
  std::size_t start = 0;
  for (int k = 1; k <= kMaxFields; ++k) {
    const std::size_t comma = sentence.find(',', start);
    if (comma == std::string_view::npos) break;
    fields.text[static_cast<std::size_t>(k)] = sentence.substr(start, comma - start);
    fields.count = k;
    start = comma + 1;
  }
  return fields;
}

std::int64_t PositionSeconds(std::string_view field) {
  std::size_t i = 0;
  std::int64_t whole = 0;
  int wholeDigits = 0;
  for (; i < field.size() && IsDigit(field[i]); ++i) {
    // Absurdly long digit runs keep their leading digits only.
    if (wholeDigits < kMaxDigits) {
      whole = whole * 10 + (field[i] - '0');
      ++wholeDigits;
    }
  }
  std::int64_t fraction = 0;
  std::int64_t scale = 1;
  int fractionDigits = 0;
  if (i < field.size() && field[i] == '.') {
    for (++i; i < field.size() && IsDigit(field[i]) && fractionDigits < kMaxDigits; ++i) {
      fraction = fraction * 10 + (field[i] - '0');
      scale *= 10;
      ++fractionDigits;
    }
  }
  const std::int64_t degrees = whole / 100;
  const std::int64_t minutes = whole % 100;
  // fraction / scale minutes are fraction * 60 / scale seconds; add half a
  // second's worth before dividing to round half up.
  const std::int64_t secondsOfFraction = (fraction * 120 + scale) / (2 * scale);
  return degrees * 3600 + minutes * 60 + secondsOfFraction;
}

}  // namespace monitor::rmc

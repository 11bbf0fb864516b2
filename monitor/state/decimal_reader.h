#pragma once
// The one reader of decimal numbers in received text: a latitude's
// ddmm.mmmm, an altitude, a DOP, a speed. It keeps the digits as integers,
// so a position is worked out without binary fractions, and it decides
// alone what counts as a number, so that no two outputs of one line read
// its digits differently.

#include <cstdint>
#include <optional>
#include <string_view>

namespace monitor {

enum class Sign { Refused, Allowed };

struct DecimalNumber {
  bool negative = false;
  std::int64_t whole = 0;     // the digits before the point
  std::int64_t fraction = 0;  // the digits after it, fractionDigits of them
  int fractionDigits = 0;
  bool hasDigits = false;  // a digit on either side of the point
  bool exact = true;       // false: digits beyond those kept were dropped
  std::size_t length = 0;  // characters read from the start of the text

  // The fraction in units of 10^-decimals, cut (not rounded) beyond its own digits.
  std::int64_t FractionIn(int decimals) const;
};

// Whole digits kept: leading zeros do not count ("0003539" is 3539), and
// 15 significant digits are far beyond any receiver's field while every
// product the position arithmetic forms stays inside int64. Fraction digits
// kept: 15.
inline constexpr int kMaxDecimalDigits = 15;

// The number at the start of text, as far as its digits go: an optional
// "-" (when allowed), digits, an optional "." and digits. "4807.038abc"
// reads 4807.038; "" and "abc" read nothing (hasDigits false, length 0).
DecimalNumber ReadDecimal(std::string_view text, Sign sign);

// A field that is a number and nothing else, blanks around it allowed; its
// value rounded to the nearest double. None for an empty or other field.
std::optional<double> DecimalValue(std::string_view field);

// The same for a whole number: "07" is 7; "7.0", "", "x" are none.
std::optional<int> WholeValue(std::string_view field);

}  // namespace monitor

/*
 * Reads decimal numbers out of text digit by digit into integers. ReadDecimal takes a number from
 * the start of the text and reports how far it got. DecimalValue and WholeValue trim blanks, call
 * it, and accept the field only when that length covers all of it. FractionIn rescales the kept
 * fraction afterwards.
 */
#include "monitor/state/decimal_reader.h"

#include <charconv>
#include <cmath>

namespace monitor {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::int64_t DecimalNumber::FractionIn(int decimals) const {
  // With fraction 38 and fractionDigits 3 (".038"), four decimals give 380 and one decimal gives
  // 0.
  std::int64_t value = fraction;
  for (int d = fractionDigits; d > decimals; --d) value /= 10;
  for (int d = fractionDigits; d < decimals; ++d) value *= 10;
  return value;
}

DecimalNumber ReadDecimal(std::string_view text, Sign sign) {
  DecimalNumber n;
  std::size_t i = 0;
  if (sign == Sign::Allowed && i < text.size() && text[i] == '-') {
    n.negative = true;
    ++i;
  }
  int significant = 0;
  const std::size_t wholeStart = i;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (n.whole == 0 && text[i] == '0') continue;
    if (significant < kMaxDecimalDigits) {
      n.whole = n.whole * 10 + (text[i] - '0');
      ++significant;
    } else {
      // A dropped digit is not made up for by scaling, so whole is then too small by powers of
      // ten; WholeValue refuses such a number.
      n.exact = false;
    }
  }
  n.hasDigits = i > wholeStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t point = i;
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      if (n.fractionDigits < kMaxDecimalDigits) {
        n.fraction = n.fraction * 10 + (text[i] - '0');
        ++n.fractionDigits;
      } else {
        n.exact = false;
      }
    }
    if (i > point + 1) n.hasDigits = true;
    if (!n.hasDigits) i = point;  // a lone "." is no number
  }
  // A fresh value also clears the minus sign, so "-" alone reads as nothing.
  if (!n.hasDigits) return DecimalNumber{};
  n.length = i;
  return n;
}

std::optional<double> DecimalValue(std::string_view field) {
  field = Trimmed(field);
  const DecimalNumber n = ReadDecimal(field, Sign::Allowed);
  if (!n.hasDigits || n.length != field.size()) return std::nullopt;
  // The digits the reader took, rounded once to the nearest double.
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<int> WholeValue(std::string_view field) {
  field = Trimmed(field);
  const DecimalNumber n = ReadDecimal(field, Sign::Allowed);
  // "7." has no fraction digits, so the point is looked for separately. hasDigits is tested first,
  // which keeps back() from an empty field.
  if (!n.hasDigits || n.length != field.size() || n.fractionDigits > 0 || field.back() == '.') return std::nullopt;
  // The limit keeps the cast within a 32-bit int.
  if (!n.exact || n.whole > 1'000'000'000) return std::nullopt;
  return static_cast<int>(n.negative ? -n.whole : n.whole);
}

}  // namespace monitor

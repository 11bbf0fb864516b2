#include "monitor/state/rmc_sentence.h"

#include "monitor/state/decimal_reader.h"

namespace monitor::rmc {

std::int64_t PositionSeconds(std::string_view field) {
  const DecimalNumber n = ReadDecimal(field, Sign::Refused);
  const std::int64_t degrees = n.whole / 100;
  const std::int64_t minutes = n.whole % 100;
  // fraction / scale minutes are fraction * 60 / scale seconds; add half a
  // second's worth before dividing to round half up.
  std::int64_t scale = 1;
  for (int d = 0; d < n.fractionDigits; ++d) scale *= 10;
  const std::int64_t secondsOfFraction = (n.fraction * 120 + scale) / (2 * scale);
  return degrees * 3600 + minutes * 60 + secondsOfFraction;
}

}  // namespace monitor::rmc

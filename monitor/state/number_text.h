#pragma once
// Number texts in the two forms the monitor shows: free numbers with a
// blank where a plus sign would stand (" 0", " 25", "-3"), and fixed-width
// fields formed by adding 100 (or 1000) and keeping the last digits.

#include <cstdint>
#include <string>

namespace monitor {

// " 25" for 25, "-3" for -3.
void AppendSignedNumber(std::string& out, std::int64_t value);

// The last `width` characters of the signed text of value + 10^width, so
// 5 -> "05" and 123 -> "23" for width 2. width is 1..9.
void AppendFixedDigits(std::string& out, std::int64_t value, int width);

}  // namespace monitor

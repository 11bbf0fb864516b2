#pragma once
// Civil UTC date and time from seconds since 1970, without the C library's
// time zone state, so that fixes are the same wherever the simulator runs.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sim {

struct UtcTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 = Sunday
};

UtcTime utcFromEpoch(std::int64_t seconds);

// "YYYY-MM-DDTHH:MM:SS" (a trailing "Z" and a blank instead of "T" allowed)
// or "@SECONDS" since 1970. Nothing for any other text or an impossible date.
std::optional<std::int64_t> parseUtcTime(std::string_view text);

}  // namespace sim

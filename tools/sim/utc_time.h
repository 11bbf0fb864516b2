#pragma once
// Civil UTC date and time from seconds since 1970, on the project's one
// calendar and without the C library's time zone state, so that fixes are the
// same wherever the simulator runs.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/base/date_time.h"

namespace sim {

// forms::Weekday gives its day of the week.
using UtcTime = forms::DateTime;

UtcTime UtcFromEpoch(std::int64_t seconds);

// "YYYY-MM-DDTHH:MM:SS" (a trailing "Z" and a blank instead of "T" allowed)
// or "@SECONDS" since 1970. Nothing for any other text or an impossible date.
std::optional<std::int64_t> ParseUtcTime(std::string_view text);

}  // namespace sim

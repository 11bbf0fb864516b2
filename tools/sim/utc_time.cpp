/*
 * Converts between seconds since 1970 and civil UTC fields, leaving the calendar arithmetic to
 * forms. Parsing accepts either a bounded second count or a fixed-width date, and both routes go
 * through the same strict number reader.
 */
#include "tools/sim/utc_time.h"

#include <charconv>

namespace sim {
namespace {

template <typename T>
bool Number(std::string_view text, T& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number must fill the whole text, so "12" passes but "1x" fails although from_chars reads
  // its 1.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

UtcTime UtcFromEpoch(std::int64_t seconds) {
  return forms::FromSysSeconds(std::chrono::sys_seconds{std::chrono::seconds{seconds}});
}

std::optional<std::int64_t> ParseUtcTime(std::string_view text) {
  if (!text.empty() && text.front() == '@') {
    // Years 1 to 9999, as the monitor's dates go.
    std::int64_t s = 0;
    // The Z is only stripped further down, so "@5Z" is refused here.
    if (!Number(text.substr(1), s) || s < -62135596800 || s > 253402300799) return std::nullopt;
    return s;
  }
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
      text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  UtcTime t;
  if (!Number(text.substr(0, 4), t.year) || !Number(text.substr(5, 2), t.month) || !Number(text.substr(8, 2), t.day) ||
      !Number(text.substr(11, 2), t.hour) || !Number(text.substr(14, 2), t.minute) ||
      !Number(text.substr(17, 2), t.second) || !forms::IsValid(t)) {
    return std::nullopt;
  }
  return forms::ToSysSeconds(t).time_since_epoch().count();
}

}  // namespace sim

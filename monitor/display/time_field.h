#pragma once
// The receiver's date-and-time field, yymmddWhhmmss: W tells the source of
// the time and the weekday ("A".."G" MAN, "a".."g" GPS, "0".."7" UTC with
// "7" for no weekday). Shown as received or converted to Japan time.
//
//   UTC mode: "GPS: 1995/06/12 (MON) 03:04:05", "UTC: 1995/06/12     03:04:05"
//   JST mode: "JST: 1995/06/12 (月曜日) 12:04:05"
//
// Fields that do not fit the form stay safe: a W outside the three ranges
// gives the label "???" and no weekday; in JST mode a field that is no real
// date and time gives "JST: ??????" and converts nothing.

#include <optional>
#include <string>
#include <string_view>

#include "monitor/display/decode_context.h"
#include "platform/base/date_time.h"
#include "monitor/state/settings.h"
#include "monitor/tables/lookup_tables.h"

namespace monitor {

inline constexpr std::size_t kTimeFieldLength = 13;  // yymmddWhhmmss

struct TimeConversion {
  std::optional<forms::DateTime> jst;  // the Japan time made (JstDisplay on), for LastJstTime
  // The clock may be set to the instant *jst means: asked for, live, and in
  // the first two seconds of a whole hour (a line of its first second may
  // be lost or damaged).
  bool setClock = false;
};

// The instant the computer's clock is set to, once per whole hour: the first
// line of those two seconds sets it, to its own instant with its fraction of
// a second; the lines after it in that hour (a receiver may send several a
// second) leave the clock alone. `lastSetting` is the last instant set.
std::optional<ClockInstant> ClockSettingFor(const TimeConversion& conversion, std::chrono::milliseconds fraction,
                                            const std::optional<ClockInstant>& lastSetting);

struct TimeFieldText {
  std::string text;
  TimeConversion conversion;
};

// The field's date and time as the monitor reads them (the century from
// currentYear); none when they are no real date and time. W is not read.
std::optional<forms::DateTime> ReceivedDateTime(std::string_view field, int currentYear);

TimeFieldText FormatTimeField(std::string_view field, const Settings& settings,
                              const DecodeContext& context);

// The same, appending the text to out.
TimeConversion AppendTimeField(std::string& out, std::string_view field, const Settings& settings,
                               const DecodeContext& context);

}  // namespace monitor

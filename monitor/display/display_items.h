#pragma once
// The thirteen display items of a line: 0 to 5 go to the main window's
// value labels, 6 to 12 to the receiver status window (IPS-3000 only).

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "monitor/display/decode_context.h"
#include "platform/base/date_time.h"
#include "monitor/state/rmc_sentence.h"
#include "monitor/state/settings.h"

namespace monitor {

inline constexpr int kDisplayItemCount = 13;
using DisplayItems = std::array<std::string, kDisplayItemCount>;

// What formatting the items' times leaves behind. An IPS-3000 record has two
// times; the later one wins, as setting the clock twice leaves the second.
struct TimeEffects {
  std::optional<forms::DateTime> jst;            // latest conversion to Japan time, for LastJstTime
  std::optional<ClockInstant> clockSetting;  // set the computer's clock to this instant
};

// "_" gives "UNLOCK", "A".."Z" "+ 200Hz".."+ 5200Hz", "a".."z" "- 200Hz"..,
// anything else an empty text.
std::string TcxoStatusText(unsigned char code);

// Item 11: the receiver reports degrees, minutes and seconds (" DMS") with a
// mode byte above "9", degrees and decimal minutes (" DMD") otherwise.
std::string_view PositionModeText(unsigned char code);

// Fills all thirteen items from an IPS-3000 record (with or without its line
// end); returns 1 for a valid fix ("N" at position 20), else 0. A DOP code
// beyond "Q" or a datum code beyond "Z" shows "??????".
int IpsDisplayItems(std::string_view record, const Settings& settings, const DecodeContext& context,
                    DisplayItems& items, TimeEffects& effects);

// The time field a sentence's time is read from: yymmdd from the date field
// (ddmmyy), "7" (UTC, no weekday), then hhmmss from the time field.
std::string RmcTimeField(const nmea::Sentence& sentence);
// The same from a date (ddmmyy) and a time (hhmmss) field of any sentence.
std::string TimeFieldOf(std::string_view ddmmyy, std::string_view hhmmss);

// Fills all thirteen items from a $GPRMC sentence; returns 1 for a valid fix.
// Not valid: items 0, 1, 2, 4 and 5 read "??????". Items 3 and 6..12 are empty.
int RmcDisplayItems(const nmea::Sentence& sentence, const Settings& settings, const DecodeContext& context,
                    DisplayItems& items, TimeEffects& effects);

}  // namespace monitor

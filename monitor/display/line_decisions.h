#pragma once
// What one received line changes on the screen, decided without touching a
// window: the line handlers apply a LineResult to the windows, the
// clipboard and the clock, and keep its LastJstTime and colours for the
// next line. The decode tool prints the same results.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "monitor/display/colour.h"
#include "monitor/display/decode_context.h"
#include "monitor/display/display_items.h"
#include "monitor/display/receiver_texts.h"
#include "monitor/display/satellite_table.h"
#include "platform/base/date_time.h"
#include "monitor/state/parsed_line.h"
#include "monitor/state/settings.h"

namespace monitor {

struct LineResult {
  int valid = 0;                 // 1 valid fix, 0 not: the handler's result
  std::string lineText;         // Form1 Text1: the line as received, decoded
  DisplayItems items;            // Form1 Label15(0..5), Form5 Label15(6..12)
  SatelliteTexts satellites;     // Form3 Label6(k)..Label10(k); all empty for $GPRMC
  LabelColours colours;          // every background after the line
  std::optional<std::string> clipboard;  // the clipboard's new text; none: unchanged
  std::optional<std::string> locator;    // Form6 Label8's new caption; none: unchanged
  std::optional<forms::DateTime> LastJstTime;   // to keep for the next line
  std::optional<ClockInstant> clockSetting;  // set the computer's clock to this instant
};

// An IPS-3000 record, with or without its line end. The clipboard always
// gets a command, marked "/col=12" when the fix is not valid.
LineResult DecodeIpsLine(std::string_view line, const Settings& settings, const DecodeContext& context);
void DecodeIpsLine(std::string_view line, const Settings& settings, const DecodeContext& context,
                   LineResult& result);  // the same into a result reused line after line

// A $GPRMC sentence, with or without its line end. Only a valid fix puts a
// command on the clipboard; the altitude label turns dark green whatever
// the fix, and the satellite texts are emptied with their colours kept.
LineResult DecodeRmcLine(const ParsedLine& line, const Settings& settings, const DecodeContext& context);
void DecodeRmcLine(const ParsedLine& line, const Settings& settings, const DecodeContext& context,
                   LineResult& result);

// What the receiver's view shows in a line's result, for an NMEA receiver
// that fills the windows: the altitude with its colour, items 6..12 and the
// satellite table. The rest of the result is left as it is.
void ShowReceiverTexts(const ReceiverTexts& texts, LineResult& result);

}  // namespace monitor

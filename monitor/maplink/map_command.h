#pragma once
// Plotting commands for the outside map program, which takes them from the
// clipboard as text:
//
//   ORD=CLS<CR><LF>                                  current-position mode only
//   ORD=POI/ido=35'39'29'5/kei=139'44'28'3/col=14<CR><LF>
//
// with "/tex=hh:mm" after the longitude on whole minutes (Japan time), and
// "/col=12" for a fix that is not valid. Latitudes count as north and
// longitudes as east: no hemisphere is sent.
//
// Commands are bytes: an IPS-3000 record's digits are copied as received,
// except that a control byte (below 0x20, or 0x7F) becomes "?": a line
// break or NUL from a damaged record would split or cut the command.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/date_time.h"
#include "monitor/state/parsed_line.h"
#include "monitor/state/settings.h"

namespace monitor {

inline constexpr std::string_view kPlotOrder = "ORD=POI";
inline constexpr std::string_view kClearLine = "ORD=CLS\r\n";
inline constexpr std::string_view kValidColour = "/col=14";
inline constexpr std::string_view kInvalidColour = "/col=12";
inline constexpr std::string_view kCommandEnd = "\r\n";

struct MapCommand {
  std::string text;  // the position part: order, latitude, longitude, label; or empty
  int valid = 0;     // 1 valid fix, 0 not
};

// The position part is built for a valid fix, or for any fix when
// ShowErrorData is on; otherwise it is empty. LastJstTime is the Japan
// time left by the line before, which gives the time label.
MapCommand IpsMapCommand(std::string_view record, const Settings& settings,
                         const std::optional<forms::DateTime>& lastJstTime);
MapCommand RmcMapCommand(const nmea::Sentence& sentence, const Settings& settings,
                         const std::optional<forms::DateTime>& lastJstTime);

// The clipboard text for a position part: the clear line in current-position
// mode, the part, the colour of the fix and the line end.
std::string ClipboardCommand(std::string_view positionPart, int valid, const Settings& settings);
void AppendClipboardCommand(std::string& out, std::string_view positionPart, int valid,
                            const Settings& settings);

}  // namespace monitor

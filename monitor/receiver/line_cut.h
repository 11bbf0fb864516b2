#pragma once
// What reception takes from a block of received bytes: the first line only,
// and which of the two receivers' lines it is.

#include <cstddef>
#include <string_view>

namespace monitor {

// An IPS-3000 record with its line end.
inline constexpr std::size_t kIpsLineLength = 110;

// The block from its start up to and including the character after the
// first CR (normally the LF); the first character alone when the block holds
// no CR. A CR that ends the block ends the line.
//   "SONY...\r\nSONY..." -> "SONY...\r\n"      "$GP" -> "$"
std::string_view FirstLine(std::string_view block);

enum class LineKind {
  Ips,    // "SONY" and exactly kIpsLineLength characters
  Rmc,    // "$GPRMC", any length
  Other,  // only counted (and stored when recording)
};
LineKind RecogniseLine(std::string_view line);

}  // namespace monitor

#pragma once
// What reception takes from a block of received bytes: the first line only,
// and which of the two receivers' lines it is.

#include <cstddef>
#include <string_view>

#include "monitor/state/receiver_kind.h"

namespace monitor {

// An IPS-3000 record with its line end.
inline constexpr std::size_t kIpsLineLength = InfoOf(ReceiverKind::Ips3000).lineLength;

// The block from its start up to and including the character after the
// first CR (normally the LF); the first character alone when the block holds
// no CR. A CR that ends the block ends the line.
//   "SONY...\r\nSONY..." -> "SONY...\r\n"      "$GP" -> "$"
std::string_view FirstLine(std::string_view block);

// The receiver-kind table's decision for a line with its line end.
inline LineKind RecogniseLine(std::string_view line) { return ClassifyReceivedLine(line); }

}  // namespace monitor

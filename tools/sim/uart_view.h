#pragma once
// What a UART set to one speed makes of bytes sent at another: the bits go
// out at the sender's speed (start bit, eight data bits from the lowest,
// stop bit, idle high between bursts) and are sampled in the middle of each
// of the reader's bit times from the falling edge of what it takes for a
// start bit. At equal speeds the bytes come through unchanged; otherwise it
// is the garbage a receiver at the wrong speed shows.

#include <string>
#include <string_view>

namespace sim {

// `bytes` sent back to back at `sentBps`, read at `readBps`.
std::string SeenAtSpeed(std::string_view bytes, int sentBps, int readBps);

}  // namespace sim

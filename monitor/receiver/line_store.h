#pragma once
// Reception's record file output: while recording, one received line in
// SkipInterval + 1 goes into the record file, and Label6 counts them.

#include <string>
#include <string_view>

namespace monitor {

// Does nothing unless recording. `line` is the line as cut from the block,
// line end included; the file gets its bytes as received, then CR LF. A
// write that fails ends the recording with a message, so that the counter
// never shows lines that are not in the file.
void StoreReceivedLine(std::string_view line);

// " 12": counters are shown with a blank for the sign.
std::string CounterCaption(std::int64_t value);

}  // namespace monitor

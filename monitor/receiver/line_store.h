#pragma once
// Reception's record file output: while recording, one received line in
// SkipInterval + 1 goes into the record file, and Label6 counts them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/forms/controls.h"

namespace monitor {

// Does nothing unless recording. `line` is the line as cut from the block,
// line end included; the file gets its bytes as received, then CR LF. A
// write that fails ends the recording with a message, so that the counter
// never shows lines that are not in the file.
void StoreReceivedLine(std::string_view line);

// " 12": counters are shown with a blank for the sign, in the six digits
// their labels hold. A larger count is shown rounded down to thousands,
// millions, ... so that it still fits: 1,025,060 is " 1025k", never a
// figure that has lost its leading digits.
std::string CounterCaption(std::int64_t value);

// Shows `value` in a counter label; where the caption shortens it, the
// whole figure is the label's accessible value.
void ShowCounter(forms::Label& label, std::int64_t value);

}  // namespace monitor

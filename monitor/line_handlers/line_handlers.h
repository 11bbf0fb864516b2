#pragma once
// The two line handlers: they decode one line and apply the result to the
// windows, the clipboard and the computer's clock. Reception and playback
// both call them with the line as it was received, with or without its line
// end. Each returns 1 for a valid fix, else 0.
//
// The receiver status and satellite windows are written whether they are
// shown or not; a window that is not loaded is loaded hidden by the writes.

#include <string_view>

#include "monitor/state/parsed_line.h"

namespace monitor {

int IpsLineHandler(std::string_view line);
int RmcLineHandler(const ParsedLine& line);

// Live reception enables the IPS-3000 windows' menu items after a record
// with a valid fix; playback before every record's handler.
enum class LineSource { Received, Played };

// The handler of the line's row in the receiver-kind table, with the
// windows first set for the row's receiver. Returns the handler's result;
// a line of no kind the monitor uses is left alone (0).
int DispatchLine(const ParsedLine& line, LineSource source);

}  // namespace monitor

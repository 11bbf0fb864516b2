#pragma once
// The two line handlers: they decode one line and apply the result to the
// windows, the clipboard and the computer's clock. Reception and playback
// both call them with the line as it was received, with or without its line
// end. Each returns 1 for a valid fix, else 0.
//
// The receiver status and satellite windows are written whether they are
// shown or not; a window that is not loaded is loaded hidden by the writes.

#include <string_view>

namespace monitor {

int IpsLineHandler(std::string_view line);
int RmcLineHandler(std::string_view line);

}  // namespace monitor

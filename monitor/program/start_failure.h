#pragma once
// What the start-up failure box says: in the user's language, what is
// missing or wrong and where it was looked for. The system's own text goes
// to standard error beside it.

#include <string>

#include "platform/forms/host/control_host.h"

namespace monitor {

inline constexpr const char* kCannotStartText = "ROVANTIS を起動できません。";

std::string StartFailureText(const forms::host::LoadFailure& failure);

// The start-up window could not be made.
inline constexpr const char* kNoMainWindowText = "メインウィンドウを作れません。";

}  // namespace monitor

#pragma once
// What the start-up failure box says: in the user's language, what is
// missing or wrong and where it was looked for. The system's own text goes
// to standard error beside it.

#include <string>
#include <string_view>

#include "platform/forms/host/control_host.h"
#include "platform/forms/services/translation.h"

namespace monitor {

inline constexpr std::string_view kCannotStartText = forms::TrNoop("Start", "ROVANTIS を起動できません。");

std::string StartFailureText(const forms::host::LoadFailure& failure);

// The start-up window could not be made.
inline constexpr std::string_view kNoMainWindowText = forms::TrNoop("Start", "メインウィンドウを作れません。");

}  // namespace monitor

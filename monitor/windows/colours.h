#pragma once
// The shades the windows and their handlers use, as the form run time takes
// them. A namespace of their own: the decoding core has colours of the same
// names in its own type (monitor/display/colour.h).

#include "platform/forms/design.h"

namespace monitor::shade {

inline constexpr forms::Color kLightGrey = forms::rgb(192, 192, 192);  // windows
inline constexpr forms::Color kGrey = forms::rgb(128, 128, 128);       // bevels' shadow side
inline constexpr forms::Color kWhite = forms::rgb(255, 255, 255);      // bevels' light side
inline constexpr forms::Color kDarkGrey = forms::rgb(64, 64, 64);      // the grid locator window
inline constexpr forms::Color kYellow = forms::rgb(255, 255, 0);       // running counters
inline constexpr forms::Color kDarkOlive = forms::rgb(64, 64, 0);      // stopped counters
inline constexpr forms::Color kGreen = forms::rgb(0, 255, 0);          // values of a valid fix
inline constexpr forms::Color kDarkGreen = forms::rgb(0, 64, 0);       // values of an invalid fix

}  // namespace monitor::shade

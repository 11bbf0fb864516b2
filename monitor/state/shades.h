#pragma once
// The monitor's named colours: the windows, their handlers and the line
// decisions all take these.

#include "platform/forms/color.h"

namespace monitor::shade {

inline constexpr forms::Color kLightGrey = forms::Rgb(192, 192, 192);  // windows
inline constexpr forms::Color kGrey = forms::Rgb(128, 128, 128);       // bevels' shadow side
inline constexpr forms::Color kWhite = forms::Rgb(255, 255, 255);      // bevels' light side
inline constexpr forms::Color kDarkGrey = forms::Rgb(64, 64, 64);      // the grid locator window
inline constexpr forms::Color kYellow = forms::Rgb(255, 255, 0);       // running counters
inline constexpr forms::Color kDarkOlive = forms::Rgb(64, 64, 0);      // stopped counters
inline constexpr forms::Color kGreen = forms::Rgb(0, 255, 0);          // values of a valid fix
inline constexpr forms::Color kDarkGreen = forms::Rgb(0, 64, 0);       // values of an invalid fix
inline constexpr forms::Color kCyan = forms::Rgb(0, 255, 255);         // a satellite's status
inline constexpr forms::Color kRed = forms::Rgb(255, 0, 0);            // an unhealthy satellite

}  // namespace monitor::shade

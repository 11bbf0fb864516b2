#pragma once
// The satellite status window: eight channels of five texts each, from the
// IPS-3000 record's channel groups, and one background colour per channel
// chosen by the channel's status.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "monitor/display/colour.h"

namespace monitor {

// Rows of a channel, top to bottom: Form3's Label6(k) .. Label10(k).
inline constexpr int kNumberRow = 0;
inline constexpr int kElevationRow = 1;
inline constexpr int kAzimuthRow = 2;
inline constexpr int kStatusRow = 3;
inline constexpr int kSignalRow = 4;
inline constexpr int kSatelliteRowCount = 5;

using ChannelTexts = std::array<std::string, kSatelliteRowCount>;
using SatelliteTexts = std::array<ChannelTexts, kChannelCount>;  // [channel][row]

// "A".."X" satellites 1..24, "a".."h" 25..32: "SV  1", "SV 10", "SV 32";
// anything else an empty text.
std::string SatelliteNumberText(unsigned char code);

// Bands from the tables; a code outside them gives an empty text.
std::string_view ElevationRangeText(unsigned char code);
std::string_view AzimuthRangeText(unsigned char code);

// The background for status number s (code letter minus "A"): none for s
// outside 0..5, where the labels keep their colour.
std::optional<forms::Color> SatelliteStatusColour(int s);

// Fills the texts of all eight channels from an IPS-3000 record and sets
// the colour of each channel whose status is known. A status letter
// beyond "F" shows "??????".
void SatelliteTable(std::string_view record, SatelliteTexts& rows,
                    std::array<forms::Color, kChannelCount>& channelColours);

}  // namespace monitor

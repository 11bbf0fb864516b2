#pragma once
// Where a fix is, in decimal degrees, from the line's own digits. Whether
// the fix is valid is the line handlers' decision (LineResult::valid); these
// only read the position, and give none when the digits name no place on
// the Earth (a blank or a letter among them, a latitude beyond 90 degrees).
//
// Decimals follow the receiver's resolution: the fewest that keep two
// neighbouring values it can report apart. An IPS-3000 record gives tenths
// of a second of arc (1/36000 degree), or in DMD mode thousandths of a
// minute (1/60000 degree): 5 decimals. A sentence gives minutes
// with k decimals (1/60 * 10^-k degree): k + 2 decimals.

#include <optional>
#include <string>
#include <string_view>

#include "monitor/state/geo_position.h"
#include "monitor/state/parsed_line.h"

namespace monitor {

inline constexpr int kIpsDecimals = 5;

// The record's display mode: degrees, minutes and seconds (a mode byte
// above "9"), else degrees and decimal minutes. The position is read in
// it; the main window's texts and the map command keep the digits as they
// stand.
bool IpsSecondsMode(std::string_view record);

std::optional<GeoPosition> IpsFixPosition(std::string_view record);
std::optional<GeoPosition> RmcFixPosition(const nmea::Sentence& sentence);

// value rounded half away from zero to at most maxDecimals, written with
// its decimals and a "-" only when the written value is below zero:
// "35.65819", "-0.50", "0.00000".
void AppendDegrees(std::string& out, Coordinate value, int maxDecimals);

}  // namespace monitor

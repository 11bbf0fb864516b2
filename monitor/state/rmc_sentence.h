#pragma once
// The NMEA 0183 recommended minimum sentence as the monitor reads it.
//
// $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A
//
// Of the parsed sentence (monitor/state/parsed_line.h) the monitor reads at
// most eleven fields, numbered from 1 (field 1 is "$GPRMC"), each ended by
// a comma: the text after the last comma is never a field, so the checksum
// is not looked at.

#include <cstdint>
#include <string_view>

#include "monitor/state/parsed_line.h"

namespace monitor::rmc {

inline constexpr int kTimeField = 2;      // hhmmss, fraction allowed
inline constexpr int kStatusField = 3;    // "A" valid, "V" warning
inline constexpr int kLatitudeField = 4;  // ddmm.mmmm
inline constexpr int kNorthSouthField = 5;
inline constexpr int kLongitudeField = 6;  // dddmm.mmmm
inline constexpr int kEastWestField = 7;
inline constexpr int kSpeedField = 8;   // knots
inline constexpr int kCourseField = 9;  // degrees
inline constexpr int kDateField = 10;   // ddmmyy
inline constexpr int kMaxFields = 11;

// Fields cut: the commas found, at most eleven.
constexpr int FieldCount(const nmea::Sentence& s) { return s.commas < kMaxFields ? s.commas : kMaxFields; }

// Field k (1..11) when a comma ended it, else an empty text.
constexpr std::string_view Field(const nmea::Sentence& s, int k) {
  return k >= 1 && k <= FieldCount(s) ? s.field[static_cast<std::size_t>(k)] : std::string_view{};
}

// Ten commas already cut every field the monitor reads (2 to 10), so a
// sentence whose magnetic variation carries no trailing comma still
// counts. Nine commas or fewer leave the date out: not complete.
constexpr bool Complete(const nmea::Sentence& s) { return FieldCount(s) >= kDateField; }

// A complete sentence whose status is exactly "A".
constexpr bool Valid(const nmea::Sentence& s) { return Complete(s) && Field(s, kStatusField) == "A"; }

// A latitude (ddmm.mmmm) or longitude (dddmm.mmmm) field as whole seconds
// of arc: degrees * 3600 + minutes * 60, rounded half up. The value is that
// of the field's leading digits with their decimal fraction, as the one
// decimal reader takes them ("4807.038abc" is 4807.038; "" and "abc" are
// 0). Worked in exact decimals, so a second that rounds up carries into
// minutes and degrees without float error.
std::int64_t PositionSeconds(std::string_view field);

}  // namespace monitor::rmc

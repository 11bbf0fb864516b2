#pragma once
// The IPS-3000 record: one fixed-layout text line of 108 bytes, then CR LF.
// Positions count bytes from 1. Anyone who reads or builds records uses
// these constants.
//
// SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0

#include <cstddef>
#include <string_view>

#include "monitor/state/receiver_kind.h"

namespace monitor::ips {

struct FieldPos {
  std::size_t pos;  // first byte, counted from 1
  std::size_t len;  // bytes
};

inline constexpr std::size_t kRecordLength = InfoOf(LineKind::Ips).recordLength;  // without the line end
inline constexpr std::string_view kRecordMark = InfoOf(LineKind::Ips).mark;

inline constexpr FieldPos kMark{1, 4};
inline constexpr FieldPos kFirmwareVersion{5, 2};
inline constexpr FieldPos kFixTime{7, 13};             // yymmddWhhmmss
inline constexpr FieldPos kLatitudeHemisphere{20, 1};  // "N" is a valid fix; "n", "S", "s", other not
inline constexpr FieldPos kLatitudeDegrees{21, 2};
inline constexpr FieldPos kLatitudeMinutes{23, 2};
inline constexpr FieldPos kLatitudeSeconds{25, 2};
inline constexpr FieldPos kLatitudeTenths{27, 1};
inline constexpr FieldPos kLongitudeHemisphere{28, 1};  // "E" or "W"
inline constexpr FieldPos kLongitudeDegrees{29, 3};
inline constexpr FieldPos kLongitudeMinutes{32, 2};
inline constexpr FieldPos kLongitudeSeconds{34, 2};
inline constexpr FieldPos kLongitudeTenths{36, 1};
inline constexpr FieldPos kAltitude{37, 5};          // metres, as received
inline constexpr FieldPos kSpeed{42, 3};             // km/h, as received
inline constexpr FieldPos kHeading{45, 3};           // degrees, as received
inline constexpr FieldPos kComputationTime{48, 13};  // yymmddWhhmmss
inline constexpr FieldPos kDopClass{61, 1};          // code letter "A".."Q"
inline constexpr FieldPos kSatellitesUsed{62, 1};    // one digit
inline constexpr FieldPos kDatum{63, 1};             // code letter "A".."Z"
inline constexpr FieldPos kChannelGroups{64, 40};    // eight groups of five
inline constexpr FieldPos kTcxoStatus{104, 1};       // "_" or a letter
inline constexpr FieldPos kNotUsed105{105, 2};
inline constexpr FieldPos kDisplayMode{107, 1};  // compared with "9"
inline constexpr FieldPos kNotUsed108{108, 1};

// The receiver's channels, one satellite each: the one count of them.
inline constexpr int kChannelCount = 8;

// Offsets within a channel group.
inline constexpr std::size_t kGroupSatellite = 0;  // "A".."X" 1..24, "a".."h" 25..32
inline constexpr std::size_t kGroupElevation = 1;  // "A".."J", "a".."j"
inline constexpr std::size_t kGroupAzimuth = 2;    // "A".."R", "a".."r"
inline constexpr std::size_t kGroupStatus = 3;     // "A".."F"
inline constexpr std::size_t kGroupSignal = 4;     // "A" + level
inline constexpr std::size_t kGroupLength = 5;

constexpr FieldPos ChannelGroup(int channel) {
  return {kChannelGroups.pos + kGroupLength * static_cast<std::size_t>(channel), kGroupLength};
}

// The bytes of a field, cut short where the line ends (an absent field is
// empty), so any line can be read without a bounds check at the caller.
constexpr std::string_view Field(std::string_view line, FieldPos field) {
  if (field.pos > line.size()) return {};
  return line.substr(field.pos - 1, field.len);
}

// The byte at a one-byte field, or 0 when the line is too short.
constexpr unsigned char FieldByte(std::string_view line, FieldPos field) {
  return field.pos <= line.size() ? static_cast<unsigned char>(line[field.pos - 1]) : 0;
}

}  // namespace monitor::ips

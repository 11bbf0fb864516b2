#pragma once
// The two kinds of receiver the monitor serves, in one table: what a line of
// each looks like, the speed it talks at, and whether the IPS-3000 windows
// apply. Reception, playback, rovantis-decode and the settings window all
// tell lines and receivers apart here and nowhere else.

#include <array>
#include <cstddef>
#include <string_view>

namespace monitor {

enum class ReceiverKind { Ips3000, Nmea };

struct ReceiverKindInfo {
  ReceiverKind kind;
  std::string_view mark;      // what a line of this receiver starts with
  std::size_t recordLength;   // characters before the line end; 0: any length
  std::size_t lineLength;     // with the two characters of the line end; 0: any
  int bitsPerSecond;          // the speed the settings window's option stands for
  int baudRateCode;           // the serial control's BaudRate for that speed
  bool ipsWindows;            // the receiver status and satellite windows apply
};

// An NMEA sentence's mark is "$", a two-letter talker and "RMC"; the table
// holds the talker the original receivers used.
inline constexpr std::array<ReceiverKindInfo, 2> kReceiverKinds{{
    {ReceiverKind::Ips3000, "SONY", 108, 110, 9600, 3, true},
    {ReceiverKind::Nmea, "$GPRMC", 0, 0, 4800, 2, false},
}};

constexpr const ReceiverKindInfo& InfoOf(ReceiverKind kind) {
  return kReceiverKinds[kind == ReceiverKind::Ips3000 ? 0 : 1];
}

enum class LineKind {
  Ips,    // an IPS-3000 record
  Rmc,    // an RMC sentence of any talker
  Other,  // only counted (and stored when recording)
};

// The speeds NMEA receivers talk at, in the order the monitor tries them,
// with the serial control's BaudRate code for each. The first is the one
// the settings window's NMEA option stands for.
struct LineSpeed {
  int bitsPerSecond;
  int baudRateCode;
};
inline constexpr std::array<LineSpeed, 6> kNmeaSpeeds{{
    {4800, 2}, {9600, 3}, {19200, 4}, {38400, 5}, {57600, 6}, {115200, 7},
}};

// "$", two upper-case letters (any GNSS talker: GP, GN, GL, GA, GB, BD,
// GQ, QZ, ...) and "RMC" at the start of the text.
bool HasRmcMark(std::string_view text);

// A line without its line end, as playback and rovantis-decode read them:
// an IPS-3000 record is "SONY" and exactly 108 characters.
LineKind ClassifyLine(std::string_view text);

// A line as received, with its line end: an IPS-3000 record is "SONY" and
// exactly 110 characters in all.
LineKind ClassifyReceivedLine(std::string_view line);

// What a line of one of the receivers starts with: the IPS-3000 record's
// "SONY", or the "$" or "!" of an NMEA sentence. None occurs inside a line.
inline constexpr std::array<std::string_view, 3> kLineMarks{{"SONY", "$", "!"}};

// A line whose first characters are a mark. A stream joined in the middle
// of a line starts with none.
bool OpensALine(std::string_view text);

// Where the mark that ends `text` starts; npos when `text` ends in none.
std::size_t MarkEndingAt(std::string_view text);

// An NMEA sentence ("$", body, "*", two hex digits, then only the line end)
// whose checksum, the XOR of the body's characters, is right. What a line
// at the wrong speed never has, except by a rare chance.
bool HasGoodChecksum(std::string_view line);

}  // namespace monitor

#pragma once
// A received or played line, parsed once: its kind from the receiver-kind
// table and, for an NMEA sentence, its talker, its fields as views of the
// line's own text and the state of its checksum. Every decision of a line
// (texts, map command, position, the receiver's view) reads this and never
// cuts the text again. The views live as long as the line's text.

#include <array>
#include <string_view>

#include "monitor/state/receiver_kind.h"

namespace monitor {

namespace nmea {

enum class Checksum {
  Absent,  // no "*" and two characters at the end
  Good,    // "*hh" and the XOR of the characters between "$" and "*" agree
  Bad,     // "*hh" that disagrees, or is not hex
};

// Fields kept: a GSV holds 20, a GSA 19 (NMEA 4.1); more are not cut.
inline constexpr int kMaxFields = 40;

struct Sentence {
  std::string_view talker;  // the two letters after "$" ("GP", "GN"); empty for a line too short
  std::string_view type;    // the three after them ("RMC", "GGA")
  // field[k], k from 1, is the k-th text between commas, field 1 the
  // address ("$GPRMC"); after the last comma comes the text up to "*hh".
  std::array<std::string_view, kMaxFields + 1> field{};
  int commas = 0;  // fields that ended at a comma (at most kMaxFields)
  int count = 0;   // fields: those and the one after the last comma
  Checksum checksum = Checksum::Absent;

  // Field k, or an empty text where the sentence has none.
  std::string_view operator[](int k) const {
    return k >= 1 && k <= count ? field[static_cast<std::size_t>(k)] : std::string_view{};
  }
};

// An NMEA sentence, with or without its line end.
Sentence Parse(std::string_view line);

}  // namespace nmea

struct ParsedLine {
  std::string_view text;  // as received or read, line end and all
  LineKind kind = LineKind::Other;
  nmea::Sentence sentence;  // for the NMEA kinds

  // Whether the line may be used for its kind: its checksum is right, or
  // its kind does not look at one.
  bool ChecksumAccepted() const;
};

// A line as received, with its line end; and one as playback and
// rovantis-decode read it, without.
ParsedLine ParseReceivedLine(std::string_view line);
ParsedLine ParsePlayedLine(std::string_view line);

}  // namespace monitor

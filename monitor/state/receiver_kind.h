#pragma once
// The receivers the monitor serves and every kind of line it uses, in one
// table: what a line of each kind looks like (its mark and the talker
// rule), whether its checksum is looked at, and which receiver sends it.
// Reception, playback, rovantis-decode and the settings window all tell
// lines and receivers apart here and nowhere else; the line handlers
// (monitor/line_handlers/line_handlers.h) hold one handler for each row, in the
// table's order, and rovantis-decode one decision for each.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace monitor {

enum class ReceiverKind { Ips3000, Nmea };

// A speed with the serial control's BaudRate code for it.
struct LineSpeed {
  int bitsPerSecond;
  int baudRateCode;
  friend constexpr bool operator==(const LineSpeed&, const LineSpeed&) = default;
};

struct ReceiverKindInfo {
  ReceiverKind kind;
  std::string_view speedSetting;  // SelectedSpeed for this receiver, as the settings keep it
  LineSpeed speed;                // what the settings window's option stands for
};

inline constexpr std::array<ReceiverKindInfo, 2> kReceiverKinds{{
    {ReceiverKind::Ips3000, "9600", {9600, 3}},
    {ReceiverKind::Nmea, "4800", {4800, 2}},
}};

constexpr const ReceiverKindInfo& InfoOf(ReceiverKind kind) {
  return kReceiverKinds[kind == ReceiverKind::Ips3000 ? 0 : 1];
}

// The receiver the speed setting stands for; none for a text of neither.
// The one place that decides "is NMEA selected?".
constexpr std::optional<ReceiverKind> SelectedReceiver(std::string_view selectedSpeed) {
  for (const ReceiverKindInfo& info : kReceiverKinds) {
    if (info.speedSetting == selectedSpeed) return info.kind;
  }
  return std::nullopt;
}
constexpr bool NmeaReceiverSelected(std::string_view selectedSpeed) {
  return SelectedReceiver(selectedSpeed) == ReceiverKind::Nmea;
}

// The speeds NMEA receivers talk at, in the order the monitor tries them.
// The first is the one the settings window's NMEA option stands for.
inline constexpr std::array<LineSpeed, 6> kNmeaSpeeds{{
    {4800, 2},
    {9600, 3},
    {19200, 4},
    {38400, 5},
    {57600, 6},
    {115200, 7},
}};
static_assert(kNmeaSpeeds[0] == InfoOf(ReceiverKind::Nmea).speed);
static_assert(kNmeaSpeeds[1] == InfoOf(ReceiverKind::Ips3000).speed);

enum class LineKind {
  Ips,    // an IPS-3000 record
  Rmc,    // recommended minimum: the fix, time and date
  Gga,    // fix data: quality, satellites used, HDOP, altitude
  Gsa,    // DOP and the satellites used, one per system on a multi-GNSS receiver
  Gsv,    // satellites in view, in cycles of up to four a sentence
  Other,  // only counted (and stored when recording)
};

enum class TalkerRule {
  None,     // the mark opens the line itself ("SONY")
  AnyGnss,  // "$", a two-letter talker (GP, GN, GL, GA, GB, BD, GQ, QZ, ...; not "P",
            // which opens a maker's own sentences), then the mark
};

enum class ChecksumRule {
  NotLooked,  // used whatever its "*hh" says
  Required,   // used only with a "*hh" that is right
};

// What a line does to the receiver status and satellite windows (Form5,
// Form3) and their menu items.
enum class WindowRule {
  Fills,       // they apply: loaded and enabled
  UnlessFull,  // unloaded and disabled, unless the receiver has sent a line that fills them
};

struct LineKindInfo {
  LineKind kind;
  ReceiverKind receiver;
  std::string_view mark;
  TalkerRule talker;
  ChecksumRule checksum;
  std::size_t recordLength;  // characters before the line end; 0: any length
  WindowRule windows;
};

inline constexpr std::array<LineKindInfo, 5> kLineKinds{{
    {LineKind::Ips, ReceiverKind::Ips3000, "SONY", TalkerRule::None, ChecksumRule::NotLooked, 108, WindowRule::Fills},
    {LineKind::Rmc, ReceiverKind::Nmea, "RMC", TalkerRule::AnyGnss, ChecksumRule::NotLooked, 0, WindowRule::UnlessFull},
    {LineKind::Gga, ReceiverKind::Nmea, "GGA", TalkerRule::AnyGnss, ChecksumRule::Required, 0, WindowRule::Fills},
    {LineKind::Gsa, ReceiverKind::Nmea, "GSA", TalkerRule::AnyGnss, ChecksumRule::Required, 0, WindowRule::Fills},
    {LineKind::Gsv, ReceiverKind::Nmea, "GSV", TalkerRule::AnyGnss, ChecksumRule::Required, 0, WindowRule::Fills},
}};

constexpr const LineKindInfo& InfoOf(LineKind kind) {
  for (const LineKindInfo& info : kLineKinds) {
    if (info.kind == kind) return info;
  }
  return kLineKinds[0];  // never: every kind but Other has its row
}

// The position of kind's row in kLineKinds: the index of its handler.
constexpr std::size_t RowOf(LineKind kind) { return static_cast<std::size_t>(&InfoOf(kind) - kLineKinds.data()); }

// The line ends a received record carries, which a played one has lost.
inline constexpr std::size_t kLineEndLength = 2;

// A line without its line end, as playback and rovantis-decode read them:
// an IPS-3000 record is "SONY" and exactly 108 characters.
LineKind ClassifyLine(std::string_view text);

// A line as received, with its line end: an IPS-3000 record is "SONY" and
// exactly 110 characters in all.
LineKind ClassifyReceivedLine(std::string_view line);

// What a line of one of the receivers starts with: the IPS-3000 mark, or
// the "$" or "!" of an NMEA sentence. Neither occurs inside a line.
inline constexpr std::array<std::string_view, 3> kLineMarks{{InfoOf(LineKind::Ips).mark, "$", "!"}};

// A line whose first characters are a mark. A stream joined in the middle
// of a line starts with none.
bool OpensALine(std::string_view text);

// Where the mark that ends `text` starts; npos when `text` ends in none.
std::size_t MarkEndingAt(std::string_view text);

// Whether a mark may end with `c`: for every other byte MarkEndingAt is
// npos, and a line's bytes are mostly such.
constexpr bool MayEndAMark(char c) {
  for (std::string_view mark : kLineMarks) {
    if (mark.back() == c) return true;
  }
  return false;
}

// An NMEA sentence ("$", body, "*", two hex digits, then only the line end)
// whose checksum, the XOR of the body's characters, is right. What a line
// at the wrong speed never has, except by a rare chance.
bool HasGoodChecksum(std::string_view line);

}  // namespace monitor

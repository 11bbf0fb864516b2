#pragma once
// The fixed tables that turn the receiver's code letters into display
// texts, and the IPS-3000 command headers. Words are marked for the
// catalogue and translated where they are shown (forms::Tr "Tables"), so
// rovantis-decode keeps the design's; ranges are shown with their marks
// translated (ShownMarks). The texts are UTF-8 here; in the
// receiver's code page 932 the range texts are 10 to 12 bytes wide ("ﾟ" is
// one byte, "～" and "±" are two), which the windows' label widths expect.
// A reader's index is the code byte minus "A" (or "a"); Entry() bounds it.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/forms/services/translation.h"

namespace monitor {

struct MonitorState;
struct Settings;

// The tables keep their texts in rows, as the receiver's manual lists them.
// clang-format off

// Row 0 for the English day names, row 1 for the one-character Japanese
// ones; index 0 is Sunday, index 7 (no weekday) is empty in both rows.
inline constexpr std::array<std::array<std::string_view, 8>, 2> WeekdayNames{{
    {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT", ""},
    {forms::TrNoop("Tables", "日"), forms::TrNoop("Tables", "月"), forms::TrNoop("Tables", "火"),
     forms::TrNoop("Tables", "水"), forms::TrNoop("Tables", "木"), forms::TrNoop("Tables", "金"),
     forms::TrNoop("Tables", "土"), ""},
}};

// DOP classes, code "A" + index.
inline constexpr std::array<std::string_view, 17> CountRangeTexts{
    "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "10", "11～12", "13～15", "16～20", "21～30", "31～50", "51～99", "100～",
};

// Geodetic datums, code "A" + index. Two names occur twice (I/J, P/Q);
// each code keeps its own entry.
inline constexpr std::array<std::string_view, 26> DatumNames{
    "WGS-84", "TOKYO", "ADINDAN",
    "ARC 1950 / CAPE", "MERCHICH", "HONG KONG 1963",
    "SOUTH ASIA", "LUZON", "INDIAN",
    "INDIAN", "KERTAU 1948", "NORTH AMERICAN 1924",
    "EUROPEAN 1950 / EURIPEAN 1979", "IRELAND 1965", "ORDNANCE SURVEY OF GREAT BRITAIN 1936",
    "NAHRWAN", "NAHRWAN", "OLD EGYPTIAN",
    "NORTH AMERICAN 1927", "NORTH AMERICAN 1983", "AUSTRALIAN GEODETIC 1984",
    "GEODETIC DATUM 1949", "PROVISIONAL SOUTH AMERICAN 1956", "SOUTH AMERICAN 1969",
    "CAMPO INCHAUSPE", "CORREGO ALEGRE",
};

// Satellite elevation bands: row 0 for codes "A".."J", row 1 for "a".."j".
inline constexpr std::array<std::array<std::string_view, 10>, 2> ElevationRanges{{
    {
    "  0ﾟ～+ 5ﾟ", " +6ﾟ～+15ﾟ", "+16ﾟ～+25ﾟ", "+26ﾟ～+35ﾟ", "+36ﾟ～+45ﾟ",
    "+46ﾟ～+55ﾟ", "+56ﾟ～+65ﾟ", "+66ﾟ～+75ﾟ", "+76ﾟ～+85ﾟ", "+86ﾟ～+90ﾟ",
    },
    {
    "  0ﾟ～- 5ﾟ", "- 6ﾟ～-15ﾟ", "-16ﾟ～-25ﾟ", "-26ﾟ～-35ﾟ", "-36ﾟ～-45ﾟ",
    "-46ﾟ～-55ﾟ", "-56ﾟ～-65ﾟ", "-66ﾟ～-75ﾟ", "-76ﾟ～-85ﾟ", "-86ﾟ～-90ﾟ",
    },
}};

// Satellite azimuth bands: row 0 for codes "A".."R" (east), row 1 for
// "a".."r" (west, one band further on; its last entry covers ±175..180).
inline constexpr std::array<std::array<std::string_view, 18>, 2> AzimuthRanges{{
    {
    "  0ﾟ～±5ﾟ", "+ 6ﾟ～+15ﾟ", "+16ﾟ～+25ﾟ", "+26ﾟ～+35ﾟ", "+36ﾟ～+45ﾟ",
    "+46ﾟ～+55ﾟ", "+56ﾟ～+65ﾟ", "+66ﾟ～+75ﾟ", "+76ﾟ～+85ﾟ", "+86ﾟ～+95ﾟ",
    "+96ﾟ～+105ﾟ", "+106ﾟ～+115ﾟ", "+116ﾟ～+125ﾟ", "+126ﾟ～+135ﾟ", "+136ﾟ～+145ﾟ",
    "+146ﾟ～+155ﾟ", "+156ﾟ～+165ﾟ", "+166ﾟ～+175ﾟ",
    },
    {
    "- 6ﾟ～-15ﾟ", "-16ﾟ～-25ﾟ", "-26ﾟ～-35ﾟ", "-36ﾟ～-45ﾟ", "-46ﾟ～-55ﾟ",
    "-56ﾟ～-65ﾟ", "-66ﾟ～-75ﾟ", "-76ﾟ～-85ﾟ", "-86ﾟ～-95ﾟ", "-96ﾟ～-105ﾟ",
    "-106ﾟ～-115ﾟ", "-116ﾟ～-125ﾟ", "-126ﾟ～-135ﾟ", "-136ﾟ～-145ﾟ", "-146ﾟ～-155ﾟ",
    "-156ﾟ～-165ﾟ", "-166ﾟ～-175ﾟ", "±175ﾟ～180ﾟ",
    },
}};

// Tracking channel states, code "A" + index.
inline constexpr std::array<std::string_view, 6> SatelliteStatusTexts{
    forms::TrNoop("Tables", "衛星探査中"), forms::TrNoop("Tables", "衛星同期中"), forms::TrNoop("Tables", "計測可能"),
    forms::TrNoop("Tables", "電波遮断"),   forms::TrNoop("Tables", "衛星不健康"), forms::TrNoop("Tables", "衛星使用中"),
};

// IPS-3000 command headers; the monitor sends only entry kDmsCommand.
inline constexpr std::array<std::string_view, 10> ReceiverCommandNames{
    "@PT", "@TM", "@SK", "@DMD", "@DMS", "@SR", "@CD", "@CH", "@SV", "@LS",
};
// clang-format on
inline constexpr int kDmsCommand = 4;

// Shown for a value that cannot be told: a code outside its table, a
// sentence without a valid fix, a time that is no real time.
inline constexpr std::string_view kUnknownText = "??????";

// A range or class text as a window shows it: its marks, the degree "ﾟ" and
// the range "～", in the running language; unchanged without a catalogue.
std::string ShownMarks(std::string_view text);

// The entry for a code byte counted from first ("A" or "a"), or none when
// the code falls outside the table.
constexpr std::optional<std::string_view> Entry(std::span<const std::string_view> table, unsigned char code,
                                                char first) {
  const int index = static_cast<int>(code) - static_cast<unsigned char>(first);
  if (index < 0 || index >= static_cast<int>(table.size())) return std::nullopt;
  return table[static_cast<std::size_t>(index)];
}

// Gives the settings and the run state their start values. The tables
// above are constants and need no filling.
void InitTables(Settings& settings, MonitorState& state);

}  // namespace monitor

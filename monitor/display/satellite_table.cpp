/*
 * Turns the channel groups of an IPS record into the texts and background colours of the satellite
 * frames. SatelliteTable cuts each group into one-byte codes and puts each through its own lookup
 * or offset from "A". The range and colour lookups also serve the NMEA receiver's texts, so a
 * change to them shows in both.
 */
#include "monitor/display/satellite_table.h"

#include "monitor/state/ips_record.h"
#include "monitor/state/number_text.h"
#include "monitor/tables/lookup_tables.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

// One index runs over the record's groups and the rows on the screen, so the two counts have to
// agree.
static_assert(kChannelCount == ips::kChannelCount);

// Indexed by the status letter counted from "A", so "A" is white and "F" green; NMEA satellites
// index it by the value of their SatelliteStatus.
constexpr std::array<forms::Color, 6> kStatusColours{shade::kWhite,     shade::kYellow, shade::kCyan,
                                                     shade::kLightGrey, shade::kRed,    shade::kGreen};

// The lookup in row 0 for capitals from "A", row 1 for small letters from "a".
template <std::size_t N>
std::string_view RangeText(const std::array<std::array<std::string_view, N>, 2>& table, unsigned char code) {
  if (auto upper = Entry(table[0], code, 'A')) return *upper;
  if (auto lower = Entry(table[1], code, 'a')) return *lower;
  return {};
}

}  // namespace

std::string SatelliteNumberText(unsigned char code) {
  int number = 0;
  if (code >= 'A' && code <= 'X') {
    number = code - 'A' + 1;
  } else if (code >= 'a' && code <= 'h') {
    number = code - 'a' + 25;
  } else {
    return {};
  }
  // The number with its sign blank, cut to its last two characters.
  std::string numberText;
  AppendSignedNumber(numberText, number);
  std::string text = "SV ";
  // The sign blank makes even one digit two characters long, so the cut has enough to take: 3
  // gives "SV  3" and 32 gives "SV 32".
  text.append(numberText, numberText.size() - 2, 2);
  return text;
}

std::string_view ElevationRangeText(unsigned char code) { return RangeText(ElevationRanges, code); }

std::string_view AzimuthRangeText(unsigned char code) { return RangeText(AzimuthRanges, code); }

std::optional<forms::Color> SatelliteStatusColour(int s) {
  // None leaves the choice to the caller: SatelliteTable keeps the channel's present colour,
  // FillChannel falls back to light grey.
  if (s < 0 || s >= static_cast<int>(kStatusColours.size())) return std::nullopt;
  return kStatusColours[static_cast<std::size_t>(s)];
}

void SatelliteTable(std::string_view record, SatelliteTexts& rows,
                    std::array<forms::Color, kChannelCount>& channelColours) {
  for (int k = 0; k < kChannelCount; ++k) {
    const std::string_view group = ips::Field(record, ips::ChannelGroup(k));
    const auto code = [&](std::size_t offset) -> unsigned char {
      // A byte beyond the end of a short group reads as 0, which is no letter: the number text
      // comes out empty and the colour stays.
      return offset < group.size() ? static_cast<unsigned char>(group[offset]) : 0;
    };
    ChannelTexts& texts = rows[static_cast<std::size_t>(k)];
    texts[kNumberRow] = SatelliteNumberText(code(ips::kGroupSatellite));
    texts[kElevationRow] = ShownMarks(ElevationRangeText(code(ips::kGroupElevation)));
    texts[kAzimuthRow] = ShownMarks(AzimuthRangeText(code(ips::kGroupAzimuth)));
    const int s = code(ips::kGroupStatus) - 'A';
    // A status letter outside the table shows kUnknownText, translated like the known ones.
    texts[kStatusRow] =
        forms::Tr("Tables", Entry(SatelliteStatusTexts, code(ips::kGroupStatus), 'A').value_or(kUnknownText));
    if (const std::optional<forms::Color> colour = SatelliteStatusColour(s)) {
      channelColours[static_cast<std::size_t>(k)] = *colour;
    }
    std::string& signal = texts[kSignalRow];
    signal.clear();
    // The level counts from "A" as 0, so "K" shows as 10.
    AppendSignedNumber(signal, code(ips::kGroupSignal) - 'A');
    signal += ' ';
  }
}

}  // namespace monitor

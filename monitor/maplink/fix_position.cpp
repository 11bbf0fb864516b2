#include "monitor/maplink/fix_position.h"

#include "monitor/state/decimal_reader.h"
#include "monitor/state/ips_record.h"
#include "monitor/state/rmc_sentence.h"

namespace monitor {
namespace {

constexpr std::int64_t kPowers[] = {1,        10,        100,        1000,        10000,        100000,       1000000,
                                    10000000, 100000000, 1000000000, 10000000000, 100000000000, 1000000000000};

// Minute decimals read from a sentence; more would not change a coordinate
// by as much as a millimetre.
constexpr int kMaxMinuteDecimals = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<int> Digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The limit itself passes: with 5 decimals 9000000 is within 90 degrees, 9000001 is not.
bool WithinLimit(Coordinate c, int limitDegrees) {
  const std::int64_t magnitude = c.scaled < 0 ? -c.scaled : c.scaled;
  return magnitude <= limitDegrees * kPowers[c.decimals];
}

// The record's digits in the receiver's display mode: degrees, minutes,
// seconds and tenths (DMS), or degrees, minutes and thousandths of a minute
// in the seconds' and tenths' places (DMD, the mode after power-up).
std::optional<Coordinate> RecordAngle(std::string_view record, ips::FieldPos degrees, ips::FieldPos minutes,
                                      ips::FieldPos seconds, ips::FieldPos tenths) {
  const auto d = Digits(ips::Field(record, degrees));
  const auto m = Digits(ips::Field(record, minutes));
  const auto s = Digits(ips::Field(record, seconds));
  const auto t = Digits(ips::Field(record, tenths));
  if (!d || !m || !s || !t) return std::nullopt;
  if (!IpsSecondsMode(record)) {
    const std::int64_t thousandths = (std::int64_t{*d} * 60 + *m) * 1000 + *s * 10 + *t;
    // thousandths / 60000 degrees in units of 10^-5: thousandths * 10 / 6, half up.
    return Coordinate{(thousandths * 10 + 3) / 6, kIpsDecimals};
  }
  const std::int64_t tenthsOfSeconds = ((std::int64_t{*d} * 60 + *m) * 60 + *s) * 10 + *t;
  // tenths / 36000 degrees in units of 10^-5: tenths * 100 / 36, half up.
  return Coordinate{(tenthsOfSeconds * 200 + 36) / 72, kIpsDecimals};
}

// ddmm.mmmm or dddmm.mmmm as far as its leading digits go, read as the
// texts and the map command read it; none when the field holds no digit or
// its degrees lie beyond any on the Earth.
std::optional<Coordinate> SentenceAngle(std::string_view field) {
  const DecimalNumber n = ReadDecimal(field, Sign::Refused);
  if (!n.hasDigits || n.whole / 100 > 180) return std::nullopt;
  const int k = n.fractionDigits < kMaxMinuteDecimals ? n.fractionDigits : kMaxMinuteDecimals;
  const int decimals = k + 2;
  const std::int64_t minutesScaled = (n.whole % 100) * kPowers[k] + n.FractionIn(k);  // minutes * 10^k
  // minutesScaled / (60 * 10^k) degrees in units of 10^-(k+2): * 100 / 60, half up.
  return Coordinate{(n.whole / 100) * kPowers[decimals] + (minutesScaled * 200 + 60) / 120, decimals};
}

Coordinate Signed(Coordinate c, bool negative) {
  if (negative) c.scaled = -c.scaled;
  return c;
}

std::optional<GeoPosition> Checked(Coordinate latitude, Coordinate longitude) {
  if (!WithinLimit(latitude, 90) || !WithinLimit(longitude, 180)) return std::nullopt;
  return GeoPosition{latitude, longitude};
}

}  // namespace

bool IpsSecondsMode(std::string_view record) { return ips::FieldByte(record, ips::kDisplayMode) > '9'; }

std::optional<GeoPosition> IpsFixPosition(std::string_view record) {
  const auto latitude =
      RecordAngle(record, ips::kLatitudeDegrees, ips::kLatitudeMinutes, ips::kLatitudeSeconds, ips::kLatitudeTenths);
  const auto longitude = RecordAngle(record, ips::kLongitudeDegrees, ips::kLongitudeMinutes, ips::kLongitudeSeconds,
                                     ips::kLongitudeTenths);
  if (!latitude || !longitude) return std::nullopt;
  const unsigned char northSouth = ips::FieldByte(record, ips::kLatitudeHemisphere);
  const bool south = northSouth == 'S' || northSouth == 's';
  const bool west = ips::FieldByte(record, ips::kLongitudeHemisphere) == 'W';
  return Checked(Signed(*latitude, south), Signed(*longitude, west));
}

std::optional<GeoPosition> RmcFixPosition(const nmea::Sentence& sentence) {
  const auto latitude = SentenceAngle(rmc::Field(sentence, rmc::kLatitudeField));
  const auto longitude = SentenceAngle(rmc::Field(sentence, rmc::kLongitudeField));
  if (!latitude || !longitude) return std::nullopt;
  return Checked(Signed(*latitude, rmc::Field(sentence, rmc::kNorthSouthField) == "S"),
                 Signed(*longitude, rmc::Field(sentence, rmc::kEastWestField) == "W"));
}

void AppendDegrees(std::string& out, Coordinate value, int maxDecimals) {
  if (value.decimals > maxDecimals) {
    const std::int64_t divisor = kPowers[value.decimals - maxDecimals];
    const std::int64_t half = divisor / 2;
    // Division truncates toward zero, so a negative value is rounded by its magnitude: -35658195
    // cut by one decimal gives -3565820. The sign is tested only afterwards, so a value that
    // rounds to 0 gets no "-".
    value.scaled = value.scaled < 0 ? -((-value.scaled + half) / divisor) : (value.scaled + half) / divisor;
    value.decimals = maxDecimals;
  }
  std::int64_t magnitude = value.scaled;
  if (magnitude < 0) {
    out += '-';
    magnitude = -magnitude;
  }
  out += std::to_string(magnitude / kPowers[value.decimals]);
  // Without this return a bare point would follow, and the padding count 0 - 1 would wrap round.
  if (value.decimals == 0) return;
  out += '.';
  const std::string fraction = std::to_string(magnitude % kPowers[value.decimals]);
  // Restores the zeros to_string drops: a remainder of 819 at 5 decimals is written "00819".
  out.append(static_cast<std::size_t>(value.decimals) - fraction.size(), '0');
  out += fraction;
}

}  // namespace monitor

/*
 * Turns the receiver's time field into display text and, in JST mode, into a Japan time that can
 * also set the computer's clock. FormatTimeField wraps AppendTimeField, which either copies the
 * field's characters as they came or parses them with ReceivedDateTime, converts them and prints
 * the result. The conversion it returns is the input of ClockSettingFor, which picks the instant
 * to set. Nothing is kept between calls: the current year and the last setting come in as
 * arguments.
 */
#include "monitor/display/time_field.h"

#include "monitor/display/cp932.h"
#include "monitor/state/japan_time.h"
#include "monitor/state/number_text.h"
#include "monitor/tables/lookup_tables.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

// Mid-style access: positions from 1, cut short at the end of the field.
std::string_view Part(std::string_view field, std::size_t pos, std::size_t len) {
  // substr throws when it starts beyond the end, so a field that is too short gets an empty view
  // here; pos must be at least 1, since 0 would wrap around.
  if (pos > field.size()) return {};
  return field.substr(pos - 1, len);
}

struct Source {
  std::string_view label;
  int weekday;  // 7: none
};

Source SourceOf(std::string_view code) {
  const unsigned char w = code.empty() ? 0 : static_cast<unsigned char>(code[0]);
  if (w >= 'A' && w <= 'G') return {"MAN", w - 'A'};
  if (w >= 'a' && w <= 'g') return {"GPS", w - 'a'};
  if (w >= '0' && w <= '7') return {"UTC", w - '0'};
  return {"???", 7};
}

// The first two digits of the current year: "20" in 2025.
int Century(int currentYear) { return currentYear < 0 ? 0 : (currentYear / 100) % 100; }

void AppendReceived(std::string& out, std::string_view field, int currentYear) {
  AppendFixedDigits(out, Century(currentYear), 2);
  AppendCp932AsUtf8(out, Part(field, 1, 2));
  out += '/';
  AppendCp932AsUtf8(out, Part(field, 3, 2));
  out += '/';
  AppendCp932AsUtf8(out, Part(field, 5, 2));
  const Source source = SourceOf(Part(field, 7, 1));
  // Read before the test for 7, so the table's row must have an entry at that index too.
  const std::string_view weekday = WeekdayNames[0][static_cast<std::size_t>(source.weekday)];
  if (source.weekday == 7) {
    out += "     ";
  } else {
    out += " (";
    out += weekday;
    out += ") ";
  }
  AppendCp932AsUtf8(out, Part(field, 8, 2));
  out += ':';
  AppendCp932AsUtf8(out, Part(field, 10, 2));
  out += ':';
  AppendCp932AsUtf8(out, Part(field, 12, 2));
}

// Two ASCII digits at pos, or -1.
int TwoDigits(std::string_view field, std::size_t pos) {
  const std::string_view digits = Part(field, pos, 2);
  // The size test comes first, because a field that ends early gives fewer than two characters to
  // index.
  if (digits.size() != 2 || digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9') {
    return -1;
  }
  return (digits[0] - '0') * 10 + (digits[1] - '0');
}

}  // namespace

std::optional<forms::DateTime> ReceivedDateTime(std::string_view field, int currentYear) {
  const int yy = TwoDigits(field, 1);
  const int mm = TwoDigits(field, 3);
  const int dd = TwoDigits(field, 5);
  const int hh = TwoDigits(field, 8);
  const int mi = TwoDigits(field, 10);
  const int ss = TwoDigits(field, 12);
  if (yy < 0 || mm < 0 || dd < 0 || hh < 0 || mi < 0 || ss < 0) return std::nullopt;
  const forms::DateTime value{Century(currentYear) * 100 + yy, mm, dd, hh, mi, ss};
  // Six pairs of digits can still name no date, such as month 13.
  if (!forms::IsValid(value)) return std::nullopt;
  return value;
}

TimeConversion AppendTimeField(std::string& out, std::string_view field, const Settings& settings,
                               const DecodeContext& context) {
  if (settings.JstDisplay != 1) {
    out += SourceOf(Part(field, 7, 1)).label;
    out += ": ";
    AppendReceived(out, field, context.currentYear);
    return {};
  }
  out += "JST: ";
  const std::optional<forms::DateTime> received = ReceivedDateTime(field, context.currentYear);
  const forms::DateTime jst = received ? JapanTimeOf(*received) : forms::DateTime{};
  // The converted time is tested too, before its weekday picks a table entry.
  if (!received || !forms::IsValid(jst)) {
    out += kUnknownText;
    return {};
  }
  AppendFixedDigits(out, jst.year, 4);
  out += '/';
  AppendFixedDigits(out, jst.month, 2);
  out += '/';
  AppendFixedDigits(out, jst.day, 2);
  out += " (";
  out += forms::Fill(forms::Tr("Time", "%1曜日"),
                     {forms::Tr("Tables", WeekdayNames[1][static_cast<std::size_t>(forms::Weekday(jst))])});
  out += ") ";
  AppendFixedDigits(out, jst.hour, 2);
  out += ':';
  AppendFixedDigits(out, jst.minute, 2);
  out += ':';
  AppendFixedDigits(out, jst.second, 2);
  // 12:00:00 and 12:00:01 count, 12:00:02 does not.
  const bool startOfHour = jst.minute == 0 && jst.second <= 1;
  return {jst, context.PlaybackActive == 0 && settings.SetPcClock == 1 && startOfHour};
}

std::optional<ClockInstant> ClockSettingFor(const TimeConversion& conversion, std::chrono::milliseconds fraction,
                                            const std::optional<ClockInstant>& lastSetting) {
  using std::chrono::floor;
  using std::chrono::hours;
  if (!conversion.setClock || !conversion.jst) return std::nullopt;
  const ClockInstant instant = InstantOfJapanTime(*conversion.jst) + fraction;
  // Whole hours are compared: after a setting at 12:00:00.2, a line at 12:00:00.7 gives nothing,
  // and one at 13:00:00.1 sets the clock again.
  if (lastSetting && floor<hours>(*lastSetting) == floor<hours>(instant)) return std::nullopt;
  return instant;
}

TimeFieldText FormatTimeField(std::string_view field, const Settings& settings, const DecodeContext& context) {
  TimeFieldText result;
  result.conversion = AppendTimeField(result.text, field, settings, context);
  return result;
}

}  // namespace monitor

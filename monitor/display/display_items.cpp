/*
 * Turns one received line, an IPS-3000 record or a $GPRMC sentence, into the texts of the thirteen
 * display items. Both fillers empty the items and then append to them, decoding copied fields from
 * CP932 on the way. Times share one path: AppendTime has the field converted under the settings
 * and context, and hands the Japan time and any clock setting back through TimeEffects. The
 * context is only read here, so keeping those effects is left to the caller.
 */
#include "monitor/display/display_items.h"

#include "monitor/display/cp932.h"
#include "monitor/display/time_field.h"
#include "monitor/state/ips_record.h"
#include "monitor/state/japan_time.h"
#include "monitor/state/number_text.h"
#include "monitor/state/rmc_sentence.h"
#include "monitor/tables/lookup_tables.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

// The half-width semi-voiced mark, byte 0xDF in CP932; a degree sign where
// the window shows another language.
std::string DegreeMark() { return ShownMarks("ﾟ"); }
constexpr char kSecondsMark = '"';

// `fraction`: of the second, which the time field has no room for.
void AppendTime(std::string& out, std::string_view field, const Settings& settings, const DecodeContext& context,
                TimeEffects& effects, std::chrono::milliseconds fraction = std::chrono::milliseconds{0}) {
  out += ' ';
  const TimeConversion conversion = AppendTimeField(out, field, settings, context);
  // Effects are overwritten only by a result, so a time that gives none leaves what an earlier
  // call stored. Both calls for a record compare with the same context.lastClockSetting, not with
  // each other's setting.
  if (conversion.jst) effects.jst = conversion.jst;
  if (auto setting = ClockSettingFor(conversion, fraction, context.lastClockSetting)) effects.clockSetting = setting;
}

// The fraction of a second after an NMEA time's hhmmss ("hhmmss.sss"), to
// the millisecond; nothing there, or no digits, is none.
std::chrono::milliseconds FractionOfSecond(std::string_view time) {
  int milliseconds = 0;
  // More than six bytes also means that substr(7, 3) starts no later than the end, so a time
  // ending in the point gives an empty run and 0. Digits weigh 100, 10 and 1: "123519.25" gives
  // 200 + 50 = 250 ms, and a fourth digit is dropped.
  if (time.size() > 6 && time[6] == '.') {
    int scale = 100;
    for (const char c : time.substr(7, 3)) {
      if (c < '0' || c > '9') break;
      milliseconds += (c - '0') * scale;
      scale /= 10;
    }
  }
  return std::chrono::milliseconds{milliseconds};
}

void AppendField(std::string& out, std::string_view record, ips::FieldPos field) {
  AppendCp932AsUtf8(out, ips::Field(record, field));
}

// Degrees, minutes, seconds and tenths of a record's position, as received.
void AppendRecordAngle(std::string& out, std::string_view record, ips::FieldPos degrees, ips::FieldPos minutes,
                       ips::FieldPos seconds, ips::FieldPos tenths) {
  // The digits are copied as text with no arithmetic, so the receiver's own padding and any blanks
  // show unchanged.
  AppendField(out, record, degrees);
  out += DegreeMark();
  AppendField(out, record, minutes);
  out += '\'';
  AppendField(out, record, seconds);
  out += '.';
  AppendField(out, record, tenths);
  out += kSecondsMark;
}

// Degrees, minutes and seconds of a $GPRMC position, as shown and sent.
void AppendRmcAngle(std::string& out, std::int64_t totalSeconds, int degreeDigits) {
  // Splits whole seconds by integer division: 128370 gives 128370 / 3600 = 35 degrees, 2139 % 60 =
  // 39 minutes and 128370 % 60 = 30 seconds.
  AppendFixedDigits(out, totalSeconds / 3600, degreeDigits);
  out += DegreeMark();
  AppendFixedDigits(out, (totalSeconds / 60) % 60, 2);
  out += '\'';
  AppendFixedDigits(out, totalSeconds % 60, 2);
  out += kSecondsMark;
}

}  // namespace

std::string TcxoStatusText(unsigned char code) {
  std::string text;
  if (code == '_') {
    text = "UNLOCK";
  } else if (code >= 'A' && code <= 'Z') {
    // The letter's case picks only the sign, which is written here as text; the number passed on
    // is positive in both branches. Each letter is a step of 200, so 'C' gives (2 + 1) * 200 = 600
    // and 'c' the same after a minus.
    text = "+";
    AppendSignedNumber(text, (code - 'A' + 1) * 200);
    text += "Hz";
  } else if (code >= 'a' && code <= 'z') {
    text = "-";
    AppendSignedNumber(text, (code - 'a' + 1) * 200);
    text += "Hz";
  }
  return text;
}

// The blank in front is part of the text, so the caller adds none for item 11.
std::string_view PositionModeText(unsigned char code) { return code > '9' ? " DMS" : " DMD"; }

int IpsDisplayItems(std::string_view record, const Settings& settings, const DecodeContext& context,
                    DisplayItems& items, TimeEffects& effects) {
  // Everything below appends, so text left from the previous line would otherwise stay in front of
  // the new.
  for (std::string& item : items) item.clear();
  const unsigned char hemisphere = ips::FieldByte(record, ips::kLatitudeHemisphere);
  const int valid = hemisphere == 'N' ? 1 : 0;

  std::string& latitude = items[0];
  latitude += ' ';
  // Either case of the letter shows as the capital, and any other byte shows no letter. The
  // longitude's letter is copied as received instead.
  if (hemisphere == 'N' || hemisphere == 'n') latitude += 'N';
  if (hemisphere == 'S' || hemisphere == 's') latitude += 'S';
  latitude += " 0";  // three degree digits, as for the longitude
  AppendRecordAngle(latitude, record, ips::kLatitudeDegrees, ips::kLatitudeMinutes, ips::kLatitudeSeconds,
                    ips::kLatitudeTenths);

  std::string& longitude = items[1];
  longitude += ' ';
  AppendField(longitude, record, ips::kLongitudeHemisphere);
  longitude += ' ';
  AppendRecordAngle(longitude, record, ips::kLongitudeDegrees, ips::kLongitudeMinutes, ips::kLongitudeSeconds,
                    ips::kLongitudeTenths);

  AppendTime(items[2], ips::Field(record, ips::kFixTime), settings, context, effects);

  items[3] += ' ';
  AppendField(items[3], record, ips::kAltitude);
  items[3] += 'm';
  items[4] += ' ';
  AppendField(items[4], record, ips::kSpeed);
  items[4] += "km/h";
  items[5] += ' ';
  AppendField(items[5], record, ips::kHeading);
  items[5] += DegreeMark();

  // This must stay after the fix time of item 2: both write to the same effects, and the last
  // result is the one kept.
  AppendTime(items[6], ips::Field(record, ips::kComputationTime), settings, context, effects);

  // A code for which Entry has no text falls back to kUnknownText, so an unexpected byte still
  // fills the item. The blank follows the text here, unlike in the other items.
  items[7] += ShownMarks(Entry(CountRangeTexts, ips::FieldByte(record, ips::kDopClass), 'A').value_or(kUnknownText));
  items[7] += ' ';
  items[8] += ' ';
  AppendField(items[8], record, ips::kSatellitesUsed);
  items[8] += " SATELLITES";
  items[9] += ' ';
  items[9] += Entry(DatumNames, ips::FieldByte(record, ips::kDatum), 'A').value_or(kUnknownText);
  items[10] += ' ';
  items[10] += TcxoStatusText(ips::FieldByte(record, ips::kTcxoStatus));
  items[11] += PositionModeText(ips::FieldByte(record, ips::kDisplayMode));
  items[12] += ' ';
  AppendField(items[12], record, ips::kFirmwareVersion);
  return valid;
}

std::string TimeFieldOf(std::string_view ddmmyy, std::string_view hhmmss) {
  // The check keeps substr from throwing when the date is shorter than `pos`. A missing part
  // becomes an empty piece without padding, so a short date gives a shorter field with the later
  // pieces moved up.
  const auto datePart = [&](std::size_t pos) {
    return pos < ddmmyy.size() ? ddmmyy.substr(pos, 2) : std::string_view{};
  };
  // The time field is read up to its 13th byte, so the rest is not copied:
  // the text stays within the string's own room.
  std::string field;
  // Date "230394" and time "123519.00" give "94", "03", "23", "7" and "123519", joined as
  // "9403237123519". Each piece is cut to the room left, so the subtraction cannot go below zero
  // and the fraction falls away.
  for (const std::string_view piece : {datePart(4), datePart(2), datePart(0), std::string_view{"7"}, hhmmss}) {
    field.append(piece.substr(0, kTimeFieldLength - field.size()));
  }
  return field;
}

std::string RmcTimeField(const nmea::Sentence& sentence) {
  return TimeFieldOf(rmc::Field(sentence, rmc::kDateField), rmc::Field(sentence, rmc::kTimeField));
}

int RmcDisplayItems(const nmea::Sentence& sentence, const Settings& settings, const DecodeContext& context,
                    DisplayItems& items, TimeEffects& effects) {
  for (std::string& item : items) item.clear();
  // Returning here leaves `effects` untouched, so a sentence without a valid fix neither reports a
  // Japan time nor asks for the clock to be set.
  if (!rmc::Valid(sentence)) {
    for (int i : {0, 1, 2, 4, 5}) items[static_cast<std::size_t>(i)] = kUnknownText;
    return 0;
  }
  items[0] += ' ';
  AppendCp932AsUtf8(items[0], rmc::Field(sentence, rmc::kNorthSouthField));
  items[0] += " 0";
  AppendRmcAngle(items[0], rmc::PositionSeconds(rmc::Field(sentence, rmc::kLatitudeField)), 2);

  items[1] += ' ';
  AppendCp932AsUtf8(items[1], rmc::Field(sentence, rmc::kEastWestField));
  items[1] += ' ';
  AppendRmcAngle(items[1], rmc::PositionSeconds(rmc::Field(sentence, rmc::kLongitudeField)), 3);

  // The fraction travels separately because the time field is cut after hhmmss; without it the
  // clock setting would be worked out from whole seconds.
  AppendTime(items[2], RmcTimeField(sentence), settings, context, effects,
             FractionOfSecond(rmc::Field(sentence, rmc::kTimeField)));

  items[4] += ' ';
  // The speed is shown as received, in the knots of an RMC sentence, with no conversion to the
  // km/h of the IPS-3000 item.
  AppendCp932AsUtf8(items[4], rmc::Field(sentence, rmc::kSpeedField));
  items[4] += 'N';
  items[5] += ' ';
  // The course is cut to three characters, not rounded: "084.9" shows as "084". A shorter or empty
  // field is taken whole.
  AppendCp932AsUtf8(items[5], rmc::Field(sentence, rmc::kCourseField).substr(0, 3));
  items[5] += DegreeMark();
  return 1;
}

}  // namespace monitor

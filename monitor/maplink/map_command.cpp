/*
 * Builds the plotting command in two stages: IpsMapCommand or RmcMapCommand writes the position
 * part and decides validity, and AppendClipboardCommand wraps such a part with the optional clear
 * line, the colour and the line end. An IPS-3000 record's angle digits are copied, while a
 * sentence's angle is first turned into whole seconds.
 */
#include "monitor/maplink/map_command.h"

#include "monitor/state/ips_record.h"
#include "monitor/state/number_text.h"
#include "monitor/state/rmc_sentence.h"

namespace monitor {
namespace {

// Appends nothing unless both settings are 1 and the last Japan time falls on second 0: 12:04:00
// gives "/tex=12:04", 12:04:01 no label.
void AppendTimeLabel(std::string& out, const Settings& settings, const std::optional<forms::DateTime>& lastJstTime) {
  if (settings.PlotTimeLabels != 1 || settings.JstDisplay != 1) return;
  if (!lastJstTime || lastJstTime->second != 0) return;
  out += "/tex=";
  AppendFixedDigits(out, lastJstTime->hour, 2);
  out += ':';
  AppendFixedDigits(out, lastJstTime->minute, 2);
}

// A record's bytes as received, control bytes as "?", which no reader of
// the command takes for a number any more than the byte itself.
void AppendRecordField(std::string& out, std::string_view record, ips::FieldPos field) {
  for (const char c : ips::Field(record, field)) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below 0x20
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
}

void AppendRecordAngle(std::string& out, std::string_view record, ips::FieldPos degrees, ips::FieldPos minutes,
                       ips::FieldPos seconds, ips::FieldPos tenths) {
  AppendRecordField(out, record, degrees);
  out += '\'';
  AppendRecordField(out, record, minutes);
  out += '\'';
  AppendRecordField(out, record, seconds);
  out += '\'';
  AppendRecordField(out, record, tenths);
}

// Splits whole seconds into degrees, minutes and seconds: 128369 with two degree digits gives
// 35'39'29'0. The tenths are a fixed 0, as the total holds none.
void AppendSentenceAngle(std::string& out, std::int64_t totalSeconds, int degreeDigits) {
  AppendFixedDigits(out, totalSeconds / 3600, degreeDigits);
  out += '\'';
  AppendFixedDigits(out, (totalSeconds / 60) % 60, 2);
  out += '\'';
  AppendFixedDigits(out, totalSeconds % 60, 2);
  out += "'0";
}

}  // namespace

MapCommand IpsMapCommand(std::string_view record, const Settings& settings,
                         const std::optional<forms::DateTime>& lastJstTime) {
  MapCommand command;
  // Only an upper-case "N" makes the fix valid; every other byte gives 0, and so an empty text
  // unless ShowErrorData is on.
  command.valid = ips::FieldByte(record, ips::kLatitudeHemisphere) == 'N' ? 1 : 0;
  if (command.valid == 0 && settings.ShowErrorData == 0) return command;
  std::string& text = command.text;
  text += kPlotOrder;
  text += "/ido=";
  AppendRecordAngle(text, record, ips::kLatitudeDegrees, ips::kLatitudeMinutes, ips::kLatitudeSeconds,
                    ips::kLatitudeTenths);
  text += "/kei=";
  AppendRecordAngle(text, record, ips::kLongitudeDegrees, ips::kLongitudeMinutes, ips::kLongitudeSeconds,
                    ips::kLongitudeTenths);
  AppendTimeLabel(text, settings, lastJstTime);
  return command;
}

MapCommand RmcMapCommand(const nmea::Sentence& sentence, const Settings& settings,
                         const std::optional<forms::DateTime>& lastJstTime) {
  MapCommand command;
  command.valid = rmc::Valid(sentence) ? 1 : 0;
  if (command.valid == 0 && settings.ShowErrorData == 0) return command;
  std::string& text = command.text;
  text += kPlotOrder;
  text += "/ido=";
  AppendSentenceAngle(text, rmc::PositionSeconds(rmc::Field(sentence, rmc::kLatitudeField)), 2);
  text += "/kei=";
  AppendSentenceAngle(text, rmc::PositionSeconds(rmc::Field(sentence, rmc::kLongitudeField)), 3);
  AppendTimeLabel(text, settings, lastJstTime);
  return command;
}

// Appends to what out already holds and does not test positionPart: an empty part would still get
// a colour and a line end, so a caller has to check for it first.
void AppendClipboardCommand(std::string& out, std::string_view positionPart, int valid, const Settings& settings) {
  if (settings.MapClearEachFix == 1) out += kClearLine;
  out += positionPart;
  out += valid == 1 ? kValidColour : kInvalidColour;
  out += kCommandEnd;
}

std::string ClipboardCommand(std::string_view positionPart, int valid, const Settings& settings) {
  std::string text;
  AppendClipboardCommand(text, positionPart, valid, settings);
  return text;
}

}  // namespace monitor

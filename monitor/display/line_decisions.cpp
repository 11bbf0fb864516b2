/*
 * Turns one received line, an IPS record or an RMC sentence, into a LineResult. Both decoders take
 * the same path: carry the old state over, build the map command, let its validity choose locator,
 * colours and clipboard text, then fill the items and apply the time effects. Colours and
 * LastJstTime start from the context, so what a line does not change passes through to the next
 * one. ShowReceiverTexts comes after a decoder and overwrites the receiver's part.
 */
#include "monitor/display/line_decisions.h"

#include <algorithm>

#include "monitor/display/cp932.h"
#include "monitor/display/grid_locator.h"
#include "monitor/maplink/map_command.h"

namespace monitor {
namespace {

// The start every line shares: the text box, the colours as they are now.
void Begin(std::string_view line, const DecodeContext& context, LineResult& result) {
  // The result may still hold the line before, so the text and the optionals are emptied; items
  // and satellites are left for the decoders to write.
  result.lineText.clear();
  AppendCp932AsUtf8(result.lineText, line);
  result.colours = context.colours;
  result.LastJstTime = context.LastJstTime;
  result.clockSetting.reset();
  result.clipboard.reset();
  result.locator.reset();
}

void ApplyTime(LineResult& result, const TimeEffects& effects) {
  // A line that yields no time keeps the one copied from the context, while the clock setting is
  // replaced even by none.
  if (effects.jst) result.LastJstTime = effects.jst;
  result.clockSetting = effects.clockSetting;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void DecodeIpsLine(std::string_view line, const Settings& settings, const DecodeContext& context, LineResult& result) {
  Begin(line, context, result);
  // The command gets the JST time known before this line; ApplyTime stores the new one only
  // further down.
  const MapCommand command = IpsMapCommand(line, settings, context.LastJstTime);
  result.valid = command.valid;
  if (command.valid == 1) {
    result.locator = GridLocator(command.text);
    result.colours.fix.fill(shade::kGreen);
  } else if (settings.ShowErrorData == 0) {
    // An invalid fix with ShowErrorData other than 0 takes neither branch, and the labels keep the
    // previous line's colours.
    result.colours.fix.fill(shade::kDarkGreen);
  }
  // The record's bytes are copied into the command as received.
  std::string& clipboard = result.clipboard.emplace();
  AppendClipboardCommand(clipboard, command.text, command.valid, settings);
  if (!IsAscii(clipboard)) clipboard = Cp932ToUtf8(clipboard);

  TimeEffects effects;
  IpsDisplayItems(line, settings, context, result.items, effects);
  ApplyTime(result, effects);
  SatelliteTable(line, result.satellites, result.colours.channels);
}

void DecodeRmcLine(const ParsedLine& line, const Settings& settings, const DecodeContext& context, LineResult& result) {
  Begin(line.text, context, result);
  const MapCommand command = RmcMapCommand(line.sentence, settings, context.LastJstTime);
  result.valid = command.valid;
  constexpr int kAltitudeLabel = 3;  // NMEA gives no altitude
  result.colours.fix[kAltitudeLabel] = shade::kDarkGreen;
  if (command.valid == 1) {
    result.locator = GridLocator(command.text);
    // Index 3 is left out, so the altitude label keeps the dark green set above.
    for (int i : {0, 1, 2, 4, 5}) result.colours.fix[static_cast<std::size_t>(i)] = shade::kGreen;
    AppendClipboardCommand(result.clipboard.emplace(), command.text, command.valid, settings);
  } else if (settings.ShowErrorData == 0) {
    result.colours.fix.fill(shade::kDarkGreen);
  }

  TimeEffects effects;
  RmcDisplayItems(line.sentence, settings, context, result.items, effects);
  ApplyTime(result, effects);
  for (ChannelTexts& channel : result.satellites) {
    for (std::string& text : channel) text.clear();
  }
}

// Has to run after DecodeRmcLine on the same result: that call empties the satellite rows and
// takes the colours from the context, which would undo what is written here.
void ShowReceiverTexts(const ReceiverTexts& texts, LineResult& result) {
  constexpr std::size_t kAltitudeItem = 3;
  result.items[kAltitudeItem] = texts.altitude;
  result.colours.fix[kAltitudeItem] = texts.altitudeColour;
  for (std::size_t i = 0; i < texts.status.size(); ++i) result.items[kFixLabelCount + i] = texts.status[i];
  result.satellites = texts.satellites;
  result.colours.channels = texts.channels;
}

LineResult DecodeIpsLine(std::string_view line, const Settings& settings, const DecodeContext& context) {
  LineResult result;
  DecodeIpsLine(line, settings, context, result);
  return result;
}

LineResult DecodeRmcLine(const ParsedLine& line, const Settings& settings, const DecodeContext& context) {
  LineResult result;
  DecodeRmcLine(line, settings, context, result);
  return result;
}

}  // namespace monitor

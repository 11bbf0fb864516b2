/*
 * Words an NMEA receiver's view in the text forms of the IPS record, so the same windows can show
 * either. Degrees become the record's band codes and DOPs its classes, and both are then worded
 * through the lookup tables. NmeaReceiverTexts starts from an empty result and leaves a text empty
 * where its value is unknown; the computation time joins the GGA's time with the RMC's date from
 * SentenceMemory. The sky has to be sorted already, because only its first entries get a frame.
 */
#include "monitor/display/receiver_texts.h"

#include <algorithm>
#include <cmath>

#include "monitor/display/receiver_sentences.h"
#include "monitor/display/time_field.h"
#include "monitor/state/number_text.h"
#include "monitor/tables/lookup_tables.h"

namespace monitor {
namespace {

constexpr char kNmeaPositionMode = '0';  // degrees and decimal minutes, as every sentence gives them
constexpr std::size_t kWgs84 = 0;        // DatumNames
constexpr int kQzssFirstNumber = 193;

std::string_view LettersOf(const SkySatellite& s) {
  switch (s.constellation) {
    case Constellation::Gps: return "SV";
    case Constellation::Glonass: return "GL";
    case Constellation::Galileo: return "GA";
    case Constellation::BeiDou: return "BD";
    case Constellation::Qzss: return "QZ";
    case Constellation::Other: break;
  }
  // The view points into the satellite's own talker characters, so it must not outlive s.
  return {s.talker.data(), s.talker.size()};
}

void FillChannel(const SkySatellite& s, ChannelTexts& texts, forms::Color& colour) {
  texts[kNumberRow] = SkyNumberText(s);
  // Degrees are shown as a band, not exactly: 42 gives code "E", and the table's text for that
  // code is shown.
  texts[kElevationRow] = s.elevation ? std::string(ElevationRangeText(ElevationCodeOf(*s.elevation))) : std::string();
  texts[kAzimuthRow] = s.azimuth ? std::string(AzimuthRangeText(AzimuthCodeOf(*s.azimuth))) : std::string();
  const auto status = static_cast<std::size_t>(s.status);
  texts[kStatusRow] = std::string(SatelliteStatusTexts[status]);
  texts[kSignalRow].clear();
  if (s.snr) {
    AppendSignedNumber(texts[kSignalRow], *s.snr);
    texts[kSignalRow] += ' ';
  }
  colour = SatelliteStatusColour(static_cast<int>(status)).value_or(shade::kLightGrey);
}

}  // namespace

std::string AltitudeText(std::optional<double> altitudeM) {
  if (!altitudeM) return {};
  // The clamp keeps the number within its five places, the minus sign taking one. Rounding comes
  // first, so -0.4 is 0 and shows as " 00000m".
  const long long metres = std::clamp(std::llround(*altitudeM), -9999LL, 99999LL);
  std::string text = " ";
  if (metres < 0) {
    text += '-';
    AppendFixedDigits(text, -metres, 4);
  } else {
    AppendFixedDigits(text, metres, 5);
  }
  text += 'm';
  return text;
}

int DopClass(double dop) {
  // The cap keeps a huge DOP within what llround can return, and anything that rounds below 1
  // counts as 1. So 0.4 gives class 0 and 2.5 rounds to 3, class 2.
  const long long v = std::max(1LL, std::llround(std::min(dop, 1e6)));
  if (v <= 10) return static_cast<int>(v - 1);
  // Upper ends of the classes from index 10 on: 17 is above 12 and 15 but within 20, which gives
  // 10 + 2 = 12.
  constexpr long long kUpper[] = {12, 15, 20, 30, 50, 99};
  for (int i = 0; i < 6; ++i) {
    if (v <= kUpper[i]) return 10 + i;
  }
  return 16;
}

std::string SkyNumberText(const SkySatellite& s) {
  int number = s.prn;
  // Taking off 192 turns 194 into 2, shown as "QZ 02"; a number below 193 is kept.
  if (s.constellation == Constellation::Qzss && number >= kQzssFirstNumber) number -= kQzssFirstNumber - 1;
  std::string text(LettersOf(s));
  text += ' ';
  if (number < 100) {
    AppendFixedDigits(text, number, 2);
    if (s.constellation == Constellation::Gps && number < 10) text[text.size() - 2] = ' ';  // "SV  9", as the record's
  } else {
    text += std::to_string(number);
  }
  return text;
}

ReceiverTexts NmeaReceiverTexts(const ReceiverView& view, const SentenceMemory& memory, const Settings& settings,
                                const DecodeContext& context) {
  ReceiverTexts t;
  t.altitude = AltitudeText(view.altitudeM);
  // An altitude without a known 3D fix is still shown, but in dark green; an unknown mode compares
  // unequal.
  t.altitudeColour = view.altitudeM && view.fixMode == FixMode::ThreeD ? shade::kGreen : shade::kDarkGreen;

  // Items 6..12, as the record's: computation time, DOP, satellites, datum,
  // TCXO (none), position mode, ROM version (none).
  // A GGA carries no date: its time shows with the latest RMC's.
  constexpr std::size_t kDateLength = 6;
  if (memory.ggaTime && memory.rmcDate.size() == kDateLength) {
    t.status[0] = ' ';
    t.status[0] += FormatTimeField(TimeFieldOf(memory.rmcDate, *memory.ggaTime), settings, context).text;
  }
  if (view.hdop) {
    t.status[1] = std::string(CountRangeTexts[static_cast<std::size_t>(DopClass(*view.hdop))]) + ' ';
  }
  if (view.satellitesUsed) {
    t.status[2] = ' ';
    t.status[2] += std::to_string(*view.satellitesUsed);
    t.status[2] += " SATELLITES";
  }
  t.status[3] = ' ';
  t.status[3] += DatumNames[kWgs84];
  t.status[5] = PositionModeText(kNmeaPositionMode);

  t.channels.fill(shade::kLightGrey);
  // Frames beyond the end of the sky keep their empty texts and light grey.
  const std::size_t shown = view.sky ? std::min(view.sky->size(), t.satellites.size()) : 0;
  for (std::size_t k = 0; k < shown; ++k) FillChannel((*view.sky)[k], t.satellites[k], t.channels[k]);
  return t;
}

}  // namespace monitor

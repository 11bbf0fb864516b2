#pragma once
// The receiver's view in the windows an NMEA receiver fills once it sends
// GGA, GSA or GSV: the altitude in Form1, the receiver status items of
// Form5 and the eight channel frames of Form3, in the IPS-3000's own text
// forms and through its tables.

#include <array>
#include <optional>
#include <string>

#include "monitor/display/colour.h"
#include "monitor/display/decode_context.h"
#include "monitor/display/display_items.h"
#include "monitor/display/satellite_table.h"
#include "monitor/state/receiver_view.h"
#include "monitor/state/sentence_memory.h"
#include "monitor/state/settings.h"

namespace monitor {

// " 00040m" as the record's five digits would show it; below zero
// " -0012m"; empty while no altitude is known.
std::string AltitudeText(std::optional<double> altitudeM);

// The CountRangeTexts index for a DOP: 1 to 10 each, then 11-12, 13-15,
// 16-20, 21-30, 31-50, 51-99 and 100 up; the DOP rounded to a whole number.
int DopClass(double dop);

// "SV  9" for GPS, the system's two letters for the others ("GL 65",
// "GA 11", "BD 23", "QZ 02"; QZSS numbers from 193 counted from 1), the
// talker's for any other satellite.
std::string SkyNumberText(const SkySatellite& satellite);

struct ReceiverTexts {
  std::string altitude;  // Form1 Label15(3), item 3
  forms::Color altitudeColour = shade::kDarkGreen;
  std::array<std::string, kDisplayItemCount - kFixLabelCount> status;  // Form5 items 6..12
  SatelliteTexts satellites;                                           // the first eight of the sky
  std::array<forms::Color, kChannelCount> channels{};
};

ReceiverTexts NmeaReceiverTexts(const ReceiverView& view, const SentenceMemory& memory, const Settings& settings,
                                const DecodeContext& context);

}  // namespace monitor

#pragma once
// The receiver's view (altitude, DOPs, fix mode, the sky) from an NMEA
// receiver's GGA, GSA and GSV, and from an IPS-3000 record: decided from the
// line, the memory of the sentences before it and the run time's clock,
// without touching a window.

#include <optional>
#include <string_view>
#include <vector>

#include "monitor/state/parsed_line.h"
#include "monitor/state/receiver_view.h"
#include "monitor/state/sentence_memory.h"

namespace monitor {

// A talker whose GSV is not heard for this long leaves the sky.
inline constexpr double kTalkerSilenceSeconds = 5.0;

// The system of a satellite from the talker of its sentence and its number:
// GL GLONASS, GA Galileo, GB and BD BeiDou, GQ and QZ QZSS; GP and GN by the
// number's range (1-32 GPS, 65-96 GLONASS, 193-202 QZSS, and for GN 301-336
// Galileo, 401-463 BeiDou); any other satellite (SBAS among them) is Other.
Constellation ConstellationOf(std::string_view talker, int prn);

// NMEA 4.1's GNSS system id of a GSA ("1" GPS .. "5" QZSS); none for an
// empty or unknown one.
std::optional<Constellation> SystemOf(std::string_view id);

struct SentenceEffect {
  bool used = false;         // the line was one of the kinds read here, with an accepted checksum
  bool cycleEnd = false;     // the receiver's cycle ends: each RMC, or each GGA of a receiver without RMC
  bool viewChanged = false;  // what the windows show of the view may differ (not so for a GSV mid-cycle)
};

// RMC, GGA, GSA and GSV change the memory and the view; any other line only
// ends a run of GSAs. now: the run time's seconds since midnight.
SentenceEffect ApplySentence(const ParsedLine& line, double now, SentenceMemory& memory, ReceiverView& view);

// The time of day an RMC or GGA carries, in seconds since midnight: the
// clock of a talker's silence where no run time's clock is (rovantis-decode).
std::optional<double> SentenceTimeOfDay(const ParsedLine& line);

// Used ones first, then by SNR from the strongest (none last), then by
// system and number.
void OrderSky(std::vector<SkySatellite>& sky);

// An IPS-3000 record's altitude, satellites used and eight channels (each
// elevation and azimuth at the middle of its band, the signal level as the
// SNR); a channel whose satellite letter names no satellite is left out.
ReceiverView IpsReceiverView(std::string_view record);

// The middle of the band of an elevation or azimuth code of the record; none
// for a code outside the tables.
std::optional<int> ElevationOfCode(unsigned char code);
std::optional<int> AzimuthOfCode(unsigned char code);
// The record's code for degrees: the band that holds them.
unsigned char ElevationCodeOf(int degrees);
unsigned char AzimuthCodeOf(int degrees);

}  // namespace monitor

#pragma once
// NMEA 0183 output of one second, in the order a 4800 bit/s receiver sends it:
//
//   $GPRMC,030405.00,A,3539.4917,N,13944.4717,E,012.3,087.0,120695,,,A*hh
//   $GPGGA,030405.00,3539.4917,N,13944.4717,E,1,06,1.2,45.0,M,39.0,M,,*hh
//   $GPGSA,A,3,04,09,12,17,25,31,,,,,,,2.0,1.2,1.6*hh
//   $GPGSV,2,1,08,04,45,123,42,09,30,045,38,12,12,300,30,17,67,200,45*hh
//   $GPGSV,2,2,08,...*hh
//   $GPVTG,087.0,T,,M,012.3,N,022.8,K,A*hh
//
// Every sentence ends in "*", two hex digits of its checksum, CR LF.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/receiver.h"

namespace sim::nmea {

// XOR of the characters between "$" and "*", as two upper-case hex digits.
std::string Checksum(std::string_view body);
// "$", body, "*", checksum, CR LF.
std::string Sentence(std::string_view body);

std::string LatitudeField(double latDeg);   // ddmm.mmmm,N
std::string LongitudeField(double lonDeg);  // dddmm.mmmm,E

// Each sentence with the talker ("GP" GPS, "GN" several systems, "GL" ...).
std::string Rmc(const Fix& fix, std::string_view talker = "GP");
std::string Gga(const Fix& fix, std::string_view talker = "GP");
std::string Gsa(const Fix& fix, std::string_view talker = "GP");
std::vector<std::string> Gsv(const Fix& fix, std::string_view talker = "GP");
// One system's satellites in view, under its own talker.
std::vector<std::string> Gsv(std::span<const ChannelReport> channels, std::string_view talker);
// A multi-GNSS receiver's GSA for one system (NMEA 4.1): that system's
// satellites in use, the fix mode and DOPs of the whole fix, the system id
// last ("$GNGSA,A,3,65,71,...,1.6,0.9,1.3,2").
std::string SystemGsa(const Fix& fix, std::span<const ChannelReport> channels, int systemId,
                      std::string_view talker = "GN");
// The fix as a multi-GNSS receiver computes it: satellites in use of every
// system, and the better DOP that many give.
Fix AllSystems(const Fix& fix);
std::string Vtg(const Fix& fix, std::string_view talker = "GP");
std::string Zda(const Fix& fix, std::string_view talker = "GP");
// RMC with three decimals of a minute, whole degrees of course and no mode
// field: about 63 bytes, as receivers that send only RMC do.
std::string ShortRmc(const Fix& fix, std::string_view talker = "GP");
// A $--TXT sentence of exactly `bytes` bytes (empty below its frame's 22).
std::string Padding(std::size_t bytes, std::string_view talker = "GP");

// The longest sentence NMEA 0183 allows, line end included.
inline constexpr std::size_t kMaxSentence = 82;

// What real receivers send each second.
enum class Opener { Rmc, Gga, Zda };  // the sentence that opens it
// Mixed: fix sentences GN, satellites GP and GL. Gnss: a multi-GNSS
// receiver, fix sentences GN, one GSA per system, satellites in view of GPS,
// GLONASS, Galileo, BeiDou and QZSS under GP, GL, GA, GB and QZ (about 1300
// bytes a second: 19200 bit/s or more to send it whole every second).
enum class Talker { Gp, Gn, Mixed, Gnss };
struct CycleProfile {
  Opener opener = Opener::Rmc;
  Talker talker = Talker::Gp;
  int bytes = 0;  // 0: all sentences; else about that many (RMC always, others as they fit, TXT padding)
};

std::string Cycle(const Fix& fix, const CycleProfile& profile);

// All sentences of the second, $GPRMC first.
std::string Group(const Fix& fix);

}  // namespace sim::nmea

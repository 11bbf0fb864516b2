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

#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/receiver.h"

namespace sim::nmea {

// XOR of the characters between "$" and "*", as two upper-case hex digits.
std::string checksum(std::string_view body);
// "$", body, "*", checksum, CR LF.
std::string sentence(std::string_view body);

std::string latitudeField(double latDeg);   // ddmm.mmmm,N
std::string longitudeField(double lonDeg);  // dddmm.mmmm,E

std::string rmc(const Fix& fix);
std::string gga(const Fix& fix);
std::string gsa(const Fix& fix);
std::vector<std::string> gsv(const Fix& fix);
std::string vtg(const Fix& fix);

// All sentences of the second, $GPRMC first.
std::string group(const Fix& fix);

}  // namespace sim::nmea

#pragma once
// NMEA sentences for tests: the body between "$" and "*" with its checksum.

#include <string>

namespace monitor::testing {

// "$", body, "*" and the two hex digits of the XOR of the body's characters.
inline std::string NmeaSentence(const std::string& body) {
  unsigned sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  const char* const hex = "0123456789ABCDEF";
  return "$" + body + "*" + hex[sum >> 4] + hex[sum & 15];
}

}  // namespace monitor::testing

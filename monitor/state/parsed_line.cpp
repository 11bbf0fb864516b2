/*
 * Turns one line into a ParsedLine: a classifier picks the kind, and only the NMEA kinds are then
 * cut into fields and checksummed. Received and played lines take the same path but use different
 * classifiers, because one still carries its line end. ChecksumAccepted later weighs the stored
 * checksum result against the rule of the line's kind, while HasGoodChecksum tests a raw line
 * whatever its kind.
 */
#include "monitor/state/parsed_line.h"

namespace monitor {
namespace nmea {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// A line without its line end: "*hh" at its end, and whether it is right.
Checksum ChecksumOf(std::string_view line) {
  // Four characters are the least that can hold "$*hh"; the empty body of "$*00" XORs to 0, so
  // that line is Good.
  if (line.size() < 4 || line[line.size() - 3] != '*') return Checksum::Absent;
  const int high = HexDigit(line[line.size() - 2]);
  const int low = HexDigit(line[line.size() - 1]);
  if (line[0] != '$' || high < 0 || low < 0) return Checksum::Bad;
  unsigned sum = 0;
  // The length leaves out the "$" and the three characters of "*hh".
  for (const char c : line.substr(1, line.size() - 4)) sum ^= static_cast<unsigned char>(c);
  return sum == static_cast<unsigned>(high * 16 + low) ? Checksum::Good : Checksum::Bad;
}

}  // namespace

Sentence Parse(std::string_view line) {
  Sentence s;
  line = WithoutLineEnd(line);
  if (line.size() >= 3) s.talker = line.substr(1, 2);
  if (line.size() >= 6) s.type = line.substr(3, 3);
  s.checksum = ChecksumOf(line);
  // Only a "*" and two hex digits end the fields: a tail like "*6," is
  // no checksum's room, and its comma still cuts a field as it always did.
  const bool hexTail =
      s.checksum != Checksum::Absent && HexDigit(line[line.size() - 2]) >= 0 && HexDigit(line[line.size() - 1]) >= 0;
  const std::string_view body = hexTail ? line.substr(0, line.size() - 3) : line;
  std::size_t start = 0;
  // "$GPRMC,,A" gives field 2 empty and field 3 "A", with commas 2 and count 3: an empty field
  // keeps its number. If field 40 ends at a comma, the loop stops there and the text after it is
  // not kept.
  for (int k = 1; k <= kMaxFields; ++k) {
    const std::size_t comma = body.find(',', start);
    if (comma == std::string_view::npos) {
      s.field[static_cast<std::size_t>(k)] = body.substr(start);
      s.count = k;
      break;
    }
    s.field[static_cast<std::size_t>(k)] = body.substr(start, comma - start);
    s.commas = k;
    s.count = k;
    start = comma + 1;
  }
  return s;
}

}  // namespace nmea

bool HasGoodChecksum(std::string_view line) {
  return nmea::ChecksumOf(nmea::WithoutLineEnd(line)) == nmea::Checksum::Good;
}

namespace {

ParsedLine Parsed(std::string_view line, LineKind kind) {
  ParsedLine parsed;
  parsed.text = line;
  parsed.kind = kind;
  if (kind != LineKind::Other && InfoOf(kind).receiver == ReceiverKind::Nmea) parsed.sentence = nmea::Parse(line);
  return parsed;
}

}  // namespace

bool ParsedLine::ChecksumAccepted() const {
  // InfoOf falls back to the IPS-3000 row for Other, whose NotLooked rule would accept the line,
  // so Other is turned away first.
  if (kind == LineKind::Other) return false;
  return InfoOf(kind).checksum == ChecksumRule::NotLooked || sentence.checksum == nmea::Checksum::Good;
}

ParsedLine ParseReceivedLine(std::string_view line) { return Parsed(line, ClassifyReceivedLine(line)); }

ParsedLine ParsePlayedLine(std::string_view line) { return Parsed(line, ClassifyLine(line)); }

}  // namespace monitor

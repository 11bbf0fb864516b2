#include "monitor/state/receiver_kind.h"

namespace monitor {
namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

LineKind Classify(std::string_view text, std::size_t ipsLength) {
  const ReceiverKindInfo& ips = InfoOf(ReceiverKind::Ips3000);
  if (text.starts_with(ips.mark) && text.size() == ipsLength) return LineKind::Ips;
  if (HasRmcMark(text)) return LineKind::Rmc;
  return LineKind::Other;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool HasRmcMark(std::string_view text) {
  return text.size() >= 6 && text[0] == '$' && IsUpper(text[1]) && IsUpper(text[2]) &&
         text.substr(3, 3) == "RMC";
}

LineKind ClassifyLine(std::string_view text) {
  return Classify(text, InfoOf(ReceiverKind::Ips3000).recordLength);
}

LineKind ClassifyReceivedLine(std::string_view line) {
  return Classify(line, InfoOf(ReceiverKind::Ips3000).lineLength);
}

bool OpensALine(std::string_view text) {
  for (std::string_view mark : kLineMarks) {
    if (text.starts_with(mark)) return true;
  }
  return false;
}

std::size_t MarkEndingAt(std::string_view text) {
  for (std::string_view mark : kLineMarks) {
    if (text.ends_with(mark)) return text.size() - mark.size();
  }
  return std::string_view::npos;
}

bool HasGoodChecksum(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.size() < 4 || line[0] != '$' || line[line.size() - 3] != '*') return false;
  const int high = HexDigit(line[line.size() - 2]);
  const int low = HexDigit(line[line.size() - 1]);
  if (high < 0 || low < 0) return false;
  unsigned sum = 0;
  for (char c : line.substr(1, line.size() - 4)) sum ^= static_cast<unsigned char>(c);
  return sum == static_cast<unsigned>(high * 16 + low);
}

}  // namespace monitor

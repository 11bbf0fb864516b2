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

}  // namespace monitor

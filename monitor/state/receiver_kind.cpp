/*
 * Tells lines apart by walking the header's tables. Classify returns the first row whose rules
 * fit, or Other when none does; the two public classifiers differ only in how many line-end
 * characters they add to the expected length. OpensALine and MarkEndingAt compare the line marks
 * with the front and the end of a text.
 */
#include "monitor/state/receiver_kind.h"

namespace monitor {
namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// A talker of the GNSS kind: two upper-case letters, but not a maker's "P".
bool HasGnssTalker(std::string_view text) {
  return text.size() >= 3 && text[0] == '$' && IsUpper(text[1]) && IsUpper(text[2]) && text[1] != 'P';
}

bool Matches(const LineKindInfo& info, std::string_view text, std::size_t lineEnd) {
  switch (info.talker) {
    case TalkerRule::None: return text.starts_with(info.mark) && text.size() == info.recordLength + lineEnd;
    // HasGnssTalker runs first because it ensures the three characters that substr(3) needs;
    // "$GNGGA," then leaves "GGA,".
    case TalkerRule::AnyGnss: return HasGnssTalker(text) && text.substr(3).starts_with(info.mark);
  }
  return false;
}

LineKind Classify(std::string_view text, std::size_t lineEnd) {
  for (const LineKindInfo& info : kLineKinds) {
    if (Matches(info, text, lineEnd)) return info.kind;
  }
  return LineKind::Other;
}

}  // namespace

LineKind ClassifyLine(std::string_view text) { return Classify(text, 0); }

LineKind ClassifyReceivedLine(std::string_view line) { return Classify(line, kLineEndLength); }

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

}  // namespace monitor

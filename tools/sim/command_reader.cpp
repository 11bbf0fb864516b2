/*
 * Builds lines byte by byte, keeping an unfinished one across calls.
 */
#include "tools/sim/command_reader.h"

namespace sim {

std::vector<std::string> CommandReader::Feed(std::string_view bytes) {
  std::vector<std::string> lines;
  for (char c : bytes) {
    if (c == '\n' || c == '\r') {
      // The second byte of LF CR finds pending_ empty and adds nothing.
      if (!pending_.empty() && !overlong_) lines.push_back(pending_);
      pending_.clear();
      overlong_ = false;
    } else if (pending_.size() < kMaxLine) {
      pending_ += c;
    } else {
      overlong_ = true;
    }
  }
  return lines;
}

}  // namespace sim

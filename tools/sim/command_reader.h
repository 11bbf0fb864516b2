#pragma once
// Commands the monitor sends the receiver: a header such as "@DMS" and a line
// end. The monitor ends them with LF CR; CR LF and a lone CR or LF are taken
// as well.

#include <string>
#include <string_view>
#include <vector>

namespace sim {

class CommandReader {
 public:
  // The complete command lines in `bytes` (without line ends, empty ones
  // skipped); a partial line waits for the next call.
  std::vector<std::string> Feed(std::string_view bytes);

 private:
  // Longer lines are noise, not commands: they are dropped.
  static constexpr std::size_t kMaxLine = 64;
  std::string pending_;
  bool overlong_ = false;
};

}  // namespace sim

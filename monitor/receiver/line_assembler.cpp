#include "monitor/receiver/line_assembler.h"

#include "monitor/state/receiver_kind.h"

namespace monitor {

void LineAssembler::Rejoin() {
  partial_.clear();
  afterCr_ = false;
  joined_ = false;
}

void LineAssembler::Clear() {
  lines_.clear();
  waitingBytes_ = 0;
  Rejoin();
}

void LineAssembler::Complete() {
  std::string line;
  line.swap(partial_);
  afterCr_ = false;
  const bool whole = joined_ || OpensALine(line);
  joined_ = true;
  if (!whole) return;
  if (waitingBytes_ + line.size() > kMostWaiting) {
    Rejoin();
    return;
  }
  waitingBytes_ += line.size();
  lines_.push_back(std::move(line));
}

void LineAssembler::Feed(std::string_view block) {
  while (!block.empty()) {
    // Joined between a CR and its LF: the LF ends the line before the join.
    if (!joined_ && partial_.empty() && block.front() == '\n') {
      block.remove_prefix(1);
      joined_ = true;
      continue;
    }
    if (afterCr_) {
      partial_ += block.front();
      block.remove_prefix(1);
      Complete();
      continue;
    }
    // The run up to the next CR goes in at once.
    const std::size_t room = kLongestLine - partial_.size();
    const std::size_t cr = block.substr(0, room).find('\r');
    const std::size_t take = cr == std::string_view::npos ? std::min(room, block.size()) : cr + 1;
    partial_.append(block.substr(0, take));
    block.remove_prefix(take);
    if (cr != std::string_view::npos) {
      afterCr_ = true;
      if (partial_.size() == kLongestLine) Complete();  // no room for the byte after it
    } else if (partial_.size() == kLongestLine) {
      Complete();
    }
  }
}

std::optional<std::string> LineAssembler::Take() {
  if (lines_.empty()) return std::nullopt;
  std::string line = std::move(lines_.front());
  lines_.pop_front();
  waitingBytes_ -= line.size();
  return line;
}

}  // namespace monitor

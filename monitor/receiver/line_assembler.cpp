/*
 * Cuts a stream of bytes into lines. Feed gathers them one at a time in partial_, finished lines
 * move through HandOut into lines_, and Take removes them from the front. waitingBytes_ is kept
 * equal to the total size of lines_, which the limit in HandOut relies on.
 */
#include "monitor/receiver/line_assembler.h"

#include "monitor/state/receiver_kind.h"

namespace monitor {

void LineAssembler::Rejoin() {
  DropFragment(partial_.size());
  afterCr_ = false;
  joined_ = false;
}

void LineAssembler::Clear() {
  lines_.clear();
  waitingBytes_ = 0;
  partial_.clear();
  afterCr_ = false;
  joined_ = false;
}

void LineAssembler::DropFragment(std::size_t length) {
  if (length == 0) return;
  partial_.erase(0, length);
  ++fragments_;
}

void LineAssembler::HandOut(std::string line) {
  joined_ = true;
  // The line that does not fit is lost without counting as a fragment; the lines already queued
  // stay.
  if (waitingBytes_ + line.size() > kMostWaiting) {
    Rejoin();
    return;
  }
  waitingBytes_ += line.size();
  lines_.push_back(std::move(line));
}

// After any line end the next byte starts a line.
void LineAssembler::EndLine() {
  const bool whole = joined_ || OpensALine(partial_);
  joined_ = true;
  if (!whole) {
    DropFragment(partial_.size());
    return;
  }
  if (partial_.empty()) return;
  std::string line;
  line.swap(partial_);
  line += "\r\n";
  HandOut(std::move(line));
}

void LineAssembler::Feed(std::string_view block) {
  for (const char c : block) {
    // afterCr_ outlives the call, so a CR LF split between two blocks still ends one line only.
    if (c == '\n' && afterCr_) {
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    if (c == '\r' || c == '\n') {
      EndLine();
      continue;
    }
    partial_ += c;
    // A mark just completed: what came before it belongs to no line.
    const std::size_t mark = MayEndAMark(c) ? MarkEndingAt(partial_) : std::string::npos;
    if (mark != std::string::npos) {
      DropFragment(mark);
      joined_ = true;
    }
    // Bytes are added one by one and checked each time, so equality is enough to catch the limit.
    if (partial_.size() == kLongestLine) {
      std::string line;
      line.swap(partial_);
      HandOut(std::move(line));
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

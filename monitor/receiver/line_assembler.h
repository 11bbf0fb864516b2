#pragma once
// Whole lines out of the blocks the serial control delivers. A block starts
// and ends anywhere in the receiver's output; the assembler keeps the line
// under way until its end arrives and hands out every whole line once, in
// order. Lines wait here while one is being handled.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace monitor {

class LineAssembler {
 public:
  // A line that never ends (a receiver at another speed sends no line ends
  // for a while) is handed out at this length, so it is counted and stored
  // like any line rather than growing without bound.
  static constexpr std::size_t kLongestLine = 1024;
  // Lines and bytes waiting beyond this (nothing handles them: a flood while
  // a message box is shown) are dropped as a full receive queue drops them,
  // and the stream is joined anew.
  static constexpr std::size_t kMostWaiting = 64 * 1024;

  // The stream is joined anew: the port opened, or a line error lost bytes.
  // What was under way is dropped, and so is the first line to come unless
  // it opens a line of one of the receivers (it is then the tail of a line
  // whose start never arrived). Whole lines already waiting stay.
  void Rejoin();

  // Bytes as delivered, in arrival order.
  void Feed(std::string_view block);

  // The oldest whole line not yet taken, with its line end: the byte after
  // the first CR, as the receivers end their lines with CR LF.
  std::optional<std::string> Take();

  // Drops everything: the lines waiting and the one under way.
  void Clear();

  std::size_t Waiting() const { return lines_.size(); }

 private:
  void Complete();

  std::deque<std::string> lines_;
  std::size_t waitingBytes_ = 0;
  std::string partial_;
  bool afterCr_ = false;
  bool joined_ = false;  // false: the line under way may have begun before the stream was joined
};

}  // namespace monitor

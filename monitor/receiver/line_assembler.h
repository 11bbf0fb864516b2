#pragma once
// Whole lines out of the blocks the serial control delivers. A block starts
// and ends anywhere in the receiver's output; the assembler keeps the line
// under way until its end arrives and hands out every whole line once, in
// order. Lines wait here while one is being handled.
//
// A line starts at a receiver's mark and ends at its CR or LF, at once:
// receivers end lines with CR LF, LF alone or CR alone, and the byte after a
// CR is not waited for. Bytes that were under way when a mark came, without
// a line end between, are a fragment (noise, a sentence cut short): they
// are dropped and counted, never joined to the line after them.

#include <cstddef>
#include <cstdint>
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
  // What was under way is a fragment, and so is the first line to come
  // unless it opens with a mark (it is then the tail of a line whose start
  // never arrived). Whole lines already waiting stay.
  void Rejoin();

  // Bytes as delivered, in arrival order.
  void Feed(std::string_view block);

  // The oldest whole line not yet taken, ended with CR LF whatever line end
  // the receiver used, so that every receiver's lines are decoded and
  // stored alike; a line cut at kLongestLine has no line end. Empty lines
  // are none.
  std::optional<std::string> Take();

  // Drops everything: the lines waiting and the one under way.
  void Clear();

  std::size_t Waiting() const { return lines_.size(); }
  // Fragments dropped since the assembler was made.
  std::uint64_t Fragments() const { return fragments_; }

 private:
  void EndLine();
  void HandOut(std::string line);
  void DropFragment(std::size_t length);

  std::deque<std::string> lines_;
  std::size_t waitingBytes_ = 0;
  std::string partial_;
  std::uint64_t fragments_ = 0;
  bool afterCr_ = false;  // a LF now ends nothing: the receiver's CR LF
  bool joined_ = false;   // false: the line under way may have begun before the stream was joined
};

}  // namespace monitor

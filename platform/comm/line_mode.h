#pragma once
// Whether the port reads its line a line at a time. Read raw, the port's
// thread is woken for every piece the device hands on (a UART's FIFO, an
// adapter's packet); read in lines (the system's canonical mode) it is woken
// once a line is whole. But in lines the system shows nothing of a line
// until its end: bytes without one are neither readable nor counted, and a
// line past the system's 4095-byte buffer loses the rest without a word. So
// the lines are read only while the input has shown itself made of short
// lines, and every wait in lines is bounded by `limit` (LineWaitLimit): when
// it passes without a line, the port reads raw what lies there, and stays
// raw until short lines are seen again (or, when nothing lay there, until
// the next bytes come).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace comm {

// How the system ends a read.
enum class ReadUntil : std::uint8_t {
  Any,               // raw: every byte as it comes
  LineFeed,          // at a LF (lines ending in CR LF or LF)
  LineFeedOrReturn,  // at a LF or CR (lines ending in CR alone)
};

class LineMode {
 public:
  using Clock = std::chrono::steady_clock;

  // Line ends seen in a row, each after a short line, before lines are read.
  static constexpr int kLinesToEnter = 3;
  static constexpr std::size_t kLongestLine = 512;

  // Whether the port's settings leave room for lines (a notice that waits
  // for a threshold and line ends, input not held back, a known speed).
  void Allow(bool allowed, Clock::time_point now);
  // Bytes read while the line was read as `readWith`.
  void OnBytes(const std::uint8_t* bytes, std::size_t length, ReadUntil readWith, Clock::time_point now);
  // The wait in lines ran out; the port went raw and found `found` bytes
  // there (read and given to OnBytes before this).
  void OnTimeout(std::size_t found);
  // The device does not take line reading: raw from now on.
  void Refuse() { refused_ = true; }
  // The line should be read so.
  ReadUntil Wanted() const;
  // Reading in lines: when a wait runs out.
  std::optional<Clock::time_point> Deadline(Clock::duration limit) const;

 private:
  void LineEnded(ReadUntil end);

  bool allowed_ = false;
  bool refused_ = false;
  bool idle_ = false;       // a wait ran out on nothing: raw until bytes come
  bool crPending_ = false;  // the last byte was a CR: a line end unless a LF follows
  int streak_ = 0;          // short lines in a row
  std::size_t length_ = 0;  // bytes since the last line end
  ReadUntil end_ = ReadUntil::LineFeed;
  Clock::time_point since_{};  // the last read, or lines allowed
};

// How long bytes may lie unseen in the system while the line is read in
// lines: no longer than the receive threshold's bytes (0 for none) take at
// `bitsPerSecond`, so that a line that reaches the threshold before its end
// is announced about when raw reading would, nor than 2000 bytes take, so
// that the system's buffer never fills at that speed, and not under the
// quiet time.
// A sender faster than the line's speed (a pseudo-terminal's writer can be)
// may still put more than the buffer holds into one line.
std::chrono::steady_clock::duration LineWaitLimit(unsigned bitsPerSecond, std::size_t threshold);

}  // namespace comm

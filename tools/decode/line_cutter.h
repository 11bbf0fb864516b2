#pragma once
// Lines as playback reads them from a record file: a line ends at CR, at LF
// or at CR LF, none of which is part of it; a last line without an end is a
// line. A line keeps its first max_line_bytes, the rest up to its end is
// dropped, so input without line ends takes no memory of its own size.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace decode {

// What playback keeps of a line (the file table's own limit).
inline constexpr std::size_t kPlaybackMaxLineBytes = 4 * 1024 * 1024;

class LineCutter {
 public:
  explicit LineCutter(std::size_t max_line_bytes) : max_(max_line_bytes > 0 ? max_line_bytes : 1) {}

  // Calls on_line(std::string_view) for every line that ends in bytes. A
  // line that bytes holds whole is handed over without a copy.
  template <typename OnLine>
  void Feed(std::string_view bytes, OnLine&& on_line) {
    std::size_t start = 0;
    if (skip_lf_ && !bytes.empty()) {
      if (bytes[0] == '\n') start = 1;
      skip_lf_ = false;
    }
    for (;;) {
      const std::size_t end = LineEnd(bytes, start);
      if (end == std::string_view::npos) break;
      const std::string_view piece = bytes.substr(start, end - start);
      if (partial_.empty()) {
        on_line(piece.substr(0, max_));
      } else {
        Keep(piece);
        on_line(std::string_view(partial_));
        partial_.clear();
      }
      start = end + 1;
      if (bytes[end] == '\r') {
        if (start == bytes.size()) {
          skip_lf_ = true;
        } else if (bytes[start] == '\n') {
          ++start;
        }
      }
    }
    Keep(bytes.substr(start));
  }

  // The last line, when the input did not end with a line end.
  template <typename OnLine>
  void Finish(OnLine&& on_line) {
    if (!partial_.empty()) on_line(std::string_view(partial_));
    partial_.clear();
  }

 private:
  // The first CR or LF at or after start: two memchr scans outrun a search
  // for either byte.
  static std::size_t LineEnd(std::string_view bytes, std::size_t start) {
    const char* from = bytes.data() + start;
    const std::size_t rest = bytes.size() - start;
    const void* lf = std::memchr(from, '\n', rest);
    const std::size_t before_lf = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : rest;
    const void* cr = std::memchr(from, '\r', before_lf);
    if (cr) return start + static_cast<std::size_t>(static_cast<const char*>(cr) - from);
    return lf ? start + before_lf : std::string_view::npos;
  }

  void Keep(std::string_view piece) {
    if (partial_.size() < max_) partial_.append(piece.substr(0, max_ - partial_.size()));
  }

  std::size_t max_;
  std::string partial_;  // the start of a line not yet ended
  bool skip_lf_ = false;  // the last chunk ended in CR: an LF first in the next one belongs to it
};

}  // namespace decode

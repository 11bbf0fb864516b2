#pragma once
// Lines as playback reads them from a record file: a line ends at CR, at LF
// or at CR LF, none of which is part of it; a last line without an end is a
// line. A line keeps its first maxLineBytes, the rest up to its end is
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
  explicit LineCutter(std::size_t maxLineBytes) : max_(maxLineBytes > 0 ? maxLineBytes : 1) {}

  // Calls onLine(std::string_view) for every line that ends in bytes. A
  // line that bytes holds whole is handed over without a copy.
  template <typename OnLine>
  void Feed(std::string_view bytes, OnLine&& onLine) {
    std::size_t start = 0;
    if (skipLf_ && !bytes.empty()) {
      if (bytes[0] == '\n') start = 1;
      skipLf_ = false;
    }
    for (;;) {
      const std::size_t end = LineEnd(bytes, start);
      if (end == std::string_view::npos) break;
      const std::string_view piece = bytes.substr(start, end - start);
      if (partial_.empty()) {
        onLine(piece.substr(0, max_));
      } else {
        Keep(piece);
        onLine(std::string_view(partial_));
        partial_.clear();
      }
      start = end + 1;
      if (bytes[end] == '\r') {
        if (start == bytes.size()) {
          skipLf_ = true;
        } else if (bytes[start] == '\n') {
          ++start;
        }
      }
    }
    Keep(bytes.substr(start));
  }

  // The last line, when the input did not end with a line end.
  template <typename OnLine>
  void Finish(OnLine&& onLine) {
    if (!partial_.empty()) onLine(std::string_view(partial_));
    partial_.clear();
  }

 private:
  // The first CR or LF at or after start: two memchr scans outrun a search
  // for either byte.
  static std::size_t LineEnd(std::string_view bytes, std::size_t start) {
    const char* from = bytes.data() + start;
    const std::size_t rest = bytes.size() - start;
    const void* lf = std::memchr(from, '\n', rest);
    const std::size_t beforeLf = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : rest;
    const void* cr = std::memchr(from, '\r', beforeLf);
    if (cr) return start + static_cast<std::size_t>(static_cast<const char*>(cr) - from);
    return lf ? start + beforeLf : std::string_view::npos;
  }

  void Keep(std::string_view piece) {
    if (partial_.size() < max_) partial_.append(piece.substr(0, max_ - partial_.size()));
  }

  std::size_t max_;
  std::string partial_;  // the start of a line not yet ended
  bool skipLf_ = false;  // the last chunk ended in CR: an LF first in the next one belongs to it
};

}  // namespace decode

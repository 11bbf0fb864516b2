// The record-file line reader on any file content. Playback reads files the
// user picks, so every byte sequence must come back as the documented lines:
// a line ends at CR, LF or CR LF, a last line without an end is a line.
//
// Input: three control bytes, then the file content.
//   first byte, bits 0 and 1 both set: put a run of filler bytes in front, so
//     that the content straddles the reader's 64 KiB chunk boundary; bits
//     2..7 shift it (static file only)
//   second byte, bit 0: grow the file while reading (append in slices);
//     bits 1..7: where EndOfFile calls come between the reads
//   third byte: the longest line kept, in units of 32 bytes (0: the default)
//
// Static file: the lines must equal the reference split, each cut to the
// longest line kept. Growing file (default length): a line may be cut where
// the file ended at the moment of the read, so the check is that every byte
// other than CR and LF comes back once, in order.

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/services/file_table/file_table.h"

namespace {

constexpr std::size_t kChunk = 64 * 1024;  // the reader's read size

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "check failed: record file reader: %s\n", what);
  std::abort();
}

std::vector<std::string> ReferenceLines(std::string_view content, std::size_t longest) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(content.substr(start, longest));
      break;
    }
    lines.emplace_back(content.substr(start, std::min(end - start, longest)));
    start = end + 1;
    if (content[end] == '\r' && start < content.size() && content[start] == '\n') ++start;
  }
  return lines;
}

std::string WithoutLineEnds(std::string_view content) {
  std::string bytes;
  for (char c : content) {
    if (c != '\r' && c != '\n') bytes += c;
  }
  return bytes;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) Fail("cannot write the memory file");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Reads until end of file, calling EndOfFile where `pattern` says and
// checking that it agrees with the read that follows.
std::vector<std::string> ReadLines(forms::PosixFileTable& files, int number, unsigned pattern,
                                   std::size_t& calls) {
  std::vector<std::string> lines;
  for (;;) {
    const bool asked = (pattern >> (calls++ % 7)) & 1U;
    const bool atEnd = asked && files.EndOfFile(number);
    std::string line = "stale";
    const forms::FileStatus status = files.LineInput(number, line);
    if (status == forms::FileStatus::EndOfFile) {
      if (asked && !atEnd) Fail("endOfFile said more was to come");
      return lines;
    }
    if (status != forms::FileStatus::Ok) Fail("lineInput failed on a readable file");
    if (atEnd) Fail("endOfFile said the file had ended, and a line followed");
    if (line.find_first_of("\r\n") != std::string::npos) Fail("a line holds its line end");
    lines.push_back(std::move(line));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const unsigned shift = data[0];
  const unsigned mode = data[1];
  const bool growing = mode & 1U;
  const std::size_t longest = data[2] == 0 || growing ? forms::PosixFileTable::kMaxLineBytes : data[2] * 32U;
  std::string content;
  if ((shift & 3U) == 3U && !growing) content.assign(kChunk - (shift >> 2), 'x');
  content.append(reinterpret_cast<const char*>(data + 3), size - 3);
  const unsigned pattern = mode >> 1;

  const int fd = memfd_create("record-file", MFD_CLOEXEC);
  if (fd < 0) Fail("memfd_create");
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  forms::PosixFileTable files(longest);
  std::size_t calls = 0;
  if (!growing) {
    WriteAll(fd, content);
    if (files.Open(path, forms::FileMode::Input, 1) != forms::FileStatus::Ok) Fail("open");
    if (ReadLines(files, 1, pattern, calls) != ReferenceLines(content, longest)) {
      Fail("lines differ from the reference split");
    }
  } else {
    if (files.Open(path, forms::FileMode::Input, 1) != forms::FileStatus::Ok) Fail("open");
    // Slices whose lengths come from the content itself, so the fuzzer
    // steers where the file ends between reads.
    std::string returned;
    std::size_t at = 0;
    while (at < content.size()) {
      const std::size_t slice = 1 + static_cast<unsigned char>(content[at]) % 97;
      const std::string_view piece = std::string_view(content).substr(at, slice);
      WriteAll(fd, piece);
      at += piece.size();
      for (const std::string& line : ReadLines(files, 1, pattern, calls)) returned += line;
    }
    if (returned != WithoutLineEnds(content)) Fail("bytes lost or doubled while the file grew");
  }
  // After the end, reading stays at the end.
  std::string line;
  if (files.LineInput(1, line) != forms::FileStatus::EndOfFile || !files.EndOfFile(1)) Fail("end not kept");
  files.CloseAll();
  ::close(fd);
  return 0;
}

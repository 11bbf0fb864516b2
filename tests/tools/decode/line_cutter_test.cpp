#include "tools/decode/line_cutter.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/forms/services/file_table/file_table.h"
#include "tests/support/temp_dir.h"

namespace decode {
namespace {

std::vector<std::string> Cut(std::string_view bytes, std::size_t max, std::size_t chunk) {
  std::vector<std::string> lines;
  LineCutter cutter(max);
  const auto keep = [&](std::string_view line) { lines.emplace_back(line); };
  for (std::size_t at = 0; at < bytes.size(); at += chunk) cutter.Feed(bytes.substr(at, chunk), keep);
  cutter.Finish(keep);
  return lines;
}

// What playback reads from the same bytes.
std::vector<std::string> Played(const std::string& bytes, std::size_t max) {
  const forms::testing::TempDir dir;
  const std::string path = dir.File("record");
  std::ofstream(path, std::ios::binary) << bytes;
  forms::PosixFileTable files(max);
  EXPECT_EQ(files.Open(path, forms::FileMode::Input, 1), forms::FileStatus::Ok);
  std::vector<std::string> lines;
  std::string line;
  while (files.LineInput(1, line) == forms::FileStatus::Ok) lines.push_back(line);
  files.CloseAll();
  return lines;
}

TEST(LineCutTest, LinesAreCutAsPlaybackCutsThem) {
  const std::string inputs[] = {
      "SONY\r\n$GPRMC\r\n",  // CR LF
      "a\nb\n",              // LF
      "a\rb\rc",             // bare CR, a last line without an end
      "a\r\rb\r\n\r\n",      // CR CR: an empty line between
      "a\n\r\nb",            // LF then CR LF
      "\r\n\r\n\r",          // empty lines only
      "",
      "no end at all",
      "abcdefghij\r\nkl\rmnopqrstu",  // longer than the limit
  };
  for (const std::string& input : inputs) {
    for (const std::size_t max : {std::size_t{4}, std::size_t{1000}}) {
      const std::vector<std::string> played = Played(input, max);
      // Every split of the input, a CR at the end of one chunk included.
      for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{64}}) {
        EXPECT_EQ(Cut(input, max, chunk), played) << "input \"" << input << "\", max " << max << ", chunk " << chunk;
      }
    }
  }
  EXPECT_EQ(Cut("a\rb", 100, 64), (std::vector<std::string>{"a", "b"})) << "a bare CR ends a line";
  EXPECT_EQ(kPlaybackMaxLineBytes, forms::PosixFileTable::kMaxLineBytes);
}

}  // namespace
}  // namespace decode

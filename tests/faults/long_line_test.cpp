// Lines longer than the file table keeps: cut to their first
// kMaxLineLength bytes, the rest skipped, the lines after them whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/services/file_table.h"
#include "process_probe.h"

namespace faults {
namespace {

using forms::FileStatus;
using forms::PosixFileTable;

TEST(LongLines, AreCutAndTheLinesAfterThemRead) {
  const std::size_t max = PosixFileTable::kMaxLineLength;
  // The excess differs: `a` runs 100 bytes over, while `b` leaves twice the limit to skip, more
  // than one further full line's worth.
  const std::string a(max + 100, 'a'), b(3 * max, 'b'), exact(max, 'e');
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // A final line end adds no empty line, but the second CR LF in the last row does. In the third
  // row the CR is byte max + 1 and the LF byte max + 2; taken as two line ends they would put an
  // empty line before "after".
  const Row rows[] = {
      {"longer, then CR LF", a + "\r\nnext\r\n", {a.substr(0, max), "next"}},
      {"longer at the end of the file", "first\n" + b, {"first", b.substr(0, max)}},
      {"exactly as long, CR and LF apart", exact + "\r" + "\nafter", {exact, "after"}},
      {"one byte more, then a lone CR", exact + "x\rafter\n", {exact, "after"}},
      {"two long lines", a + "\n" + b + "\r\n\r\n", {a.substr(0, max), b.substr(0, max), ""}},
  };
  ScratchDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteWholeFile(dir.file("long"), row.text);
    PosixFileTable files;
    ASSERT_EQ(files.open(dir.file("long"), forms::FileMode::Input, 1), FileStatus::Ok);
    std::vector<std::string> read;
    std::string line;
    while (files.lineInput(1, line) == FileStatus::Ok) read.push_back(line);
    // Fatal, because the loop below indexes `row.lines` by the lines read.
    ASSERT_EQ(read.size(), row.lines.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].size(), row.lines[i].size()) << "line " << i;
      // Compared inside EXPECT_TRUE so that a failure doesn't print both long strings.
      EXPECT_TRUE(read[i] == row.lines[i]) << "line " << i;
    }
    // The read loop stops at any status but Ok; this shows it stopped at the end.
    EXPECT_TRUE(files.endOfFile(1));
  }
}

}  // namespace
}  // namespace faults

// Files picked for playback are any file: one without line ends must not
// take its own size in memory, and a long line must not hide what follows.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/forms/services/file_table/file_table.h"

namespace {

using forms::FileMode;
using forms::FileStatus;
using forms::PosixFileTable;

// A file in memory, reached by path like any other.
class MemoryFile {
 public:
  // The file has no name in any folder and is reached through its descriptor, so this object must
  // still exist when Path() is opened.
  explicit MemoryFile(const std::string& content) : fd_(memfd_create("record-file", MFD_CLOEXEC)) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < content.size()) {
      // write may take less than it was given, so each turn goes on from done; an error leaves
      // written_ false.
      const ssize_t n = ::write(fd_, content.data() + done, content.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    written_ = done == content.size();
  }
  ~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Ok() const { return fd_ >= 0 && written_; }
  // Opening this path gives a new file position at the first byte, although the writes left that
  // of fd_ at the end.
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
  bool written_ = false;
};

// Any status but Ok ends the list, a read error as much as the end of the file.
std::vector<std::string> ReadAll(PosixFileTable& files, const std::string& path) {
  std::vector<std::string> lines;
  EXPECT_EQ(files.Open(path, FileMode::Input, 1), FileStatus::Ok);
  std::string line;
  while (files.LineInput(1, line) == FileStatus::Ok) lines.push_back(line);
  files.Close(1);
  return lines;
}

TEST(RecordFileBadInput, LinesBeyondTheLongestKeptAreCutAndTheRestSkipped) {
  const std::size_t longest = PosixFileTable::kMaxLineBytes;
  const std::string record = "SONY01950612a030405N3539295E13944283";
  struct Row {
    const char* name;
    std::string content;
    std::vector<std::string> lines;
  };
  // The excess is 196615 bytes, so skipping must go on far past the cut before it meets the line
  // end.
  const std::string over(longest + 3 * 65536 + 7, 'x');
  // The limit leaves out the line end: longest bytes with CR LF come back whole, one more is cut.
  // After the cut "z" line the second LF must still give an empty line.
  const Row rows[] = {
      {"a file without line ends", std::string(3 * longest, '\xAA'), {std::string(longest, '\xAA')}},
      {"a long line, then a record", over + "\r\n" + record + "\r\n", {std::string(longest, 'x'), record}},
      {"exactly the longest, CR LF", std::string(longest, 'y') + "\r\n" + record, {std::string(longest, 'y'), record}},
      {"one byte more, LF", std::string(longest + 1, 'z') + "\n\n" + record, {std::string(longest, 'z'), "", record}},
      {"a long line ending in CR at the end", over + "\r", {std::string(longest, 'x')}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MemoryFile file(row.content);
    ASSERT_TRUE(file.Ok());
    PosixFileTable files;
    const std::vector<std::string> lines = ReadAll(files, file.Path());
    // Stops on unequal counts, since the loop below indexes both lists by one counter.
    ASSERT_EQ(lines.size(), row.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].size(), row.lines[i].size()) << "line " << i;
      // Compared inside EXPECT_TRUE so that a failure does not print lines as long as the limit.
      EXPECT_TRUE(lines[i] == row.lines[i]) << "line " << i;
    }
  }
}

}  // namespace

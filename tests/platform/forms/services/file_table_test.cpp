#include "platform/forms/services/file_table.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>

#include "printers.h"
#include "tests/support/temp_dir.h"

namespace {

using forms::FileMode;
using forms::FileStatus;
using forms::PosixFileTable;
using forms::testing::readBytes;
using forms::testing::TempDir;
using forms::testing::writeBytes;
using Lines = std::vector<std::string>;

// Reads every line twice over: once as a loop on endOfFile, once until
// lineInput reports the end; both must agree.
Lines readLines(const std::string& path) {
  PosixFileTable files;
  Lines byEof, byStatus;
  EXPECT_EQ(files.open(path, FileMode::Input, 1), FileStatus::Ok);
  std::string line;
  while (!files.endOfFile(1)) {
    EXPECT_EQ(files.lineInput(1, line), FileStatus::Ok);
    byEof.push_back(line);
  }
  EXPECT_EQ(files.lineInput(1, line), FileStatus::EndOfFile);
  EXPECT_EQ(files.open(path, FileMode::Input, 2), FileStatus::Ok);
  FileStatus s;
  while ((s = files.lineInput(2, line)) == FileStatus::Ok) byStatus.push_back(line);
  EXPECT_EQ(s, FileStatus::EndOfFile);
  EXPECT_TRUE(files.endOfFile(2));
  EXPECT_EQ(byEof, byStatus);
  return byEof;
}

TEST(FileTable, LinesEndAtCrLfOrCrLf) {
  const std::string x65535(65535, 'x');
  const std::string x65536(65536, 'x');
  const std::string mega(1 << 20, 'm');
  struct Row {
    const char* name;
    std::string content;
    Lines lines;
  };
  const Row rows[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF", "a\nb\n", {"a", "b"}},
      {"CR", "a\rb\r", {"a", "b"}},
      {"empty lines between", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"last line without an end", "first\r\nlast", {"first", "last"}},
      {"empty file", "", {}},
      {"only an end", "\r\n", {""}},
      {"CR at the very end", "x\r", {"x"}},
      {"NUL and high bytes kept", std::string("\0\xff\x82\xa0", 4) + "\r\n", {std::string("\0\xff\x82\xa0", 4)}},
      {"CR LF around a read chunk", x65535 + "\r\nb\r\n", {x65535, "b"}},
      {"CR then other text around a read chunk", x65535 + "\rb", {x65535, "b"}},
      {"CR LF after a chunk-long line", x65536 + "\r\n", {x65536}},
      {"a 1 MB line", mega + "\r\nafter\r\n", {mega, "after"}},
  };
  TempDir dir;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = dir.file("lines");
    writeBytes(path, r.content);
    EXPECT_EQ(readLines(path), r.lines);
  }
}

// Lines are handed out as they arrive: a reader that waited for the whole
// file would block here until the writer gives up.
TEST(FileTable, ReadsLinesAsTheyComeThroughAPipe) {
  TempDir dir;
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::mutex m;
  std::condition_variable cv;
  bool firstRead = false;
  std::atomic<bool> writerGaveUp{false};
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    (void)!write(fd, "one\r\n", 5);
    std::unique_lock lock(m);
    if (!cv.wait_for(lock, std::chrono::seconds(20), [&] { return firstRead; })) writerGaveUp = true;
    (void)!write(fd, "two\r\n", 5);
    close(fd);
  });
  PosixFileTable files;
  ASSERT_EQ(files.open(fifo, FileMode::Input, 1), FileStatus::Ok);
  std::string line;
  EXPECT_EQ(files.lineInput(1, line), FileStatus::Ok);
  EXPECT_EQ(line, "one");
  EXPECT_FALSE(writerGaveUp) << "the first line came only after the writer stopped";
  {
    std::lock_guard lock(m);
    firstRead = true;
  }
  cv.notify_one();
  EXPECT_EQ(files.lineInput(1, line), FileStatus::Ok);
  EXPECT_EQ(line, "two");
  EXPECT_EQ(files.lineInput(1, line), FileStatus::EndOfFile);
  writer.join();
}

TEST(FileTable, PrintLineWritesBytesUntranslatedWithCrLf) {
  TempDir dir;
  const std::string path = dir.file("out");
  writeBytes(path, "old content\r\n");
  PosixFileTable files;
  ASSERT_EQ(files.open(path, FileMode::Output, 1), FileStatus::Ok);
  EXPECT_EQ(readBytes(path), "") << "Output starts the file afresh";
  const std::string bytes("\0\xff\x82\xa0\r\n\n", 7);
  ASSERT_EQ(files.printLine(1, bytes), FileStatus::Ok);
  EXPECT_EQ(readBytes(path), bytes + "\r\n") << "each line is in the file at once";
  ASSERT_EQ(files.printLine(1, ""), FileStatus::Ok);
  EXPECT_EQ(files.close(1), FileStatus::Ok);
  EXPECT_EQ(readBytes(path), bytes + "\r\n\r\n");
}

TEST(FileTable, AppendCreatesOrContinuesAfterTheLastByte) {
  TempDir dir;
  const std::string path = dir.file("record");
  PosixFileTable files;
  ASSERT_EQ(files.open(path, FileMode::Append, 1), FileStatus::Ok);
  ASSERT_EQ(files.printLine(1, "first"), FileStatus::Ok);
  files.closeAll();
  writeBytes(path, readBytes(path) + "no end");
  ASSERT_EQ(files.open(path, FileMode::Append, 1), FileStatus::Ok);
  ASSERT_EQ(files.printLine(1, "second"), FileStatus::Ok);
  files.closeAll();
  EXPECT_EQ(readBytes(path), "first\r\nno endsecond\r\n");
}

TEST(FileTable, PrintedLinesSurviveACrash) {
  TempDir dir;
  const std::string path = dir.file("crash");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixFileTable files;
    if (files.open(path, FileMode::Append, 1) != FileStatus::Ok) _exit(1);
    files.printLine(1, "kept 1");
    files.printLine(1, "kept 2");
    signal(SIGABRT, SIG_DFL);
    abort();
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(readBytes(path), "kept 1\r\nkept 2\r\n");
}

TEST(FileTable, AFullDeviceIsDiskFull) {
  PosixFileTable files;
  ASSERT_EQ(files.open("/dev/full", FileMode::Output, 1), FileStatus::Ok);
  EXPECT_EQ(files.printLine(1, "does not fit"), FileStatus::DiskFull);
  EXPECT_EQ(files.close(1), FileStatus::Ok);
}

// A write that stops part way (here at a file size limit) is taken back:
// the file keeps every earlier line whole and no torn line.
TEST(FileTable, AWriteThatFailsPartWayLeavesTheEarlierLinesWhole) {
  TempDir dir;
  const std::string path = dir.file("limited");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    PosixFileTable files;
    if (files.open(path, FileMode::Append, 1) != FileStatus::Ok) _exit(11);
    const std::string thirty(30, 'L');
    for (int i = 0; i < 3; ++i) {
      if (files.printLine(1, thirty) != FileStatus::Ok) _exit(12);  // 96 bytes
    }
    if (files.printLine(1, thirty) != FileStatus::DiskFull) _exit(13);
    if (files.printLine(1, "ab") != FileStatus::Ok) _exit(14);  // fits again: 100 bytes
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "step that failed: " << WEXITSTATUS(status);
  const std::string line = std::string(30, 'L') + "\r\n";
  EXPECT_EQ(readBytes(path), line + line + line + "ab\r\n");
}

TEST(FileTable, NumbersAndModes) {
  TempDir dir;
  const std::string path = dir.file("f");
  writeBytes(path, "line\r\n");
  PosixFileTable files;
  std::string line;
  EXPECT_EQ(files.freeFile(), 1);
  ASSERT_EQ(files.open(path, FileMode::Input, 1), FileStatus::Ok);
  EXPECT_EQ(files.freeFile(), 2);
  EXPECT_EQ(files.open(path, FileMode::Input, 1), FileStatus::AlreadyOpen);
  ASSERT_EQ(files.open(dir.file("g"), FileMode::Output, 2), FileStatus::Ok);
  ASSERT_EQ(files.open(dir.file("h"), FileMode::Append, 3), FileStatus::Ok);
  EXPECT_EQ(files.close(2), FileStatus::Ok);
  EXPECT_EQ(files.freeFile(), 2) << "the lowest free number comes first";

  EXPECT_EQ(files.printLine(1, "x"), FileStatus::BadFileNumber) << "open for input";
  EXPECT_EQ(files.lineInput(3, line), FileStatus::BadFileNumber) << "open for append";
  EXPECT_TRUE(files.endOfFile(3));
  for (int bad : {0, -1, 256, 2}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(files.printLine(bad, "x"), FileStatus::BadFileNumber);
    EXPECT_EQ(files.lineInput(bad, line), FileStatus::BadFileNumber);
    EXPECT_EQ(files.close(bad), FileStatus::BadFileNumber);
    EXPECT_TRUE(files.endOfFile(bad));
  }
  EXPECT_EQ(files.open(path, FileMode::Input, 0), FileStatus::BadFileNumber);
  EXPECT_EQ(files.open(path, FileMode::Input, 256), FileStatus::BadFileNumber);

  files.closeAll();
  EXPECT_EQ(files.freeFile(), 1);
  for (int n = 1; n <= PosixFileTable::kMaxFileNumber; ++n) ASSERT_EQ(files.open("/dev/null", FileMode::Input, n), FileStatus::Ok);
  EXPECT_EQ(files.freeFile(), 0);
}

TEST(FileTable, OpenAndLengthFailures) {
  TempDir dir;
  const std::string file = dir.file("five");
  writeBytes(file, "12345");
  const std::string underFile = file + "/x";
  struct Row {
    const char* name;
    std::string path;
    FileStatus input, output, length;
  };
  const Row rows[] = {
      {"missing file", dir.file("missing"), FileStatus::NotFound, FileStatus::Ok, FileStatus::NotFound},
      {"missing directory", dir.file("none/x"), FileStatus::NotFound, FileStatus::NotFound, FileStatus::NotFound},
      {"a directory", dir.path(), FileStatus::AccessDenied, FileStatus::AccessDenied, FileStatus::NotFound},
      {"under a regular file", underFile, FileStatus::Failed, FileStatus::Failed, FileStatus::Failed},
      {"name too long", dir.file(std::string(300, 'n')), FileStatus::Failed, FileStatus::Failed, FileStatus::Failed},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PosixFileTable files;
    std::int64_t bytes = -1;
    EXPECT_EQ(files.length(r.path, bytes), r.length);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(files.open(r.path, FileMode::Input, 1), r.input);
    EXPECT_EQ(files.open(r.path, FileMode::Output, 2), r.output);
  }
  PosixFileTable files;
  std::int64_t bytes = 0;
  EXPECT_EQ(files.length(file, bytes), FileStatus::Ok);
  EXPECT_EQ(bytes, 5);
}

TEST(FileTable, AccessDeniedIsNotNotFound) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes every permission check, so access cannot be denied here";
  TempDir dir;
  const std::string locked = dir.file("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
  writeBytes(locked + "/file", "x");
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  PosixFileTable files;
  std::int64_t bytes = 0;
  EXPECT_EQ(files.length(locked + "/file", bytes), FileStatus::AccessDenied);
  EXPECT_EQ(files.open(locked + "/file", FileMode::Input, 1), FileStatus::AccessDenied);
  chmod(locked.c_str(), 0700);
}

TEST(FileTable, ErrnoValuesMapToStatuses) {
  struct Row {
    int error;
    FileStatus status;
  };
  const Row rows[] = {
      {0, FileStatus::Ok},           {ENOENT, FileStatus::NotFound},       {EACCES, FileStatus::AccessDenied},
      {EPERM, FileStatus::AccessDenied}, {EROFS, FileStatus::AccessDenied}, {ENOSPC, FileStatus::DiskFull},
      {EDQUOT, FileStatus::DiskFull},    {EFBIG, FileStatus::DiskFull},     {ENOMEDIUM, FileStatus::NotReady},
      {ENXIO, FileStatus::NotReady},     {EIO, FileStatus::Failed},         {ENOTDIR, FileStatus::Failed},
      {EMFILE, FileStatus::Failed},      {EBADF, FileStatus::BadFileNumber},
  };
  for (const Row& r : rows) EXPECT_EQ(forms::fileStatusFromErrno(r.error), r.status) << "errno " << r.error;
}

}  // namespace

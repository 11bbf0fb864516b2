/*
 * Exercises PosixFileTable on real files in a temporary directory: numbered files are opened for
 * input, output or append, then read or written by lines. Tests that might block, crash or change
 * process limits run in a forked child, which reports the failing step through its exit code.
 * Others change the file between look-up and open, or check how failures and errno values become a
 * FileStatus. What was written is read back with separate helpers, not through the table.
 */
#include "platform/forms/services/file_table/file_table.h"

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
using forms::testing::ReadBytes;
using forms::testing::TempDir;
using forms::testing::WriteBytes;
using Lines = std::vector<std::string>;

// Reads every line twice over: once as a loop on EndOfFile, once until
// LineInput reports the end; both must agree.
Lines ReadLines(const std::string& path) {
  // The two whole-line readings use numbers 1 and 2 of one table, so the same file is open twice
  // and each number must keep its own position.
  PosixFileTable files;
  Lines byEof, byStatus;
  EXPECT_EQ(files.Open(path, FileMode::Input, 1), FileStatus::Ok);
  std::string line;
  while (!files.EndOfFile(1)) {
    EXPECT_EQ(files.LineInput(1, line), FileStatus::Ok);
    byEof.push_back(line);
  }
  // After EndOfFile has answered true, a further read must report the end and not yield an extra
  // empty line.
  EXPECT_EQ(files.LineInput(1, line), FileStatus::EndOfFile);
  EXPECT_EQ(files.Open(path, FileMode::Input, 2), FileStatus::Ok);
  FileStatus s;
  while ((s = files.LineInput(2, line)) == FileStatus::Ok) byStatus.push_back(line);
  EXPECT_EQ(s, FileStatus::EndOfFile);
  EXPECT_TRUE(files.EndOfFile(2));
  EXPECT_EQ(byEof, byStatus);
  // In slices of a few bytes each: the same lines, and never a byte over.
  for (const std::size_t slice : {std::size_t{1}, std::size_t{1000}, std::size_t{70000}}) {
    SCOPED_TRACE("slices of " + std::to_string(slice));
    PosixFileTable sliced;
    EXPECT_EQ(sliced.Open(path, FileMode::Input, 1), FileStatus::Ok);
    Lines bySlices;
    off_t readSoFar = 0;
    for (;;) {
      // The call lowers the budget by what it reads, so slice minus budget is the number of bytes
      // used this time.
      std::size_t budget = slice;
      s = sliced.LineInputWithin(1, line, budget);
      readSoFar += static_cast<off_t>(slice - budget);
      // Pending means that the budget ran out before the line was complete. The next call carries
      // on with the same line, so nothing is added to the list yet.
      if (s == FileStatus::Pending) {
        EXPECT_EQ(budget, 0u);
        continue;
      }
      if (s != FileStatus::Ok) break;
      bySlices.push_back(line);
    }
    EXPECT_EQ(s, FileStatus::EndOfFile);
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    // A sum above the file size would mean that bytes were read again after a Pending, one below
    // it that some were skipped.
    EXPECT_EQ(readSoFar, st.st_size) << "each byte read once";
    EXPECT_EQ(bySlices, byEof);
  }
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
  // With 65535 characters before it, a CR is byte 65536 and its LF byte 65537, on either side of a
  // 64 KiB boundary. The pair must still count as one end, while a CR followed by other text there
  // must not lose the "b". An end closes a line and does not start another, so "\r\n" alone gives
  // one empty line and an empty file gives none.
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
    const std::string path = dir.File("lines");
    WriteBytes(path, r.content);
    EXPECT_EQ(ReadLines(path), r.lines);
  }
}

// Only regular files are opened, and asking never waits for a FIFO's peer
// or touches a device: each look-up and open runs in a child that an alarm
// ends if it blocks.
TEST(FileTable, OnlyRegularFilesAreOpenedAndNothingWaits) {
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string zeroLink = dir.File("zero.IPS");
  ASSERT_EQ(symlink("/dev/zero", zeroLink.c_str()), 0);
  struct Row {
    const char* name;
    std::string path;
    bool withReader;  // a reader holds the FIFO open, so a writer's open would succeed
  };
  const Row rows[] = {
      {"FIFO", fifo, false}, {"FIFO with a reader", fifo, true}, {"link to /dev/zero", zeroLink, false},
      {"/dev/full", "/dev/full", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    int reader = -1;
    // Without O_NONBLOCK this open would itself wait for a writer.
    if (r.withReader) reader = open(r.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The alarm's default action kills the child, so a blocked open shows up as a signal in the
      // parent instead of hanging the test run.
      alarm(10);
      PosixFileTable files;
      forms::FoundFile found;
      if (files.LookUp(r.path, found) != FileStatus::NotAFile) _exit(1);
      // The exit code names the failure: 1 is the look-up, 2 and 3 are Open and OpenFound for
      // input, 4 and 5 for output, 6 and 7 for append.
      int step = 2;
      for (const FileMode mode : {FileMode::Input, FileMode::Output, FileMode::Append}) {
        if (files.Open(r.path, mode, 1) != FileStatus::NotAFile) _exit(step);
        if (files.OpenFound(r.path, mode, 1, forms::FileIdentity{}) != FileStatus::NotAFile) _exit(step + 1);
        step += 2;
      }
      // _exit skips the exit handlers and buffered output that the child copied from the test
      // process, which would otherwise run or print twice.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (reader >= 0) close(reader);
    ASSERT_FALSE(WIFSIGNALED(status)) << "blocked until the alarm";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed: " << WEXITSTATUS(status);
  }
}

// What was looked up is what is opened: a file or link put at the name in
// between is refused and left as it was.
TEST(FileTable, AnOpenAfterALookUpTakesOnlyTheFileFound) {
  TempDir dir;
  const std::string path = dir.File("TRIP.IPS");
  const std::string other = dir.File("other");
  struct Row {
    const char* name;
    // Decides whether the path exists before the look-up, and so whether an identity or nothing is
    // passed to OpenFound.
    bool existed;                              // the look-up found a file
    void (*change)(const std::string& path, const std::string& other);  // in between
    FileStatus opened;
  };
  const Row rows[] = {
      {"unchanged", true, [](const std::string&, const std::string&) {}, FileStatus::Ok},
      {"a link to another file put in its place", true,
       [](const std::string& p, const std::string& o) {
         unlink(p.c_str());
         (void)!symlink(o.c_str(), p.c_str());
       },
       FileStatus::Changed},
      {"another file moved over it", true,
       [](const std::string& p, const std::string& o) {
         // The new file is written while the old one still exists, so the two cannot share an
         // inode number, and rename then swaps it in under the same name.
         WriteBytes(p + ".new", "new\r\n");
         rename((p + ".new").c_str(), p.c_str());
         (void)o;
       },
       FileStatus::Changed},
      {"still nothing there", false, [](const std::string&, const std::string&) {}, FileStatus::Ok},
      {"a link put where nothing was", false,
       [](const std::string& p, const std::string& o) { (void)!symlink(o.c_str(), p.c_str()); }, FileStatus::Changed},
      // Nothing is made through it: the link's target stays missing.
      {"a dangling link put in its place", true,
       [](const std::string& p, const std::string&) {
         unlink(p.c_str());
         (void)!symlink((p + ".target").c_str(), p.c_str());
       },
       FileStatus::Changed},
      {"a dangling link put where nothing was", false,
       [](const std::string& p, const std::string&) { (void)!symlink((p + ".target").c_str(), p.c_str()); },
       FileStatus::Changed},
  };
  for (const Row& r : rows) {
    for (const FileMode mode : {FileMode::Append, FileMode::Output}) {
      SCOPED_TRACE(std::string(r.name) + (mode == FileMode::Append ? ", append" : ", output"));
      // An earlier round may have left a link here. Unlinking removes the link itself; writing to
      // the path without doing so would go through it to the other file.
      unlink(path.c_str());
      unlink((path + ".target").c_str());
      WriteBytes(other, "other\r\n");
      if (r.existed) WriteBytes(path, "old\r\n");
      PosixFileTable files;
      forms::FoundFile found;
      const FileStatus lookedUp = files.LookUp(path, found);
      ASSERT_EQ(lookedUp, r.existed ? FileStatus::Ok : FileStatus::NotFound);
      r.change(path, other);
      // With no identity, OpenFound is told that nothing was found, so it may create the file but
      // must refuse whatever has appeared at the name since.
      const std::optional<forms::FileIdentity> identity =
          r.existed ? std::optional(found.identity) : std::nullopt;
      EXPECT_EQ(files.OpenFound(path, mode, 1, identity), r.opened);
      // Output mode would empty a file it opened by mistake, so this also catches a truncation
      // that happens before the identity is compared.
      EXPECT_EQ(ReadBytes(other), "other\r\n") << "the other file is untouched";
      EXPECT_NE(access((path + ".target").c_str(), F_OK), 0) << "no file made through a link";
      if (r.opened == FileStatus::Ok) {
        EXPECT_EQ(files.PrintLine(1, "new"), FileStatus::Ok);
        files.CloseAll();
        // Only append to a file that existed keeps "old"; output starts it afresh, and a new file
        // has nothing to keep.
        EXPECT_EQ(ReadBytes(path), std::string(r.existed && mode == FileMode::Append ? "old\r\n" : "") + "new\r\n");
      }
    }
  }
}

TEST(FileTable, PrintLineWritesBytesUntranslatedWithCrLf) {
  TempDir dir;
  const std::string path = dir.File("out");
  WriteBytes(path, "old content\r\n");
  PosixFileTable files;
  ASSERT_EQ(files.Open(path, FileMode::Output, 1), FileStatus::Ok);
  EXPECT_EQ(ReadBytes(path), "") << "Output starts the file afresh";
  // The length is given because the first byte is NUL, which would otherwise end the string at
  // once. Line ends inside the text are written as they are.
  const std::string bytes("\0\xff\x82\xa0\r\n\n", 7);
  ASSERT_EQ(files.PrintLine(1, bytes), FileStatus::Ok);
  // Read while the file is still open, so the line must have left the table's own buffers by the
  // time PrintLine returns.
  EXPECT_EQ(ReadBytes(path), bytes + "\r\n") << "each line is in the file at once";
  ASSERT_EQ(files.PrintLine(1, ""), FileStatus::Ok);
  EXPECT_EQ(files.Close(1), FileStatus::Ok);
  EXPECT_EQ(ReadBytes(path), bytes + "\r\n\r\n");
}

TEST(FileTable, AppendCreatesOrContinuesAfterTheLastByte) {
  TempDir dir;
  const std::string path = dir.File("record");
  PosixFileTable files;
  ASSERT_EQ(files.Open(path, FileMode::Append, 1), FileStatus::Ok);
  ASSERT_EQ(files.PrintLine(1, "first"), FileStatus::Ok);
  files.CloseAll();
  // Leaves a last line without an end. Append does not supply one, so the next text joins it as
  // "no endsecond".
  WriteBytes(path, ReadBytes(path) + "no end");
  ASSERT_EQ(files.Open(path, FileMode::Append, 1), FileStatus::Ok);
  ASSERT_EQ(files.PrintLine(1, "second"), FileStatus::Ok);
  files.CloseAll();
  EXPECT_EQ(ReadBytes(path), "first\r\nno endsecond\r\n");
}

TEST(FileTable, PrintedLinesSurviveACrash) {
  TempDir dir;
  const std::string path = dir.File("crash");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixFileTable files;
    if (files.Open(path, FileMode::Append, 1) != FileStatus::Ok) _exit(1);
    files.PrintLine(1, "kept 1");
    files.PrintLine(1, "kept 2");
    // With the default action restored, abort ends the child by signal whatever handler the test
    // process had set. No destructor or exit flush runs, so only bytes already handed to the
    // system remain.
    signal(SIGABRT, SIG_DFL);
    abort();
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadBytes(path), "kept 1\r\nkept 2\r\n");
}

// A write that stops part way (here at a file size limit) is taken back:
// the file keeps every earlier line whole and no torn line.
TEST(FileTable, AWriteThatFailsPartWayLeavesTheEarlierLinesWhole) {
  TempDir dir;
  const std::string path = dir.File("limited");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Passing the limit raises a signal that would end the child; ignored, it lets the write fail
    // with EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    // The limits are set in the child because they hold for a whole process, and a lowered hard
    // limit cannot normally be raised again.
    const rlimit limit{100, 100};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    PosixFileTable files;
    if (files.Open(path, FileMode::Append, 1) != FileStatus::Ok) _exit(11);
    const std::string thirty(30, 'L');
    for (int i = 0; i < 3; ++i) {
      if (files.PrintLine(1, thirty) != FileStatus::Ok) _exit(12);  // 96 bytes
    }
    // Three lines of 32 bytes make 96, so only 4 bytes of the fourth fit. They must be cut off
    // again for the table to report a full disk and leave whole lines.
    if (files.PrintLine(1, thirty) != FileStatus::DiskFull) _exit(13);
    // Succeeds only if the torn bytes are gone: 96 plus "ab" and its line end is exactly 100.
    if (files.PrintLine(1, "ab") != FileStatus::Ok) _exit(14);  // fits again: 100 bytes
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "step that failed: " << WEXITSTATUS(status);
  const std::string line = std::string(30, 'L') + "\r\n";
  EXPECT_EQ(ReadBytes(path), line + line + line + "ab\r\n");
}

TEST(FileTable, NumbersAndModes) {
  TempDir dir;
  const std::string path = dir.File("f");
  WriteBytes(path, "line\r\n");
  PosixFileTable files;
  std::string line;
  EXPECT_EQ(files.FreeFile(), 1);
  ASSERT_EQ(files.Open(path, FileMode::Input, 1), FileStatus::Ok);
  EXPECT_EQ(files.FreeFile(), 2);
  EXPECT_EQ(files.Open(path, FileMode::Input, 1), FileStatus::AlreadyOpen);
  ASSERT_EQ(files.Open(dir.File("g"), FileMode::Output, 2), FileStatus::Ok);
  ASSERT_EQ(files.Open(dir.File("h"), FileMode::Append, 3), FileStatus::Ok);
  EXPECT_EQ(files.Close(2), FileStatus::Ok);
  EXPECT_EQ(files.FreeFile(), 2) << "the lowest free number comes first";

  EXPECT_EQ(files.PrintLine(1, "x"), FileStatus::BadFileNumber) << "open for input";
  EXPECT_EQ(files.LineInput(3, line), FileStatus::BadFileNumber) << "open for append";
  // True for a file not open for input, so a loop that reads until the end stops instead of
  // running forever.
  EXPECT_TRUE(files.EndOfFile(3));
  // Three numbers lie outside the range, and 2 lies within it but was closed above.
  for (int bad : {0, -1, 256, 2}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(files.PrintLine(bad, "x"), FileStatus::BadFileNumber);
    EXPECT_EQ(files.LineInput(bad, line), FileStatus::BadFileNumber);
    EXPECT_EQ(files.Close(bad), FileStatus::BadFileNumber);
    EXPECT_TRUE(files.EndOfFile(bad));
  }
  EXPECT_EQ(files.Open(path, FileMode::Input, 0), FileStatus::BadFileNumber);
  EXPECT_EQ(files.Open(path, FileMode::Input, 256), FileStatus::BadFileNumber);

  files.CloseAll();
  EXPECT_EQ(files.FreeFile(), 1);
  // Input opens of one path may coexist, so a single file is enough to use up the numbers.
  // FreeFile then answers 0, which is itself never a usable number.
  for (int n = 1; n <= PosixFileTable::kMaxFileNumber; ++n) ASSERT_EQ(files.Open(path, FileMode::Input, n), FileStatus::Ok);
  EXPECT_EQ(files.FreeFile(), 0);
}

TEST(FileTable, OpenAndLengthFailures) {
  TempDir dir;
  const std::string file = dir.File("five");
  WriteBytes(file, "12345");
  const std::string underFile = file + "/x";
  struct Row {
    const char* name;
    std::string path;
    FileStatus input, output, length;
  };
  // Output creates a missing file but not a missing directory. A directory itself counts as not
  // found when looked up, yet as access denied when opened.
  const Row rows[] = {
      {"missing file", dir.File("missing"), FileStatus::NotFound, FileStatus::Ok, FileStatus::NotFound},
      {"missing directory", dir.File("none/x"), FileStatus::NotFound, FileStatus::NotFound, FileStatus::NotFound},
      {"a directory", dir.Path(), FileStatus::AccessDenied, FileStatus::AccessDenied, FileStatus::NotFound},
      {"under a regular file", underFile, FileStatus::BadName, FileStatus::BadName, FileStatus::BadName},
      {"name too long", dir.File(std::string(300, 'n')), FileStatus::BadName, FileStatus::BadName, FileStatus::BadName},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PosixFileTable files;
    // Starts at -1 to show that a failed look-up sets the length to 0 and does not leave the
    // caller's old value.
    forms::FoundFile found{-1, {}};
    EXPECT_EQ(files.LookUp(r.path, found), r.length);
    EXPECT_EQ(found.length, 0);
    EXPECT_EQ(files.Open(r.path, FileMode::Input, 1), r.input);
    // Comes last because it creates the file that the look-up and the input open expect to be
    // missing.
    EXPECT_EQ(files.Open(r.path, FileMode::Output, 2), r.output);
  }
  PosixFileTable files;
  forms::FoundFile found;
  EXPECT_EQ(files.LookUp(file, found), FileStatus::Ok);
  EXPECT_EQ(found.length, 5);
}

TEST(FileTable, AccessDeniedIsNotNotFound) {
  if (geteuid() == 0) GTEST_SKIP() << "root passes every permission check, so access cannot be denied here";
  TempDir dir;
  const std::string locked = dir.File("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
  WriteBytes(locked + "/file", "x");
  // Without search permission on the directory, the system cannot say whether the file exists, and
  // that must not be reported as missing.
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  PosixFileTable files;
  forms::FoundFile found;
  EXPECT_EQ(files.LookUp(locked + "/file", found), FileStatus::AccessDenied);
  EXPECT_EQ(files.Open(locked + "/file", FileMode::Input, 1), FileStatus::AccessDenied);
  // Restores the rights so that the directory can be entered and cleared away again.
  chmod(locked.c_str(), 0700);
}

TEST(FileTable, ErrnoValuesMapToStatuses) {
  struct Row {
    int error;
    FileStatus status;
  };
  // EFBIG counts as a full disk, which is what lets a file size limit stand in for one. ENOTDIR,
  // ENAMETOOLONG and ELOOP concern the path itself and become BadName, while EIO and EMFILE fall
  // under the general Failed.
  const Row rows[] = {
      {0, FileStatus::Ok},           {ENOENT, FileStatus::NotFound},       {EACCES, FileStatus::AccessDenied},
      {EPERM, FileStatus::AccessDenied}, {EROFS, FileStatus::AccessDenied}, {ENOSPC, FileStatus::DiskFull},
      {EDQUOT, FileStatus::DiskFull},    {EFBIG, FileStatus::DiskFull},     {ENOMEDIUM, FileStatus::NotReady},
      {ENXIO, FileStatus::NotReady},     {EIO, FileStatus::Failed},         {ENOTDIR, FileStatus::BadName},
      {ENAMETOOLONG, FileStatus::BadName}, {ELOOP, FileStatus::BadName},
      {EMFILE, FileStatus::Failed},      {EBADF, FileStatus::BadFileNumber},
  };
  for (const Row& r : rows) EXPECT_EQ(forms::FileStatusFromErrno(r.error), r.status) << "errno " << r.error;
}

}  // namespace

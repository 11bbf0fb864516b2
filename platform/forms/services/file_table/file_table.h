#pragma once
// Sequential text files on POSIX file descriptors.
//
// Only regular files are opened, and opening never waits: a FIFO without a
// peer, a device or a socket is refused as NotAFile at once.
// Lines are written with one write(2) each, straight to the descriptor: a
// crash of the program loses nothing already printed. Reading goes through a
// small buffer per file, filled in chunks, so memory follows the longest
// line rather than the file, and a growing file is read as it comes.
// A line keeps at most maxLineBytes: the rest of a longer one, up to its end,
// is skipped, so a file without line ends (a picture picked for playback)
// does not take its own size in memory; LineInputWithin skips it in slices.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/services/services.h"

namespace forms {

// The one place where system error numbers become file statuses.
FileStatus FileStatusFromErrno(int error);

class PosixFileTable final : public FileTable {
 public:
  static constexpr int kMaxFileNumber = 255;
  static constexpr std::size_t kMaxLineBytes = 4 * 1024 * 1024;

  explicit PosixFileTable(std::size_t maxLineBytes = kMaxLineBytes)
      : maxLineBytes_(maxLineBytes > 0 ? maxLineBytes : 1) {}
  ~PosixFileTable() override;
  PosixFileTable(const PosixFileTable&) = delete;
  PosixFileTable& operator=(const PosixFileTable&) = delete;

  // 0 when every number is in use.
  int FreeFile() override;
  // Input needs an existing file; Output empties or creates it; Append
  // creates it when missing and writes after its last byte. A directory is
  // AccessDenied, anything else but a regular file NotAFile. A number
  // outside 1..255 is BadFileNumber.
  FileStatus Open(const std::string& path, FileMode mode, int number) override;
  FileStatus OpenFound(const std::string& path, FileMode mode, int number,
                       const std::optional<FileIdentity>& found) override;
  // BadFileNumber for a number not open for Output or Append; NotFound once
  // the file has been removed, since what is written then is lost. A write
  // that fails part way is taken back, so the file ends with the last whole
  // line.
  FileStatus PrintLine(int number, std::string_view bytes) override;
  // BadFileNumber for a number not open for Input.
  FileStatus LineInput(int number, std::string& line) override;
  FileStatus LineInputWithin(int number, std::string& line, std::size_t& budget) override;
  // True also for a number not open for Input, so a reading loop ends.
  bool EndOfFile(int number) override;
  FileStatus Close(int number) override;
  void CloseAll() override;
  // A directory counts as no file of that name (NotFound); a FIFO, device
  // or socket is NotAFile; a path through a file or a name too long for the
  // file system is BadName.
  FileStatus LookUp(const std::string& path, FoundFile& found) override;

 private:
  struct OpenFile {
    int fd = -1;
    FileMode mode = FileMode::Input;
    std::string buffer;     // read ahead; bytes before `start` are used up
    std::size_t start = 0;
    bool skipLf = false;    // the last line ended at a CR that ended the buffer
    std::size_t scanned = 0;  // bytes after `start` known to hold no line end
    bool cut = false;         // the line holds maxLineBytes; the rest of it is being skipped
    std::string kept;         // what a cut line keeps
  };
  OpenFile* Find(int number);
  FileStatus OpenChecked(const std::string& path, FileMode mode, int number, const std::optional<FileIdentity>* found);
  // Reads up to `most` bytes (at most a chunk) after the unread bytes: bytes
  // read, 0 at the end, -1 on error.
  static long Fill(OpenFile& file, std::size_t most);
  // Drops the LF of a CR LF pair split across two reads: 0, an errno value,
  // or -1 when the budget is spent before it could look.
  static int Settle(OpenFile& file, std::size_t& budget);

  std::size_t maxLineBytes_;
  std::array<std::optional<OpenFile>, kMaxFileNumber + 1> files_;
};

}  // namespace forms

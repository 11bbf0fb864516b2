#pragma once
// The platform services the monitor uses besides windows: message boxes,
// clocks, the clock setter, the second-copy query, starting programs, the
// clipboard and sequential text files. Each is an interface with a real and a
// test implementation; the program installs one set at start-up and code
// reaches it through forms::GetServices(). Production code never asks whether
// it runs under test.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date_time.h"

namespace forms {

// Message-box flags as the program passes them: buttons in the low nibble,
// icon in 0x10..0x40, default button in 0x100/0x200.
enum MessageBoxFlags : int {
  kMbOk = 0, kMbOkCancel = 1, kMbAbortRetryIgnore = 2, kMbYesNoCancel = 3, kMbYesNo = 4, kMbRetryCancel = 5,
  kMbIconStop = 16, kMbIconQuestion = 32, kMbIconExclamation = 48, kMbIconInformation = 64,
  kMbDefaultButton2 = 256, kMbDefaultButton3 = 512,
};
// The button that closed a message box.
enum class MessageBoxAnswer : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  // Shows `text` (UTF-8; a LF CR pair, a CR LF pair, a lone LF or a lone CR
  // is one line break) modally, no title of its own, and returns the button
  // pressed (Esc and the close box answer Cancel where there is one).
  virtual MessageBoxAnswer Show(std::string_view text, int flags) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double SecondsSinceMidnight() = 0;  // local time, with fraction
  virtual DateTime Now() = 0;                 // local date and time
  // Blocks the calling thread for a short while without running window
  // messages (the start-up wait polls with it; a test clock advances itself).
  virtual void Pause(double seconds) = 0;
};

class ClockSetter {
 public:
  virtual ~ClockSetter() = default;
  // Sets the computer's clock to this instant (UTC, whatever the machine's
  // time zone), to the millisecond; false when the system refuses.
  virtual bool Set(std::chrono::sys_time<std::chrono::milliseconds> instant) = 0;
};

class SecondCopyQuery {
 public:
  virtual ~SecondCopyQuery() = default;
  // True when another copy of the program already runs (checked once; the
  // first copy keeps its claim until it ends).
  virtual bool AnotherCopyRuns() = 0;
};

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts `program` with `arguments`, without a shell and without waiting.
  virtual bool Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
  // The same; once the program has ended, `ended` runs among the window
  // system's events with its exit status (128 + the signal's number when a
  // signal ended it). Not called when the start fails.
  virtual bool Start(const std::string& program, const std::vector<std::string>& arguments,
                     std::function<void(int status)> ended) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(std::string_view utf8) = 0;
  virtual std::string Text() = 0;
};

// Sequential text files reached through small file numbers. Only regular
// files are opened: a FIFO, a device or a socket is NotAFile, told without
// waiting for a peer.
enum class FileMode { Input, Output, Append };
enum class FileStatus {
  Ok, NotFound, AccessDenied, NotReady, DiskFull, BadFileNumber, AlreadyOpen, EndOfFile, Failed,
  BadName,   // the name cannot name a file: too long, or a path through a file
  NotAFile,  // the name is a FIFO, a device or a socket
  Changed,   // the name no longer leads to what a look-up found there
  Pending,   // the read limit came before the end of the line; the next read goes on with it
};

// Which file a name led to: a look-up's answer, checked again at the open.
struct FileIdentity {
  std::uint64_t device = 0, inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
struct FoundFile {
  std::int64_t length = 0;
  FileIdentity identity;
};

class FileTable {
 public:
  virtual ~FileTable() = default;
  virtual int FreeFile() = 0;  // lowest unused number, from 1
  virtual FileStatus Open(const std::string& path, FileMode mode, int number) = 0;
  // Writes the bytes, then CR LF, and flushes them to the file.
  virtual FileStatus PrintLine(int number, std::string_view bytes) = 0;
  // The same open, of a name looked up before: only while it still leads to
  // the file `found` identifies, or, for a name that led nowhere (nullopt),
  // while nothing is there yet (created; Output and Append only). Anything
  // else now there (another file, a link put in its place) is Changed, and
  // nothing is opened.
  virtual FileStatus OpenFound(const std::string& path, FileMode mode, int number,
                               const std::optional<FileIdentity>& found) = 0;
  // Reads one line; a line ends at CR, LF or CR LF (not included). A last
  // line without an end is a line. EndOfFile when nothing is left.
  virtual FileStatus LineInput(int number, std::string& line) = 0;
  // The same, reading at most `budget` bytes from the file (less what it
  // reads): Pending when they run out before the line's end, and the next
  // call goes on with the line.
  virtual FileStatus LineInputWithin(int number, std::string& line, std::size_t& budget) = 0;
  virtual bool EndOfFile(int number) = 0;
  virtual FileStatus Close(int number) = 0;
  virtual void CloseAll() = 0;
  // Length in bytes and which file it is, or NotFound / another failure.
  virtual FileStatus LookUp(const std::string& path, FoundFile& found) = 0;
};

// What the program keeps between runs: text values by key ("group/name").
using KeptValues = std::map<std::string, std::string>;

struct KeptRead {
  KeptValues values;    // empty when nothing is kept yet
  std::string problem;  // one line when the store exists but cannot be read; then no values
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual KeptRead Read() = 0;
  // Replaces what is kept, all or nothing; empty when done, else one line
  // that says what failed.
  virtual std::string Write(const KeptValues& values) = 0;
};

struct Services {
  MessageBoxService* messageBox = nullptr;
  Clock* clock = nullptr;
  ClockSetter* clockSetter = nullptr;
  SecondCopyQuery* secondCopy = nullptr;
  ProgramStarter* programs = nullptr;
  Clipboard* clipboard = nullptr;
  FileTable* files = nullptr;
  SettingsStore* settingsStore = nullptr;
};

// The set installed at start-up (real ones in the program, fakes in tests).
Services& GetServices();
void InstallServices(const Services& set);

}  // namespace forms

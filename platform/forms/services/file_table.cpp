/*
 * Keeps numbered text files open for sequential reading or writing, each in a slot of files_ with
 * its descriptor, mode and read buffer. printLine writes straight to the descriptor, while
 * lineInput and endOfFile share the buffer: fill() tops it up, and settle() first drops the LF of
 * a CR LF pair split between two reads. Bytes before `start` are used up, and fill() moves the
 * rest to the front, so offsets into the buffer go stale across it. System errors leave as a
 * FileStatus through fileStatusFromErrno.
 */
#include "platform/forms/services/file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace forms {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

int openRetrying(const char* path, int flags) {
  int fd = -1;
  // A signal can interrupt the open, which is then tried again. 0666 applies to newly created
  // files and is narrowed by the umask.
  while ((fd = ::open(path, flags, 0666)) < 0 && errno == EINTR) {
  }
  return fd;
}

}  // namespace

FileStatus fileStatusFromErrno(int error) {
  switch (error) {
    case 0: return FileStatus::Ok;
    case ENOENT: return FileStatus::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return FileStatus::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileStatus::DiskFull;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ENOTCONN:
    case EHOSTDOWN: return FileStatus::NotReady;
    case EBADF: return FileStatus::BadFileNumber;
    default: return FileStatus::Failed;  // EIO, ENOTDIR, ENAMETOOLONG, ELOOP, EMFILE, ...
  }
}

PosixFileTable::~PosixFileTable() { closeAll(); }

// Slot 0 stays unused. The pointer holds until close() resets the slot.
PosixFileTable::OpenFile* PosixFileTable::find(int number) {
  if (number < 1 || number > kMaxFileNumber || !files_[number]) return nullptr;
  return &*files_[number];
}

int PosixFileTable::freeFile() {
  for (int number = 1; number <= kMaxFileNumber; ++number) {
    if (!files_[number]) return number;
  }
  return 0;
}

FileStatus PosixFileTable::open(const std::string& path, FileMode mode, int number) {
  if (number < 1 || number > kMaxFileNumber) return FileStatus::BadFileNumber;
  if (files_[number]) return FileStatus::AlreadyOpen;
  // Child programs do not inherit the descriptor past exec, and opening a terminal does not make
  // it the controlling one.
  int flags = O_CLOEXEC | O_NOCTTY;
  switch (mode) {
    case FileMode::Input: flags |= O_RDONLY; break;
    case FileMode::Output: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case FileMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
  }
  const int fd = openRetrying(path.c_str(), flags);
  if (fd < 0) return fileStatusFromErrno(errno);
  struct stat st {};
  // Opening a directory for reading succeeds on Linux, so the type is checked afterwards. If fstat
  // fails, the zeroed st is no directory and errno is used; the error is saved before ::close can
  // change it.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return fileStatusFromErrno(error);
  }
  OpenFile file;
  file.fd = fd;
  file.mode = mode;
  // Filled last, so a failed open leaves the number free.
  files_[number] = std::move(file);
  return FileStatus::Ok;
}

FileStatus PosixFileTable::printLine(int number, std::string_view bytes) {
  OpenFile* file = find(number);
  if (file == nullptr || file->mode == FileMode::Input) return FileStatus::BadFileNumber;
  // Writes to a file that was removed (with its folder, say) still succeed,
  // into a file that no longer exists and is lost when it is closed.
  struct stat st {};
  if (fstat(file->fd, &st) != 0) return fileStatusFromErrno(errno);
  if (S_ISREG(st.st_mode) && st.st_nlink == 0) return FileStatus::NotFound;
  std::string line;
  line.reserve(bytes.size() + 2);
  line.append(bytes);
  // Joined to the text first, so the line and its ending normally go out in one write.
  line += "\r\n";
  std::size_t written = 0;
  int error = 0;
  // A short write continues with the remaining bytes, and EINTR matches no branch, so it simply
  // tries again. A write of 0 bytes becomes EIO, or the loop might not end.
  while (written < line.size()) {
    const ssize_t n = ::write(file->fd, line.data() + written, line.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error = errno;
      break;
    } else if (n == 0) {
      error = EIO;
      break;
    }
  }
  if (error == 0) return FileStatus::Ok;
  if (written > 0) {
    // Take the torn line back so that later lines do not run into it.
    const off_t end = lseek(file->fd, 0, SEEK_CUR);
    // With 40 bytes written and the offset now at 140, the line began at 100 and the file is cut
    // back there. On a pipe lseek gives -1 and nothing is taken back.
    const off_t lineStart = end - static_cast<off_t>(written);
    if (end >= 0 && lineStart >= 0 && ftruncate(file->fd, lineStart) == 0) lseek(file->fd, lineStart, SEEK_SET);
  }
  return fileStatusFromErrno(error);
}

long PosixFileTable::fill(OpenFile& file) {
  file.buffer.erase(0, file.start);
  file.start = 0;
  const std::size_t used = file.buffer.size();
  file.buffer.resize(used + kChunk);
  ssize_t n = 0;
  while ((n = ::read(file.fd, file.buffer.data() + used, kChunk)) < 0 && errno == EINTR) {
  }
  // Kept across the resize, because callers read errno after a negative result.
  const int error = errno;
  file.buffer.resize(used + static_cast<std::size_t>(n > 0 ? n : 0));
  errno = error;
  return static_cast<long>(n);
}

// The LF is looked for at the next call, not when the CR is found, so a finished line is handed
// over without waiting for another read. On a read error skipLf stays set and the next call looks
// again.
int PosixFileTable::settle(OpenFile& file) {
  if (!file.skipLf) return 0;
  if (file.start == file.buffer.size() && fill(file) < 0) return errno;
  file.skipLf = false;
  if (file.start < file.buffer.size() && file.buffer[file.start] == '\n') ++file.start;
  return 0;
}

FileStatus PosixFileTable::lineInput(int number, std::string& line) {
  OpenFile* file = find(number);
  if (file == nullptr || file->mode != FileMode::Input) return FileStatus::BadFileNumber;
  if (const int error = settle(*file); error != 0) return fileStatusFromErrno(error);
  std::size_t scanned = file->start;
  bool cut = false;  // the line holds maxLineBytes_; the rest of it is being skipped
  for (;;) {
    const std::size_t end = file->buffer.find_first_of("\r\n", scanned);
    if (end != std::string::npos) {
      // A cut line was already stored when it reached the limit.
      if (!cut) line.assign(file->buffer, file->start, std::min(end - file->start, maxLineBytes_));
      file->start = end + 1;
      if (file->buffer[end] == '\r') {
        // "a\r" at the end of the buffer leaves the LF to settle(). With "a\r\n" in the buffer,
        // both bytes are used up here, so no empty line follows.
        if (file->start == file->buffer.size()) {
          file->skipLf = true;
        } else if (file->buffer[file->start] == '\n') {
          ++file->start;
        }
      }
      return FileStatus::Ok;
    }
    // A line of exactly maxLineBytes_ bytes can get here too when its end is not yet read; it
    // loses nothing, as just the line end is left to skip.
    if (!cut && file->buffer.size() - file->start >= maxLineBytes_) {
      line.assign(file->buffer, file->start, maxLineBytes_);
      cut = true;
    }
    if (cut) file->start = file->buffer.size();  // skipped bytes need no room
    // Taken before fill(), which resets `start`; these bytes hold no line end, so the search
    // resumes after them.
    const std::size_t unread = file->buffer.size() - file->start;
    const long n = fill(*file);
    if (n < 0) return fileStatusFromErrno(errno);
    if (n == 0) {
      // End of file also ends a line: a cut one is already in `line`, and a last line without a
      // line end is returned before EndOfFile is reported.
      if (cut) return FileStatus::Ok;
      if (unread == 0) return FileStatus::EndOfFile;
      line.assign(file->buffer, file->start, std::string::npos);
      file->start = file->buffer.size();
      return FileStatus::Ok;
    }
    scanned = unread;  // fill() moved the unread bytes to the front
  }
}

bool PosixFileTable::endOfFile(int number) {
  OpenFile* file = find(number);
  if (file == nullptr || file->mode != FileMode::Input) return true;
  if (settle(*file) != 0) return true;
  // An empty buffer says nothing about the file, so a read is tried; what it brings stays buffered
  // for lineInput. A read error counts as the end, which stops a reading loop.
  return file->start == file->buffer.size() && fill(*file) <= 0;
}

FileStatus PosixFileTable::close(int number) {
  OpenFile* file = find(number);
  if (file == nullptr) return FileStatus::BadFileNumber;
  const int rc = ::close(file->fd);
  const int error = rc == 0 ? 0 : errno;
  // The slot is freed even when ::close reports an error, so the number can be used again.
  files_[number].reset();
  // EINTR from close still closes the descriptor on Linux; nothing is lost.
  return error == EINTR ? FileStatus::Ok : fileStatusFromErrno(error);
}

void PosixFileTable::closeAll() {
  for (int number = 1; number <= kMaxFileNumber; ++number) {
    if (files_[number]) close(number);
  }
}

FileStatus PosixFileTable::length(const std::string& path, std::int64_t& bytes) {
  // Set first, so a failure leaves 0 rather than an old value.
  bytes = 0;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fileStatusFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileStatus::NotFound;
  bytes = static_cast<std::int64_t>(st.st_size);
  return FileStatus::Ok;
}

}  // namespace forms

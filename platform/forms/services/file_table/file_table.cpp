#include "platform/forms/services/file_table/file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace forms {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

int OpenRetrying(const char* path, int flags) {
  int fd = -1;
  while ((fd = ::open(path, flags, 0666)) < 0 && errno == EINTR) {
  }
  return fd;
}

}  // namespace

FileStatus FileStatusFromErrno(int error) {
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
    // What the user typed cannot name a file; nothing failed.
    case ENAMETOOLONG:
    case ENOTDIR:
    case ELOOP: return FileStatus::BadName;
    default: return FileStatus::Failed;  // EIO, EMFILE, ...
  }
}

PosixFileTable::~PosixFileTable() { CloseAll(); }

PosixFileTable::OpenFile* PosixFileTable::Find(int number) {
  if (number < 1 || number > kMaxFileNumber || !files_[number]) return nullptr;
  return &*files_[number];
}

int PosixFileTable::FreeFile() {
  for (int number = 1; number <= kMaxFileNumber; ++number) {
    if (!files_[number]) return number;
  }
  return 0;
}

FileStatus PosixFileTable::Open(const std::string& path, FileMode mode, int number) {
  return OpenChecked(path, mode, number, nullptr);
}

FileStatus PosixFileTable::OpenFound(const std::string& path, FileMode mode, int number,
                                     const std::optional<FileIdentity>& found) {
  return OpenChecked(path, mode, number, &found);
}

FileStatus PosixFileTable::OpenChecked(const std::string& path, FileMode mode, int number,
                                       const std::optional<FileIdentity>* found) {
  if (number < 1 || number > kMaxFileNumber) return FileStatus::BadFileNumber;
  if (files_[number]) return FileStatus::AlreadyOpen;
  const bool mustBeNew = found != nullptr && !found->has_value();
  if (mustBeNew && mode == FileMode::Input) return FileStatus::NotFound;
  // Not even opened when it is plainly no regular file: opening a device
  // can have effects of its own.
  struct stat st {};
  if (!mustBeNew && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return S_ISDIR(st.st_mode) ? FileStatus::AccessDenied : FileStatus::NotAFile;
  }
  // O_NONBLOCK: a FIFO put in place since is refused below instead of
  // waiting for its peer. Truncation waits until the file is known.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (mode) {
    case FileMode::Input: flags |= O_RDONLY; break;
    case FileMode::Output: flags |= O_WRONLY | O_CREAT; break;
    case FileMode::Append: flags |= O_WRONLY | O_CREAT | O_APPEND; break;
  }
  // A file looked up must still be there: nothing is created, so a link put
  // at its name that leads nowhere makes no file at its target. A new one is
  // made only where nothing is, not even a link (O_EXCL does not follow).
  const bool mustExist = found != nullptr && found->has_value();
  if (mustExist) flags &= ~O_CREAT;
  if (mustBeNew) flags |= O_EXCL;
  const int fd = OpenRetrying(path.c_str(), flags);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT && mustExist) return FileStatus::Changed;
    if (error == EEXIST) {
      // Something came at a name that led nowhere; a directory, though, was
      // never a file of that name.
      return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? FileStatus::AccessDenied : FileStatus::Changed;
    }
    if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) return FileStatus::NotAFile;
    return FileStatusFromErrno(error);
  }
  FileStatus refused = FileStatus::Ok;
  if (fstat(fd, &st) != 0) {
    refused = FileStatusFromErrno(errno);
  } else if (!S_ISREG(st.st_mode)) {
    refused = S_ISDIR(st.st_mode) ? FileStatus::AccessDenied : FileStatus::NotAFile;
  } else if (found != nullptr && found->has_value() &&
             !(**found == FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)})) {
    refused = FileStatus::Changed;
  } else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
             (mode == FileMode::Output && ftruncate(fd, 0) != 0)) {
    refused = FileStatusFromErrno(errno);
  }
  if (refused != FileStatus::Ok) {
    ::close(fd);
    return refused;
  }
  OpenFile file;
  file.fd = fd;
  file.mode = mode;
  files_[number] = std::move(file);
  return FileStatus::Ok;
}
FileStatus PosixFileTable::PrintLine(int number, std::string_view bytes) {
  OpenFile* file = Find(number);
  if (file == nullptr || file->mode == FileMode::Input) return FileStatus::BadFileNumber;
  // Writes to a file that was removed (with its folder, say) still succeed,
  // into a file that no longer exists and is lost when it is closed.
  struct stat st {};
  if (fstat(file->fd, &st) != 0) return FileStatusFromErrno(errno);
  if (S_ISREG(st.st_mode) && st.st_nlink == 0) return FileStatus::NotFound;
  std::string line;
  line.reserve(bytes.size() + 2);
  line.append(bytes);
  line += "\r\n";
  std::size_t written = 0;
  int error = 0;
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
    const off_t lineStart = end - static_cast<off_t>(written);
    if (end >= 0 && lineStart >= 0 && ftruncate(file->fd, lineStart) == 0) lseek(file->fd, lineStart, SEEK_SET);
  }
  return FileStatusFromErrno(error);
}

long PosixFileTable::Fill(OpenFile& file, std::size_t most) {
  file.buffer.erase(0, file.start);
  file.start = 0;
  const std::size_t used = file.buffer.size();
  const std::size_t want = std::min(most, kChunk);
  file.buffer.resize(used + want);
  ssize_t n = 0;
  while ((n = ::read(file.fd, file.buffer.data() + used, want)) < 0 && errno == EINTR) {
  }
  const int error = errno;
  file.buffer.resize(used + static_cast<std::size_t>(n > 0 ? n : 0));
  errno = error;
  return static_cast<long>(n);
}

int PosixFileTable::Settle(OpenFile& file, std::size_t& budget) {
  if (!file.skipLf) return 0;
  if (file.start == file.buffer.size()) {
    if (budget == 0) return -1;
    const long n = Fill(file, budget);
    if (n < 0) return errno;
    budget -= static_cast<std::size_t>(n);
  }
  file.skipLf = false;
  if (file.start < file.buffer.size() && file.buffer[file.start] == '\n') ++file.start;
  return 0;
}

FileStatus PosixFileTable::LineInput(int number, std::string& line) {
  std::size_t unlimited = static_cast<std::size_t>(-1);
  return LineInputWithin(number, line, unlimited);
}

FileStatus PosixFileTable::LineInputWithin(int number, std::string& line, std::size_t& budget) {
  OpenFile* file = Find(number);
  if (file == nullptr || file->mode != FileMode::Input) return FileStatus::BadFileNumber;
  if (const int error = Settle(*file, budget); error != 0) {
    return error < 0 ? FileStatus::Pending : FileStatusFromErrno(error);
  }
  // The line so far, whole or cut, and where it ends; the next line starts after.
  const auto hand = [&](std::size_t end) {
    if (file->cut) {
      line = std::move(file->kept);
    } else {
      line.assign(file->buffer, file->start, std::min(end - file->start, maxLineBytes_));
    }
    file->kept.clear();
    file->cut = false;
    file->scanned = 0;
    file->start = end;
  };
  for (;;) {
    const std::size_t end = file->buffer.find_first_of("\r\n", file->start + file->scanned);
    if (end != std::string::npos) {
      hand(end);
      ++file->start;
      if (file->buffer[end] == '\r') {
        if (file->start == file->buffer.size()) {
          file->skipLf = true;
        } else if (file->buffer[file->start] == '\n') {
          ++file->start;
        }
      }
      return FileStatus::Ok;
    }
    if (!file->cut && file->buffer.size() - file->start >= maxLineBytes_) {
      file->kept.assign(file->buffer, file->start, maxLineBytes_);
      file->cut = true;
    }
    if (file->cut) file->start = file->buffer.size();  // skipped bytes need no room
    file->scanned = file->buffer.size() - file->start;
    if (budget == 0) return FileStatus::Pending;
    const long n = Fill(*file, budget);
    if (n < 0) return FileStatusFromErrno(errno);
    budget -= static_cast<std::size_t>(n);
    if (n == 0) {
      if (!file->cut && file->scanned == 0) return FileStatus::EndOfFile;
      hand(file->buffer.size());
      return FileStatus::Ok;
    }
  }
}

bool PosixFileTable::EndOfFile(int number) {
  OpenFile* file = Find(number);
  if (file == nullptr || file->mode != FileMode::Input) return true;
  std::size_t unlimited = static_cast<std::size_t>(-1);
  if (Settle(*file, unlimited) != 0) return true;
  return !file->cut && file->start == file->buffer.size() && Fill(*file, kChunk) <= 0;
}

FileStatus PosixFileTable::Close(int number) {
  OpenFile* file = Find(number);
  if (file == nullptr) return FileStatus::BadFileNumber;
  const int rc = ::close(file->fd);
  const int error = rc == 0 ? 0 : errno;
  files_[number].reset();
  // EINTR from close still closes the descriptor on Linux; nothing is lost.
  return error == EINTR ? FileStatus::Ok : FileStatusFromErrno(error);
}

void PosixFileTable::CloseAll() {
  for (int number = 1; number <= kMaxFileNumber; ++number) {
    if (files_[number]) Close(number);
  }
}

FileStatus PosixFileTable::LookUp(const std::string& path, FoundFile& found) {
  found = FoundFile{};
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return FileStatusFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileStatus::NotFound;
  if (!S_ISREG(st.st_mode)) return FileStatus::NotAFile;
  found.length = static_cast<std::int64_t>(st.st_size);
  found.identity = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return FileStatus::Ok;
}

}  // namespace forms

#include "platform/forms/services/system/second_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace forms {

std::string LockFilePath(const char* runtimeDir, uid_t uid) {
  const std::string dir = runtimeDir != nullptr && runtimeDir[0] == '/' ? runtimeDir : "/tmp";
  return dir + "/rovantis-" + std::to_string(uid) + ".lock";
}

LockFileSecondCopyQuery::LockFileSecondCopyQuery()
    : LockFileSecondCopyQuery(LockFilePath(std::getenv("XDG_RUNTIME_DIR"), geteuid())) {}

LockFileSecondCopyQuery::LockFileSecondCopyQuery(std::string path) : path_(std::move(path)) {}

LockFileSecondCopyQuery::~LockFileSecondCopyQuery() {
  if (fd_ >= 0) close(fd_);
}

bool LockFileSecondCopyQuery::AnotherCopyRuns() {
  if (asked_) return another_;
  asked_ = true;
  // O_NOFOLLOW: in a shared /tmp a planted symbolic link must not make us
  // create or lock a file elsewhere. The lock is never inherited by programs
  // we start (O_CLOEXEC).
  const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return false;
  }
  int rc = 0;
  while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    another_ = errno == EWOULDBLOCK;
    close(fd);
    return another_;
  }
  fd_ = fd;
  return false;
}

}  // namespace forms

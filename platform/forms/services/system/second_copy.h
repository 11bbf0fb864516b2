#pragma once
// Whether another copy of the program runs for the same user: each copy
// tries to take an exclusive lock on a per-user lock file and keeps it for as
// long as it runs. The kernel drops the lock when a copy ends in any way,
// so a killed copy leaves no stale claim.

#include <sys/types.h>

#include <string>

#include "platform/forms/services/services.h"

namespace forms {

// "$XDG_RUNTIME_DIR/rovantis-<uid>.lock" when that is an absolute path,
// else "/tmp/rovantis-<uid>.lock".
std::string LockFilePath(const char* runtimeDir, uid_t uid);

class LockFileSecondCopyQuery final : public SecondCopyQuery {
 public:
  LockFileSecondCopyQuery();  // the path above for this user
  explicit LockFileSecondCopyQuery(std::string path);
  ~LockFileSecondCopyQuery() override;
  LockFileSecondCopyQuery(const LockFileSecondCopyQuery&) = delete;
  LockFileSecondCopyQuery& operator=(const LockFileSecondCopyQuery&) = delete;

  // Asks once and remembers the answer. A lock file that is not ours to use
  // (a symbolic link, not a regular file, owned by someone else, or not to
  // be opened) answers false: it cannot tell that a copy of ours runs, and
  // someone else's file must not keep the program from starting.
  bool AnotherCopyRuns() override;
  bool HoldsClaim() const { return fd_ >= 0; }

 private:
  std::string path_;
  int fd_ = -1;
  bool asked_ = false;
  bool another_ = false;
};

}  // namespace forms

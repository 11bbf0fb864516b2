/*
 * Checks the lock file by which a program learns whether another copy runs. The path rule is a
 * plain table. The claim itself needs a second process, so a forked child takes the lock and is
 * then killed while the parent queries the same file. The remaining tests offer files that must
 * not serve as a lock: a link, a folder and a file of another user.
 */
#include "platform/forms/services/system/second_copy.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace {

using forms::testing::TempDir;

TEST(SecondCopy, LockFileLivesInTheRuntimeDirectoryPerUser) {
  struct Row {
    const char* runtimeDir;
    uid_t uid;
    const char* path;
  };
  // Only an absolute runtime directory is used; unset, empty and relative ones fall back to /tmp.
  // The user id in the name keeps users apart there.
  const Row rows[] = {
      {"/run/user/1000", 1000, "/run/user/1000/rovantis-1000.lock"},
      {nullptr, 0, "/tmp/rovantis-0.lock"},
      {"", 42, "/tmp/rovantis-42.lock"},
      {"relative/dir", 42, "/tmp/rovantis-42.lock"},
  };
  for (const Row& r : rows) EXPECT_EQ(forms::LockFilePath(r.runtimeDir, r.uid), r.path) << (r.runtimeDir ? r.runtimeDir : "(unset)");
}

// A copy in another process holds the lock: we see it while it runs, and
// the claim is free again once that copy is killed.
TEST(SecondCopy, AnotherProcessHoldsTheClaimUntilItIsKilled) {
  TempDir dir;
  const std::string path = dir.File("copy.lock");
  // The child reports its answer through ready and then blocks on hold, so no sleeping is needed
  // to order the two processes.
  int ready[2], hold[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(hold), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    close(ready[0]);
    // With its own copy of the write end closed, the child's read also ends if the parent goes
    // away, so it cannot linger.
    close(hold[1]);
    forms::LockFileSecondCopyQuery first(path);
    // The letter separates three results: y for another copy, n for a claim held, and ? for
    // neither.
    const char answer = first.AnotherCopyRuns() ? 'y' : (first.HoldsClaim() ? 'n' : '?');
    (void)!write(ready[1], &answer, 1);
    char ignored;
    (void)!read(hold[0], &ignored, 1);  // until killed
    // Leaving with _exit keeps the child from running the rest of the test program.
    _exit(0);
  }
  // If the child dies early, the read below then returns 0 and does not block for ever.
  close(ready[1]);
  close(hold[0]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'n') << "the first copy must claim the lock";

  forms::LockFileSecondCopyQuery second(path);
  EXPECT_TRUE(second.AnotherCopyRuns());
  EXPECT_FALSE(second.HoldsClaim());

  ASSERT_EQ(kill(holder, SIGKILL), 0);
  // Waiting makes sure that the child is gone, and its lock with it, before the claim is tried
  // again.
  ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
  close(ready[0]);
  close(hold[1]);

  EXPECT_TRUE(second.AnotherCopyRuns()) << "asked once, the answer stays";
  // A new query is needed, since second keeps its first answer.
  forms::LockFileSecondCopyQuery third(path);
  EXPECT_FALSE(third.AnotherCopyRuns());
  EXPECT_TRUE(third.HoldsClaim());
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SecondCopy, ALockFileThatIsNotOursIsNotUsed) {
  TempDir dir;
  const std::string target = dir.File("elsewhere");
  const std::string link = dir.File("link.lock");
  // The link's target does not exist, so opening the lock through the link with creation allowed
  // would make it.
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  forms::LockFileSecondCopyQuery throughLink(link);
  EXPECT_FALSE(throughLink.AnotherCopyRuns());
  EXPECT_FALSE(throughLink.HoldsClaim());
  EXPECT_NE(access(target.c_str(), F_OK), 0) << "a planted link must not create its target";

  const std::string directory = dir.File("dir.lock");
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  forms::LockFileSecondCopyQuery onDirectory(directory);
  EXPECT_FALSE(onDirectory.AnotherCopyRuns());
  EXPECT_FALSE(onDirectory.HoldsClaim());
}

TEST(SecondCopy, ALockFileOwnedBySomeoneElseIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file owned by another user";
  TempDir dir;
  const std::string path = dir.File("foreign.lock");
  forms::testing::WriteBytes(path, "");
  // The file now belongs to user 65534 while the test runs as root, so ownership is the reason to
  // turn it down, not missing access rights.
  ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  forms::LockFileSecondCopyQuery query(path);
  EXPECT_FALSE(query.AnotherCopyRuns());
  EXPECT_FALSE(query.HoldsClaim());
}

}  // namespace

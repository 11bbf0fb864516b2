// The built program as an ordinary user runs it: no root, the serial device
// reachable through the user's link, the clock right only as a capability of
// the program file.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_line.h"
#include "whole_program.h"

namespace faults {
namespace {

// A hexadecimal field of /proc/<pid>/status ("CapEff:", "SigIgn:").
unsigned long long StatusMask(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::stoull(line.substr(field.size()), nullptr, 16);
  }
  return 0;
}
unsigned long long EffectiveCapabilities(pid_t pid) { return StatusMask(pid, "CapEff:"); }

uid_t OwnerOf(pid_t pid) {
  struct stat st {};
  return stat(("/proc/" + std::to_string(pid)).c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

TEST(WholeProgram, RunsAsAnOrdinaryUserOnItsLinkedPort) {
  if (geteuid() != 0) GTEST_SKIP() << "runs the program as another user, which needs root";
  comm::test::PtyLine line;
  ASSERT_EQ(chown(line.SlavePath().c_str(), kNobody.uid, kNobody.gid), 0);  // as dialout gives it
  WholeProgram program(ROVANTIS_PROGRAM, kNobody);
  program.LinkCom1(line.SlavePath());
  program.Start();
  const pid_t pid = program.Run().Pid();
  EXPECT_TRUE(PollUntil([&] { return program.HasOpen(line.SlavePath()) || !program.Run().Running(); }, 20s))
      << "the port is opened\n"
      << program.Run().Errors();
  ASSERT_TRUE(program.Run().Running()) << program.Run().Errors();
  EXPECT_TRUE(program.HasOpen(line.SlavePath()));
  EXPECT_TRUE(program.LockHeldBy(pid)) << "it claims its second-copy lock";
  EXPECT_EQ(OwnerOf(pid), kNobody.uid);
  EXPECT_EQ(EffectiveCapabilities(pid), 0u) << "nothing beyond an ordinary user's rights";
}

// A reader of a pipe or socket that goes away makes the next write fail,
// and the monitor answers that failure: SIGPIPE must not end it first.
TEST(WholeProgram, IgnoresSigpipeFromItsStart) {
  comm::test::PtyLine line;
  WholeProgram program;
  program.LinkCom1(line.SlavePath());
  program.Start();
  const pid_t pid = program.Run().Pid();
  ASSERT_TRUE(PollUntil([&] { return program.LockHeldBy(pid) || !program.Run().Running(); }, 20s))
      << program.Run().Errors();
  ASSERT_TRUE(program.Run().Running()) << program.Run().Errors();
  EXPECT_NE(StatusMask(pid, "SigIgn:") & (1ull << (SIGPIPE - 1)), 0u);
}

// A copy of the program without its library: the box says so in the
// user's words (tests/monitor/program), the system's text goes to
// standard error, and the program waits for the box to be closed.
TEST(WholeProgram, WithoutItsLibraryItSaysWhyOnStandardError) {
  ScratchDir install(0755);
  ASSERT_TRUE(std::filesystem::create_directory(install.File("bin")));
  const std::string copy = install.File("bin/rovantis");
  std::filesystem::copy_file(ROVANTIS_PROGRAM, copy);
  chmod(copy.c_str(), 0755);
  WholeProgram program(copy);
  program.Start();
  ASSERT_TRUE(PollUntil([&] { return !program.Run().Errors().empty() || !program.Run().Running(); }, 20s));
  const std::string errors = program.Run().Errors();
  EXPECT_EQ(errors.rfind("rovantis: cannot load the control library: ", 0), 0u) << errors;
  EXPECT_NE(errors.find(install.File("bin/../lib/librs232c.so") + ": cannot open shared object file"),
            std::string::npos)
      << errors;
  EXPECT_TRUE(program.Run().Running()) << "the box waits to be read";
}

// What `setcap cap_sys_time+ep FILE` writes.
bool GrantClockRight(const std::string& file) {
  vfs_cap_data data{};
  data.magic_etc = VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE;
  data.data[0].permitted = 1u << CAP_SYS_TIME;
  return setxattr(file.c_str(), "security.capability", &data, XATTR_CAPS_SZ_2, 0) == 0;
}

TEST(WholeProgram, TheClockRightAsAFileCapabilityIsAllItGets) {
  if (geteuid() != 0) GTEST_SKIP() << "setting a file capability needs root";
  // A copy of the program with its library beside it as in the build.
  ScratchDir install(0755);
  for (const std::string& d : {install.File("bin"), install.File("lib")}) {
    ASSERT_TRUE(std::filesystem::create_directory(d));
    chmod(d.c_str(), 0755);
  }
  const std::string copy = install.File("bin/rovantis");
  std::filesystem::copy_file(ROVANTIS_PROGRAM, copy);
  std::filesystem::copy_file(std::filesystem::path(ROVANTIS_PROGRAM).parent_path() / "../lib/librs232c.so",
                             install.File("lib/librs232c.so"));
  chmod(copy.c_str(), 0755);
  if (!GrantClockRight(copy)) GTEST_SKIP() << "this file system keeps no capabilities";

  comm::test::PtyLine line;
  WholeProgram program(copy, kNobody);
  program.Start();
  const pid_t pid = program.Run().Pid();
  ASSERT_TRUE(PollUntil([&] { return program.LockHeldBy(pid) || !program.Run().Running(); }, 20s))
      << program.Run().Errors();
  ASSERT_TRUE(program.Run().Running()) << "it starts with the capability\n" << program.Run().Errors();
  EXPECT_EQ(OwnerOf(pid), kNobody.uid);
  EXPECT_EQ(EffectiveCapabilities(pid), 1ull << CAP_SYS_TIME) << "the one right, and no other";
}

}  // namespace
}  // namespace faults

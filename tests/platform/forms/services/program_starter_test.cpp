/*
 * Starts real programs and looks at what reached them. A helper program writes its process id, its
 * open descriptors and its arguments to a file, which the first test waits for and takes apart.
 * That shows that no shell, no stray descriptor and no zombie is involved. The second test covers
 * programs that cannot be run at all.
 */
#include "platform/forms/services/system/program_starter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

using forms::testing::TempDir;

// Polls `done` until it holds or a generous deadline passes.
bool Eventually(const std::function<bool()>& done) {
  // The steady clock keeps the deadline right even if the system time is changed meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(ProgramStarter, ArgumentsArriveUnchangedWithoutAShellAndTheChildIsReaped) {
  TempDir dir;
  const std::string out = dir.File("args");
  const std::string injected = dir.File("injected");
  // The first argument tells the helper where to write. Several others would create the injected
  // file if a shell expanded them; the empty one must survive as an argument of its own.
  const std::vector<std::string> arguments = {
      out,
      "two words",
      "$(touch " + injected + ")",
      "`touch " + injected + "`",
      "; touch " + injected,
      "| > < & * ? ~ # 'single' \"double\" \\",
      "",
      "日本語 ﾃﾞｰﾀ",
  };
  // A descriptor without close-on-exec, as a careless open elsewhere might leave.
  int leaky[2];
  // Both ends are inheritable, so they reach the child unless the starter keeps them back; they
  // stay open until Start has returned.
  ASSERT_EQ(pipe(leaky), 0);

  forms::SpawnProgramStarter starter;
  const bool started = starter.Start(WRITE_ARGS_PROGRAM, arguments);
  close(leaky[0]);
  close(leaky[1]);
  ASSERT_TRUE(started);
  ASSERT_TRUE(Eventually([&] { return access(out.c_str(), F_OK) == 0; })) << "the program never wrote its file";

  const std::string written = forms::testing::ReadBytes(out);
  // The file holds the process id on line one, "fds:" plus any extra descriptors on line two, and
  // then the arguments, each ended by a zero byte.
  const std::size_t pidEnd = written.find('\n');
  const std::size_t fdsEnd = written.find('\n', pidEnd + 1);
  ASSERT_NE(fdsEnd, std::string::npos) << written;
  const pid_t child = static_cast<pid_t>(std::stol(written.substr(0, pidEnd)));
  EXPECT_EQ(written.substr(pidEnd + 1, fdsEnd - pidEnd - 1), "fds:") << "the program got our open descriptors";
  std::string expected;
  // Counting starts at 1 because the output path itself is not written back. The zero bytes keep
  // an empty argument visible.
  for (std::size_t i = 1; i < arguments.size(); ++i) expected += arguments[i] + '\0';
  EXPECT_EQ(written.substr(fdsEnd + 1), expected);
  EXPECT_NE(access(injected.c_str(), F_OK), 0) << "a shell ran the arguments";

  // Gone entirely once it ends: a zombie would still answer kill(pid, 0).
  EXPECT_TRUE(Eventually([&] { return kill(child, 0) != 0 && errno == ESRCH; })) << "the ended program stays a zombie";
}

TEST(ProgramStarter, AProgramThatCannotRunIsAFailedStart) {
  TempDir dir;
  const std::string notExecutable = dir.File("plain.txt");
  forms::testing::WriteBytes(notExecutable, "#!/bin/sh\n");
  // Without any execute bit even root cannot run the file, so the result does not depend on the
  // user.
  ASSERT_EQ(chmod(notExecutable.c_str(), 0644), 0);
  forms::SpawnProgramStarter starter;
  EXPECT_FALSE(starter.Start(dir.File("missing"), {}));
  EXPECT_FALSE(starter.Start("rovantis-no-such-program-on-path", {}));
  EXPECT_FALSE(starter.Start(notExecutable, {}));
  EXPECT_FALSE(starter.Start("", {}));
}

}  // namespace

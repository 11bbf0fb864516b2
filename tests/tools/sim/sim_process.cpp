/*
 * Runs the simulator as a child process, with stdout on a pipe and stderr in a file inside a
 * temporary folder. The constructor starts it, SlavePath waits for its first line, and Stop or the
 * destructor ends and reaps it. CpuShare needs the process to be alive, so it has to be called
 * before Stop.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sim::test {

SimProcess::SimProcess(std::vector<std::string> args, bool withLink) {
  char tmpl[] = "/tmp/rovantis-sim-test.XXXXXX";
  dir_ = ::mkdtemp(tmpl);
  link_ = dir_ + "/rovantis/devices/com1";
  if (withLink) args.insert(args.begin(), {"--link", link_});
  // Inserted last so that it becomes argv[0], ahead of "--link".
  args.insert(args.begin(), ROVANTIS_SIM_PROGRAM);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string errPath = dir_ + "/stderr";

  // Close-on-exec shuts both original pipe ends in the program; the copy made by dup2 stays open
  // as its stdout.
  int out[2];
  EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
  started_ = Clock::now();
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], 1);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  stdout_ = out[0];
}

SimProcess::~SimProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(stdout_);
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

// Call it once: text read beyond the first line is dropped.
std::string SimProcess::SlavePath() {
  std::string text;
  const auto end = Clock::now() + kDeadline;
  while (text.find('\n') == std::string::npos && Clock::now() < end) {
    pollfd p{stdout_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(stdout_, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  return text.substr(0, text.find('\n'));
}

int SimProcess::Stop(int sig, rusage* usage) {
  if (sig != 0) ::kill(pid_, sig);
  int status = 0;
  rusage ru{};
  const pid_t r = ::wait4(pid_, &status, 0, &ru);
  // Keeps the destructor from signalling a process already reaped.
  pid_ = -1;
  if (usage) *usage = ru;
  return r > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool SimProcess::Running() const {
  int status = 0;
  return ::waitpid(pid_, &status, WNOHANG) == 0;
}

double SimProcess::CpuShare() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program name in parentheses may contain spaces, so counting starts after the last ")", at
  // field 3.
  std::istringstream rest(stat.substr(stat.rfind(')') + 2));
  std::string f;
  long long ticks = 0;
  for (int field = 3; field <= 15 && rest >> f; ++field) {
    if (field == 14 || field == 15) ticks += std::stoll(f);  // utime, stime
  }
  const double cpu = static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  const double wall = std::chrono::duration<double>(Clock::now() - started_).count();
  return cpu / wall;
}

std::string SimProcess::Errors() const {
  std::ifstream in(dir_ + "/stderr");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace sim::test

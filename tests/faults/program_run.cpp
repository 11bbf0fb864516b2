/*
 * Starts a program in a child process and follows it to its end. The constructor prepares
 * environment, arguments and output files, then forks; the child takes on its descriptors and user
 * before it executes the program. Running() collects the exit status without blocking, and Wait()
 * and Stop() rest on it, so `status_` is filled once and then answers for the process.
 */
#include "program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "process_probe.h"

extern char** environ;

namespace faults {

ProgramRun::ProgramRun(const std::vector<std::string>& argv,
                       const std::map<std::string, std::optional<std::string>>& environment,
                       const std::string& outputDir, std::optional<RunAs> as)
    : out_(outputDir + "/stdout"), err_(outputDir + "/stderr") {
  // Everything the child needs is made before the fork: after it only
  // async-signal-safe calls are allowed in a threaded process.
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const auto eq = entry.find('=');
    if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [name, value] : environment) {
    if (value)
      merged[name] = *value;
    else
      merged.erase(name);
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : merged) envText.push_back(name + "=" + value);
  std::vector<char*> envp, args;
  // Pointers are taken only once the strings are complete: a later push_back could move them and
  // leave these dangling.
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText = argv;
  for (auto& a : argText) args.push_back(a.data());
  args.push_back(nullptr);

  const int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(null, 0);
    // The copies made by dup2 do not carry O_CLOEXEC, so the program keeps 0, 1 and 2 while the
    // originals close at execve.
    dup2(out, 1);
    dup2(err, 2);
    // Groups change first: after setuid to an ordinary user the process may no longer change them.
    if (as && (setgroups(0, nullptr) != 0 || setgid(as->gid) != 0 || setuid(as->uid) != 0)) _exit(126);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  close(out);
  close(err);
  close(null);
}

ProgramRun::~ProgramRun() {
  if (pid_ > 0 && !status_) Stop(SIGKILL);
}

bool ProgramRun::Running() {
  if (status_ || pid_ <= 0) return false;
  int status = 0;
  // Once the child is collected its pid may be reused, so `status_` keeps later calls from waiting
  // on it or signalling it.
  if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return !status_;
}

std::optional<int> ProgramRun::Wait(std::chrono::milliseconds deadline) {
  PollUntil([&] { return !Running(); }, deadline);
  return status_;
}

std::optional<int> ProgramRun::Stop(int signal) {
  if (Running()) kill(pid_, signal);
  return Wait();
}

std::string ProgramRun::Output() const { return ReadWholeFile(out_); }
std::string ProgramRun::Errors() const { return ReadWholeFile(err_); }

std::vector<std::string> OpenFiles(pid_t pid) {
  std::vector<std::string> targets;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    // A descriptor closed since the listing has no target left to read and is skipped.
    const auto target = std::filesystem::read_symlink(entry.path(), ec);
    if (!ec) targets.push_back(target.string());
  }
  return targets;
}

}  // namespace faults

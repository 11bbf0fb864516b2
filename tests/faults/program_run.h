#pragma once
// A whole program run by a test: its own environment, optionally as another
// user, its standard output and error kept in files.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace faults {

using namespace std::chrono_literals;

struct RunAs {
  uid_t uid;
  gid_t gid;
};
inline constexpr RunAs kNobody{65534, 65534};

class ProgramRun {
 public:
  // `environment` entries replace or add to this process's environment; a
  // value of std::nullopt removes the variable. Output goes to files in
  // `outputDir`.
  ProgramRun(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& environment,
             const std::string& outputDir, std::optional<RunAs> as = std::nullopt);
  ~ProgramRun();  // kills what still runs
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // Waits for the end, up to the deadline; the wait status, or nullopt.
  std::optional<int> Wait(std::chrono::milliseconds deadline = 10s);
  // Sends `signal` and waits for the end.
  std::optional<int> Stop(int signal);
  std::string Output() const;
  std::string Errors() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string out_, err_;
};

// Polls `done` every few milliseconds until it holds or the deadline passes.
template <class F>
bool PollUntil(F done, std::chrono::milliseconds deadline = 10s);

// The files the process has open, as their targets ("/dev/pts/3", ...).
std::vector<std::string> OpenFiles(pid_t pid);

}  // namespace faults

#include <thread>

template <class F>
bool faults::PollUntil(F done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

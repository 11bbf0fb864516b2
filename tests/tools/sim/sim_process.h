#pragma once
// The simulator program run by a test: its terminal's path, its link in a
// private configuration folder (usable as XDG_CONFIG_HOME), its stderr and
// its processor time.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace sim::test {

using Clock = std::chrono::steady_clock;
inline constexpr auto kDeadline = std::chrono::seconds(10);

class SimProcess {
 public:
  // With `withLink`, "--link <dir>/rovantis/devices/com1" goes first.
  explicit SimProcess(std::vector<std::string> args, bool withLink = true);
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // The first line the program prints: the slave's path (empty if it ended).
  std::string SlavePath();
  // Ends the program with `sig` (0: waits for it to end by itself); its exit
  // status, -1 if it did not exit normally.
  int Stop(int sig, rusage* usage = nullptr);
  bool Running() const;
  // Processor time used so far against the time it has run.
  double CpuShare() const;
  std::string Errors() const;

  const std::string& Dir() const { return dir_; }
  const std::string& Link() const { return link_; }

 private:
  std::string dir_;
  std::string link_;
  pid_t pid_ = -1;
  int stdout_ = -1;
  Clock::time_point started_;
};

}  // namespace sim::test

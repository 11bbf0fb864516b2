#pragma once
// The built monitor run as a whole process: offscreen, with its own
// configuration folder (COM1 linked where the test says) and its own runtime
// folder, optionally as an ordinary user.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "process_probe.h"
#include "program_run.h"

namespace faults {

class WholeProgram {
 public:
  // `program` is the file to run (the built one, a copy of it, or the
  // monitor probe) with `arguments`.
  explicit WholeProgram(std::string program = ROVANTIS_PROGRAM, std::optional<RunAs> as = std::nullopt,
                        std::vector<std::string> arguments = {});

  // COM1 -> target, made before Start().
  void LinkCom1(const std::string& target);
  const std::string& DevicesDir() const { return devices_; }
  // A file in the program's own scratch folder.
  std::string File(const std::string& name) const { return dir_.File(name); }
  void Start() { Start(program_, arguments_); }
  // Another program (or another run) in the same folders; the run before is
  // killed if it still runs.
  void Start(const std::string& program, const std::vector<std::string>& arguments);
  ProgramRun& Run() { return *run_; }

  std::string LockPath() const;
  // True when `pid` holds the second-copy lock.
  bool LockHeldBy(pid_t pid) const;
  // True once the program has `path` open.
  bool HasOpen(const std::string& path);

  const std::string& RuntimeDir() const { return runtime_; }

 private:
  std::string program_;
  std::optional<RunAs> as_;
  std::vector<std::string> arguments_;
  ScratchDir dir_{0755};
  std::string config_, devices_, runtime_;
  std::unique_ptr<ProgramRun> run_;
};

}  // namespace faults

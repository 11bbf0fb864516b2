#pragma once
// What a process costs: processor time and resident memory, read from /proc.

#include <sys/types.h>

#include <string>

namespace faults {

// User and system time the process has used, in seconds (0: this process,
// to the nanosecond; another one to the clock tick).
double CpuSeconds(pid_t pid = 0);
// Resident memory now (VmRSS) and the peak since the last reset (VmHWM), KiB.
long ResidentKiB(pid_t pid = 0);
long PeakResidentKiB(pid_t pid = 0);
// Starts a new peak at the present resident size (this process).
bool ResetPeakResident();

// A folder under /tmp removed with its contents at the end; `mode` applied.
class ScratchDir {
 public:
  explicit ScratchDir(unsigned mode = 0700);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace faults

#pragma once
// What this process costs: processor time and resident memory; and scratch
// files.

#include <string>

namespace faults {

// User and system time used so far, in seconds.
double CpuSeconds();
// Resident memory now (VmRSS) and the peak since the last reset (VmHWM), KiB.
long ResidentKiB();
long PeakResidentKiB();
// Starts a new peak at the present resident size.
bool ResetPeakResident();

// A folder under /tmp removed with its contents at the end; `mode` applied.
class ScratchDir {
 public:
  explicit ScratchDir(unsigned mode = 0700);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace faults

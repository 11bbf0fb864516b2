/*
 * Sets up a scratch configuration folder and runtime folder, runs one program at a time in them,
 * and watches it from outside through its locks and open files. The constructor makes the folders,
 * LinkCom1 puts the device link in place before Start, and Start replaces the earlier run. HasOpen
 * reads the current run, so it needs a Start first; LockHeldBy needs only a pid.
 */
#include "whole_program.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace faults {

WholeProgram::WholeProgram(std::string program, std::optional<RunAs> as, std::vector<std::string> arguments)
    : program_(std::move(program)), as_(as), arguments_(std::move(arguments)) {
  config_ = dir_.File("config");
  devices_ = config_ + "/rovantis/devices";
  runtime_ = dir_.File("runtime");
  std::filesystem::create_directories(config_ + "/rovantis/devices");
  std::filesystem::create_directories(runtime_);
  // The link folders stay root's and closed to others: safe for any user.
  for (const std::string& d : {config_, config_ + "/rovantis", config_ + "/rovantis/devices"}) chmod(d.c_str(), 0755);
  // Mode 0700 admits the owner alone, so without the chown below a program run as another user
  // could not create its lock file here.
  chmod(runtime_.c_str(), 0700);
  if (as_ && chown(runtime_.c_str(), as_->uid, as_->gid) != 0) throw std::runtime_error("chown runtime dir");
}

void WholeProgram::LinkCom1(const std::string& target) {
  const std::string link = devices_ + "/com1";
  // symlink fails on a name that exists, so the old link goes first; on the first call there is
  // none and unlink's failure is ignored.
  unlink(link.c_str());
  if (symlink(target.c_str(), link.c_str()) != 0) throw std::runtime_error("symlink com1");
}

void WholeProgram::Start(const std::string& program, const std::vector<std::string>& arguments) {
  // Ends the earlier run before the next is built; plain assignment would start the second program
  // while the first still held the lock in the shared folder.
  run_.reset();
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  run_ = std::make_unique<ProgramRun>(argv,
                                      std::map<std::string, std::optional<std::string>>{
                                          {"QT_QPA_PLATFORM", "offscreen"},
                                          {"XDG_CONFIG_HOME", config_},
                                          {"XDG_RUNTIME_DIR", runtime_},
                                          {"DISPLAY", std::nullopt},
                                          {"WAYLAND_DISPLAY", std::nullopt},
                                      },
                                      dir_.Path(), as_);
}

std::string WholeProgram::LockPath() const {
  return runtime_ + "/rovantis-" + std::to_string(as_ ? as_->uid : geteuid()) + ".lock";
}

// Read from /proc/locks rather than by trying the lock: a try at the moment
// the program takes it would make the program see a second copy.
bool WholeProgram::LockHeldBy(pid_t pid) const {
  struct stat st {};
  // No lock file yet means no lock, so a test may poll from the moment of Start.
  if (stat(LockPath().c_str(), &st) != 0) return false;
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    // "1: FLOCK  ADVISORY  WRITE 4242 fe:01:1234 0 EOF"
    std::istringstream fields(line);
    std::string number, kind, mode, access, device;
    pid_t holder = 0;
    // A waiting lock has "->" where the kind stands, so it is skipped and just granted ones count.
    if (!(fields >> number >> kind >> mode >> access >> holder >> device) || kind != "FLOCK") continue;
    // The inode follows the last colon in decimal: fe:01:1234 gives 1234.
    const auto inodeAt = device.rfind(':');
    if (inodeAt != std::string::npos && holder == pid && std::stoull(device.substr(inodeAt + 1)) == st.st_ino)
      return true;
  }
  return false;
}

bool WholeProgram::HasOpen(const std::string& path) {
  const std::vector<std::string> files = OpenFiles(run_->Pid());
  return std::find(files.begin(), files.end(), path) != files.end();
}

}  // namespace faults

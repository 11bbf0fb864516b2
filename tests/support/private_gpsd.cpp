/*
 * Starts a gpsd child process for a test, asks it over TCP whether it holds a device, and ends it
 * again. The port also names the control socket, so instances on different ports do not collide.
 * Call Ready before relying on the daemon, since the constructor does not wait for it.
 */
#include "tests/support/private_gpsd.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/comm/gpsd_link.h"
#include "tests/support/test_line.h"

namespace comm::test {

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  // Port 0 in the zeroed address lets the kernel pick; getsockname then tells which one it took.
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0;
  close(fd);
  return bound ? ntohs(a.sin_port) : -1;
}

bool Listening(int port) {
  const int fd = ConnectTcp("localhost", port, 200ms);
  if (fd < 0) return false;
  close(fd);
  return true;
}

PrivateGpsd::PrivateGpsd(const std::vector<std::string>& devices, int port)
    : port_(port), control_("/tmp/rovantis-test-gpsd-" + std::to_string(port) + ".sock") {
  const std::string portText = std::to_string(port);
  std::vector<std::string> args = {"gpsd", "-N", "-n", "-b", "-S", portText, "-F", control_};
  args.insert(args.end(), devices.begin(), devices.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must be complete by now and outlive the
  // spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its D-Bus complaint
  if (posix_spawnp(&pid_, "gpsd", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

PrivateGpsd::~PrivateGpsd() { Kill(); }

bool PrivateGpsd::Ready(const std::string& device) const {
  // A failed spawn left pid_ at -1 and gives false at once, without the wait of up to 10 s.
  return pid_ > 0 && WaitUntil([&] { return GpsdHoldsDevice(device, port_, 200ms); }, 10s);
}

bool PrivateGpsd::Remove(const std::string& device) const {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // One byte less than the field, so the zeroed array keeps its terminator.
  control_.copy(a.sun_path, sizeof a.sun_path - 1);
  bool agreed = false;
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    const std::string ask = "-" + device + "\n";
    char answer[16] = {};
    agreed = write(fd, ask.data(), ask.size()) == static_cast<ssize_t>(ask.size()) &&
             read(fd, answer, sizeof answer - 1) > 0 && std::string(answer).starts_with("OK");
  }
  if (fd >= 0) close(fd);
  return agreed;
}

void PrivateGpsd::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Reaps the child, so it is gone before its socket file is removed.
  waitpid(pid_, nullptr, 0);
  // Makes a second call harmless, as when the destructor follows an explicit Kill.
  pid_ = -1;
  unlink(control_.c_str());
}

}  // namespace comm::test

#pragma once
// A gpsd of the test's own (never the system's): in the foreground on one
// pseudo-terminal, read-only (it sends the receiver nothing), holding the
// device from the start, on a TCP port the test picks.

#include <sys/types.h>

#include <string>
#include <vector>

namespace comm::test {

// A TCP port on the loopback nobody listens on, for the moment.
int FreePort();
// Whether something takes connections on localhost:port.
bool Listening(int port);

class PrivateGpsd {
 public:
  PrivateGpsd(const std::string& device, int port) : PrivateGpsd(std::vector<std::string>{device}, port) {}
  // Holding several devices, in this order.
  PrivateGpsd(const std::vector<std::string>& devices, int port);
  ~PrivateGpsd();
  PrivateGpsd(const PrivateGpsd&) = delete;
  PrivateGpsd& operator=(const PrivateGpsd&) = delete;

  // Waits until it answers and holds `device`.
  bool Ready(const std::string& device) const;
  // Takes `device` away from it, as its hot-plug rules do; whether it agreed.
  bool Remove(const std::string& device) const;
  void Kill();
  int Port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_;
  std::string control_;  // its control socket
};

}  // namespace comm::test

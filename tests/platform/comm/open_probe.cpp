// Tries to open the port named in argv[1]; exits 0 when it opened, else with
// the negated open error code. With "--as-nobody" it first gives up root, to
// meet the file modes as an ordinary user does; with "--own-terminal PATH" it
// first makes the terminal PATH its controlling terminal.
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <cstring>

#include "platform/comm/comm.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) return 100;
  if (argc == 4) {
    // A new session's leader opening a terminal without O_NOCTTY makes it
    // the session's controlling terminal.
    if (std::strcmp(argv[2], "--own-terminal") != 0 || setsid() < 0 || open(argv[3], O_RDWR) < 0) return 102;
  } else if (argc == 3) {
    constexpr uid_t kNobody = 65534;
    if (std::strcmp(argv[2], "--as-nobody") != 0 || setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 ||
        setuid(kNobody) != 0)
      return 101;
  }
  const control_abi::Int16 id = OpenComm(argv[1], 256, 256);
  if (id < 0) return -id;
  CloseComm(id);
  return 0;
}

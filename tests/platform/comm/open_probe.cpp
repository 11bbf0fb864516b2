// Tries to open the port named in argv[1]; exits 0 when it opened, else with
// the negated open error code.
#include "platform/comm/comm.h"

int main(int argc, char** argv) {
  if (argc != 2) return 100;
  const abi::Int16 id = OpenComm(argv[1], 256, 256);
  if (id < 0) return -id;
  CloseComm(id);
  return 0;
}

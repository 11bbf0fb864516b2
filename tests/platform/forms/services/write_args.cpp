// Started by the program-start tests: writes its process id, the descriptors
// above standard error that it was given, and its arguments (each ended by a
// NUL) to the file named first, which appears whole (written aside, renamed).
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string out = std::to_string(getpid()) + "\nfds:";
  for (int fd = 3; fd < 1024; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) out += " " + std::to_string(fd);
  }
  out += "\n";
  for (int i = 2; i < argc; ++i) {
    out += argv[i];
    out += '\0';
  }
  const std::string part = std::string(argv[1]) + ".part";
  FILE* f = fopen(part.c_str(), "wb");
  if (f == nullptr) return 1;
  fwrite(out.data(), 1, out.size(), f);
  if (fclose(f) != 0) return 1;
  return rename(part.c_str(), argv[1]) == 0 ? 0 : 1;
}

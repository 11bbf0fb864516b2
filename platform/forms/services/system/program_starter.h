#pragma once
// Starting another program without a shell and without waiting for it.

#include <string>
#include <vector>

#include "platform/forms/services/services.h"

namespace forms {

// The program is looked up on PATH when its name holds no "/". Each argument
// reaches it as one argument, byte for byte. It gets none of our open files
// beyond standard input, output and error, default signal handling and an
// empty signal mask. A small thread per started program waits for it to end,
// so no finished program stays behind as a zombie; no signal handler is
// installed, so nothing else that waits for its own children is disturbed.
class SpawnProgramStarter final : public ProgramStarter {
 public:
  // False when the program cannot be started (not found, not executable).
  bool Start(const std::string& program, const std::vector<std::string>& arguments) override;
  // `ended` is queued to the application's event loop from the waiting
  // thread; without an application it is dropped.
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             std::function<void(int status)> ended) override;
};

}  // namespace forms

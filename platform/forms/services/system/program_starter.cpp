#include "platform/forms/services/system/program_starter.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include <QCoreApplication>
#include <QMetaObject>

extern char** environ;

namespace forms {
namespace {

// Owns the attributes and file actions of one spawn.
struct SpawnSetup {
  posix_spawnattr_t attr{};
  posix_spawn_file_actions_t actions{};
  SpawnSetup() {
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Our serial port, lock file and the window system's sockets stay ours.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

bool SpawnProgramStarter::Start(const std::string& program, const std::vector<std::string>& arguments) {
  return Start(program, arguments, {});
}

bool SpawnProgramStarter::Start(const std::string& program, const std::vector<std::string>& arguments,
                                std::function<void(int status)> ended) {
  if (program.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  SpawnSetup setup;
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ) != 0) return false;
  try {
    std::thread([pid, ended = std::move(ended)] {
      int status = 0;
      pid_t waited = 0;
      while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
      }
      if (!ended || waited != pid) return;
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      if (QCoreApplication* application = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(application, [ended, code] { ended(code); }, Qt::QueuedConnection);
      }
    }).detach();
  } catch (const std::system_error&) {
    // The program runs; without a thread it stays a zombie after it ends
    // until we do, which is better than failing the start.
  }
  return true;
}

}  // namespace forms

// The monitor in a process of its own, for faults a test process cannot
// take itself: run as an ordinary user, or killed. The control library, the
// comm driver and the files are the real ones; COM1 is whatever
// $XDG_CONFIG_HOME links it to. Message boxes are answered by the script and
// written to standard output, one line each: "box <flags> <text>" with LF
// and CR written as \n and \r.
//
//   monitor_probe start
//       starts the monitor (picture, wait, REQ_OPEN), prints its boxes and
//       "status <Status of Rs232c1>", and ends.
//   monitor_probe record FOLDER NAME
//       with the real second-copy lock: starts the monitor, records into
//       FOLDER/NAME through the file window, and runs; after every stored
//       line it prints "stored <count>". It ends only when killed.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <QCoreApplication>

#include "monitor/app/monitor.h"
#include "monitor/run_state/run_state.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/form.h"
#include "platform/forms/host/control_host.h"
#include "platform/forms/hosted_controls.h"
#include "platform/forms/services/system/second_copy.h"
#include "tests/support/forwarding_file_table.h"
#include "tests/support/test_services.h"

namespace {

// Unbuffered: a line printed is out even if the process is killed next.
void Say(const std::string& text) {
  const std::string line = text + "\n";
  (void)!write(1, line.data(), line.size());
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

void SayBoxes(const forms::ScriptedMessageBoxService& boxes) {
  for (const auto& box : boxes.Log()) Say("box " + std::to_string(box.flags) + " " + Escaped(box.text));
}

// The program's files, saying every line that went into a file.
class SayingFiles final : public forms::testing::ForwardingFileTable {
 public:
  using ForwardingFileTable::ForwardingFileTable;
  forms::FileStatus PrintLine(int n, std::string_view bytes) override {
    const forms::FileStatus status = inner_.PrintLine(n, bytes);
    if (status == forms::FileStatus::Ok) Say("stored " + std::to_string(++stored_));
    return status;
  }

 private:
  long stored_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  forms::Application app(argc, argv, "ROVANTIS");
  forms::TestServices services;
  forms::host::ControlHost host(RS232C_LIBRARY);
  std::string error;
  if (!host.Load(&error)) {
    Say("cannot load " + error);
    return 3;
  }
  forms::HostedControls controls(host);
  forms::InstallCustomControls(&controls);
  int result = 2;
  {
    monitor::Monitor windows;
    if (std::strcmp(argv[1], "start") == 0) {
      windows.form1.Load();
      SayBoxes(services.messageBox);
      Say("status " + std::to_string(windows.form1.Rs232c1.Property("Status")));
      result = 0;
    } else if (std::strcmp(argv[1], "record") == 0 && argc == 4) {
      forms::LockFileSecondCopyQuery lock;
      forms::GetServices().secondCopy = &lock;
      windows.form1.Load();
      windows.form1.newfile.Click();
      if (windows.form7.dirF.SetPath(argv[2]) != forms::DirList::Result::Ok) return 4;
      windows.form7.txtFileName.SetText(argv[3]);
      windows.form7.cmdOK.Click();
      SayBoxes(services.messageBox);
      if (monitor::RunState().RecordingActive != 1) return 5;
      SayingFiles saying(services.files);
      forms::GetServices().files = &saying;
      Say("recording");
      QCoreApplication::exec();
    }
  }
  forms::InstallCustomControls(nullptr);
  return result;
}

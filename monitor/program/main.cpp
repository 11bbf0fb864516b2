// The monitor program: the command line, the widget application, the real
// platform services, the serial control library through the control host,
// the monitor (the seven windows and their parts), and Form1 as the start-up
// window.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "monitor/app/monitor.h"
#include "monitor/program/command_line.h"
#include "monitor/program/start_failure.h"
#include "platform/comm/port_path.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/form.h"
#include "platform/forms/host/control_host.h"
#include "platform/forms/hosted_controls.h"
#include "platform/forms/services/system/clipboard.h"
#include "platform/forms/services/language.h"
#include "platform/forms/services/system/system_services.h"
#include "platform/forms/services/translation.h"

namespace {

constexpr const char* kDesktopId = "org.rovantis.Rovantis";

// The user's sentence in the box, the system's text on standard error.
int CannotStart(forms::SystemServices& services, const std::string& message, const std::string& systemText) {
  std::fprintf(stderr, "rovantis: %s\n", systemText.c_str());
  services.messageBox.Show(message, forms::kMbIconStop);
  return 1;
}

// A relative name counts from the folder the monitor was started in, which
// the file window does not know.
std::string Absolute(const std::string& path) {
  if (path.empty() || path.find("://") != std::string::npos || path.back() == ':') return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

// The windows in that language; without its catalogue they stay Japanese,
// and standard error says why.
void ShowIn(forms::Language language) {
  if (forms::UseLanguage(language)) return;
  std::fprintf(stderr, "rovantis: no catalogue %s in %s: the windows stay Japanese\n",
               forms::CatalogueFile(language).c_str(), forms::TranslationsFolder().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // --language leaves the arguments first; the rest read as ever.
  std::string badLanguage;
  const std::optional<forms::Language> language = forms::LanguageOfRun(argc, argv, &badLanguage);
  if (!language) {
    std::fprintf(stderr, "rovantis: %s: the language is ja or en\n%s", badLanguage.c_str(), monitor::kUsage);
    return 2;
  }
  const monitor::CommandLine line = monitor::ReadCommandLine(argc, argv);
  switch (line.action) {
    case monitor::CommandLine::Action::Help:
      std::fputs(monitor::kUsage, stdout);
      return 0;
    case monitor::CommandLine::Action::Version:
      std::fputs(monitor::VersionText().c_str(), stdout);
      return 0;
    case monitor::CommandLine::Action::Wrong:
      std::fprintf(stderr, "rovantis: %s\n%s", line.wrong.c_str(), monitor::kUsage);
      return 2;
    case monitor::CommandLine::Action::Run:
      break;
  }
  // A write to a pipe or socket whose reader has gone fails with EPIPE and is
  // answered where it is made, instead of ending the monitor without a word.
  std::signal(SIGPIPE, SIG_IGN);
  // Map commands must reach the clipboard while another program is in front,
  // which a native Wayland session refuses; XWayland allows it.
  forms::PreferX11UnderWayland();
  const std::string noDisplay =
      forms::MissingDisplayReason(std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
  if (!noDisplay.empty()) {
    std::fprintf(stderr, "rovantis: %s\n", noDisplay.c_str());
    return 1;
  }
  // The driver in the control library takes this run's COM1 from here.
  if (!line.device.empty()) setenv(comm::kRunDeviceVariable, Absolute(line.device).c_str(), 1);
  else unsetenv(comm::kRunDeviceVariable);

  std::vector<std::string> words = line.windowSystem;
  std::vector<char*> windowArgv;
  for (std::string& word : words) windowArgv.push_back(word.data());
  windowArgv.push_back(nullptr);
  int windowArgc = static_cast<int>(words.size());
  forms::Application app(windowArgc, windowArgv.data(), "ROVANTIS", kDesktopId);
  ShowIn(*language);
  forms::SystemServices services;
  services.Install();

  forms::host::ControlHost host;  // lib/librs232c.so beside bin/
  std::string error;
  if (!host.Load(&error)) return CannotStart(services, monitor::StartFailureText(host.GetLoadFailure()), error);
  forms::HostedControls controls(host);
  forms::InstallCustomControls(&controls);

  monitor::Monitor monitor(line.start, line.recordFile.empty() ? std::string() : Absolute(line.recordFile));
  try {
    return forms::Run(monitor.form1);
  } catch (const std::exception& e) {
    // Only the start-up window's load gets here.
    return CannotStart(services,
                       forms::Tr("Start", monitor::kCannotStartText) + "\n\r" + forms::Tr("Start", monitor::kNoMainWindowText),
                       e.what());
  }
}

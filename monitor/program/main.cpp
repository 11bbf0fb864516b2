// The monitor program: the widget application, the real platform services,
// the serial control library through the control host, the monitor (the
// seven windows and their parts), and Form1 as the start-up window.
#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "monitor/app/monitor.h"
#include "monitor/program/start_failure.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/form.h"
#include "platform/forms/host/control_host.h"
#include "platform/forms/hosted_controls.h"
#include "platform/forms/services/clipboard.h"
#include "platform/forms/services/language.h"
#include "platform/forms/services/system_services.h"
#include "platform/forms/services/translation.h"

namespace {

// The user's sentence in the box, the system's text on standard error.
int CannotStart(forms::SystemServices& services, const std::string& message, const std::string& systemText) {
  std::fprintf(stderr, "rovantis: %s\n", systemText.c_str());
  services.messageBox.Show(message, forms::kMbIconStop);
  return 1;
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
  // A write to a pipe or socket whose reader has gone fails with EPIPE and is
  // answered where it is made, instead of ending the monitor without a word.
  std::signal(SIGPIPE, SIG_IGN);
  // Map commands must reach the clipboard while another program is in front,
  // which a native Wayland session refuses; XWayland allows it.
  forms::PreferX11UnderWayland();
  forms::Application app(argc, argv, "ROVANTIS");
  std::string badOption;
  const std::optional<forms::Language> language = forms::LanguageOfRun(argc, argv, &badOption);
  const std::optional<monitor::StartSettings> start =
      language ? monitor::StartSettingsFromArguments(argc, argv) : std::nullopt;
  if (!start) {
    std::fputs(monitor::kUsage, stderr);
    return 2;
  }
  ShowIn(*language);
  forms::SystemServices services;
  services.Install();

  forms::host::ControlHost host;  // lib/librs232c.so beside bin/
  std::string error;
  if (!host.Load(&error)) return CannotStart(services, monitor::StartFailureText(host.GetLoadFailure()), error);
  forms::HostedControls controls(host);
  forms::InstallCustomControls(&controls);

  monitor::Monitor monitor(*start);
  try {
    return forms::Run(monitor.form1);
  } catch (const std::exception& e) {
    // Only the start-up window's load gets here.
    return CannotStart(services,
                       forms::Tr("Start", monitor::kCannotStartText) + "\n\r" + forms::Tr("Start", monitor::kNoMainWindowText),
                       e.what());
  }
}

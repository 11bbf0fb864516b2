// The monitor program: the widget application, the real platform services,
// the seven windows, and Form1 as the start-up window.
#include <cstdio>
#include <exception>
#include <string>

#include "monitor/windows/windows.h"
#include "platform/forms/form.h"
#include "platform/forms/services/system_services.h"

int main(int argc, char** argv) {
  forms::Application app(argc, argv, "ROVANTIS");
  forms::SystemServices services;
  services.install();
  monitor::Windows windows;
  try {
    return forms::run(windows.form1);
  } catch (const std::exception& e) {
    // Only the start-up window's load gets here: a control library or a
    // picture that cannot be used.
    std::fprintf(stderr, "rovantis: %s\n", e.what());
    services.messageBox.show(std::string("ROVANTIS を起動できません。\n\r") + e.what(), forms::kMbIconStop);
    return 1;
  }
}

/*
 * Passes the addresses of its own members to InstallServices, so nothing is copied here.
 */
#include "platform/forms/services/system_services.h"

namespace forms {

SystemServices::SystemServices() = default;

void SystemServices::Install() {
  InstallServices({&messageBox, &clock, &clockSetter, &secondCopy, &programs, &clipboard, &files, &settingsStore});
}

}  // namespace forms

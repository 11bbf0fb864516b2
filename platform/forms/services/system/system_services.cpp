/*
 * Passes pointers to its own members to InstallServices, which copies none of the services.
 */
#include "platform/forms/services/system/system_services.h"

namespace forms {

SystemServices::SystemServices() = default;

void SystemServices::Install() {
  InstallServices({&messageBox, &clock, &clockSetter, &secondCopy, &programs, &clipboard, &files, &settingsStore});
}

}  // namespace forms

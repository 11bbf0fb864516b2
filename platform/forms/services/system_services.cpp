#include "platform/forms/services/system_services.h"

namespace forms {

SystemServices::SystemServices() = default;

void SystemServices::install() {
  installServices({&messageBox, &clock, &clockSetter, &secondCopy, &programs, &clipboard, &files, &settingsStore});
}

}  // namespace forms

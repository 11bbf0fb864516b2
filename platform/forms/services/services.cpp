/*
 * Keeps one process-wide set of service pointers, null until InstallServices copies one in.
 */
#include "platform/forms/services/services.h"

namespace forms {

Services& GetServices() {
  static Services installed;
  return installed;
}

void InstallServices(const Services& set) { GetServices() = set; }

}  // namespace forms

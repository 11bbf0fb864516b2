#include "platform/forms/services/services.h"

namespace forms {

Services& services() {
  static Services installed;
  return installed;
}

void installServices(const Services& set) { services() = set; }

}  // namespace forms

#pragma once
// The computer's local clock.

#include "platform/forms/services/services.h"

namespace forms {

class SystemClock final : public Clock {
 public:
  double secondsSinceMidnight() override;
  DateTime now() override;
  void pause(double seconds) override;  // sleeps; resumes after signals
};

}  // namespace forms

#pragma once
// The computer's local clock.

#include "platform/forms/services/services.h"

namespace forms {

class SystemClock final : public Clock {
 public:
  double SecondsSinceMidnight() override;
  DateTime Now() override;
  void Pause(double seconds) override;  // sleeps; resumes after signals
};

}  // namespace forms

#pragma once
// The system's time service on the system bus (org.freedesktop.timedate1):
// asked whether NTP keeps the clock, then asked to set it, interactively, so
// that polkit decides and may ask the user. The system bus is the one
// DBUS_SYSTEM_BUS_ADDRESS names, else the standard one.

#include "platform/forms/services/system/clock_setter.h"

namespace forms {

class TimedatedService final : public TimeService {
 public:
  // Needs a running QCoreApplication event loop for the answers.
  void SetTime(std::int64_t usecUtc, std::function<void(const Answer&)> done) override;
};

}  // namespace forms

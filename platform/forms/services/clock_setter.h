#pragma once
// Setting the computer's clock. Changing the system clock needs the right to
// do so (CAP_SYS_TIME); without it the user is told once, with the command
// that grants the right, and the setter keeps answering false.

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/services/services.h"

namespace forms {

class SystemClockSetter final : public ClockSetter {
 public:
  using SetTimeCall = std::function<int(clockid_t, const timespec*)>;

  // `setTime` is the system call, replaceable so that tests never change the
  // real clock.
  explicit SystemClockSetter(SetTimeCall setTime = ::clock_settime);

  // A refusal of the system is told once per setter through
  // GetServices().messageBox (or on the standard error output when none is
  // installed).
  bool Set(std::chrono::sys_time<std::chrono::milliseconds> instant) override;

 private:
  SetTimeCall setTime_;
  bool told_ = false;
};

// The notice shown when the system refuses to set the clock with `error`
// (an errno value); `programPath` names the file that needs the right.
std::string ClockRefusalText(int error, std::string_view programPath);
inline constexpr int kClockRefusalFlags = kMbIconExclamation;

}  // namespace forms

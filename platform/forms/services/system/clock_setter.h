#pragma once
// Setting the computer's clock. A process that may set it (CAP_SYS_TIME, as
// root has) calls the system; any other asks the system's time service,
// where polkit decides and may ask the user. A clock kept by NTP is left
// alone. A refusal or a failure is told once, and the setter goes on
// answering false.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/forms/services/services.h"

namespace forms {

enum class ClockWay { SystemCall, TimeService };

// SystemCall when this process holds CAP_SYS_TIME in its effective set.
ClockWay ClockWayForThisProcess();

// The system's time service (timedated on the system bus).
class TimeService {
 public:
  enum class Outcome { Set, NtpSynchronized, Refused, Unreachable };
  struct Answer {
    Outcome outcome = Outcome::Set;
    std::string error;  // the service's error name and text, for Refused and Unreachable
  };
  virtual ~TimeService() = default;
  // Sets the clock to `usecUtc` (µs since 1970 UTC) unless the service
  // reports it NTP-synchronised; `done` gets the answer later, from the
  // event loop.
  virtual void SetTime(std::int64_t usecUtc, std::function<void(const Answer&)> done) = 0;
};

class SystemClockSetter final : public ClockSetter {
 public:
  using SetTimeCall = std::function<int(clockid_t, const timespec*)>;

  // The system call only: `setTime` is replaceable so that tests never
  // change the real clock.
  explicit SystemClockSetter(SetTimeCall setTime);
  // `way` chooses between `setTime` and `service` (which must outlive the
  // setter when it is chosen).
  SystemClockSetter(ClockWay way, SetTimeCall setTime, TimeService* service);

  // Through the service: true when asked (the answer comes later), false
  // while an earlier request waits or after a refusal. Each kind of refusal
  // is told once per setter through GetServices().messageBox (or on the
  // standard error output when none is installed).
  bool Set(std::chrono::sys_time<std::chrono::milliseconds> instant) override;

 private:
  void TellOnce(int kind, const std::string& text);

  ClockWay way_;
  SetTimeCall setTime_;
  TimeService* service_ = nullptr;
  std::set<int> told_;
  bool waiting_ = false;
  bool givenUp_ = false;
  // The service's late answers reach the setter only while it lives.
  std::shared_ptr<SystemClockSetter*> self_;
};

// The notice shown when the system call refuses to set the clock with
// `error` (an errno value).
std::string ClockRefusalText(int error);
// The notices of the time service: the clock kept by NTP, a refusal
// (polkit's), and no service to ask.
std::string ClockServiceText(TimeService::Outcome outcome, std::string_view error);
inline constexpr int kClockRefusalFlags = kMbIconExclamation;

}  // namespace forms

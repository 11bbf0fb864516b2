/*
 * Sets the computer's clock by a direct system call or by a request to the time service, as chosen
 * at construction. The system call answers at once, while the service answers later through a
 * callback that updates the setter's state. A refusal or an unreachable service ends further
 * requests, but a clock kept by NTP does not. Failures become notices, each kind told once per
 * setter.
 */
#include "platform/forms/services/system/clock_setter.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/forms/services/message_box.h"
#include "platform/forms/services/translation.h"

namespace forms {
namespace {

// LF CR counts as one line break to the message box and to NormalizeLineBreaks, so two in a row
// make one blank line.
constexpr std::string_view kBreak = "\n\r";
constexpr std::string_view kCannotSet = TrNoop("Messages", "パソコンの時計を合わせられませんでした。");
constexpr std::string_view kOnce = TrNoop("Messages", "このお知らせは一度だけ表示します。");
// The setting the notices are about, as the settings window names it.
constexpr std::string_view kSettingName = TrNoop("Messages", "「GPS時間をPCへ設定する」");

// A notice that names the setting: the sentence with %1 for its name.
std::string AboutTheSetting(std::string_view sentence) { return Fill(sentence, {Tr("Messages", kSettingName)}); }

// What a refusal is told as, once each.
enum Kind { kSystemCallRefused, kNtp, kServiceRefused, kNoService };

}  // namespace

ClockWay ClockWayForThisProcess() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of the interface splits the capability bits over several 32-bit words, so the kernel
  // fills an array, and the macros below pick the word and the bit.
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return ClockWay::TimeService;
  const bool may = (data[CAP_TO_INDEX(CAP_SYS_TIME)].effective & CAP_TO_MASK(CAP_SYS_TIME)) != 0;
  return may ? ClockWay::SystemCall : ClockWay::TimeService;
}

std::string ClockRefusalText(int error) {
  std::string text = Tr("Messages", kCannotSet);
  text += kBreak;
  // Gives the symbolic name, such as EPERM for 1, or null for a number it does not know.
  const char* name = strerrorname_np(error);
  text += Tr("Messages", "エラー: ");
  text += name != nullptr ? name : "?";
  text += " (" + std::to_string(error) + ")";
  text += kBreak;
  text += kBreak;
  text += Tr("Messages", kOnce);
  return text;
}

std::string ClockServiceText(TimeService::Outcome outcome, std::string_view error) {
  std::string text;
  switch (outcome) {
    case TimeService::Outcome::NtpSynchronized:
      text = Tr("Messages", "パソコンの時計は NTP で合わせられています。");
      text += kBreak;
      text += AboutTheSetting(Tr("Messages", "%1の設定があっても、時計は変えません。"));
      text += kBreak;
      text += Tr("Messages", "GPS で合わせるには、先に NTP を止めてください (timedatectl set-ntp false)。");
      break;
    case TimeService::Outcome::Refused:
      // data() is used because a std::string and a string_view cannot be joined with + here; it
      // works as kBreak views a whole literal, which ends in a NUL.
      text = Tr("Messages", kCannotSet) + kBreak.data();
      text += Tr("Messages", "時刻サービスが許可しませんでした (管理者の認証が必要です)。");
      text += kBreak;
      text += AboutTheSetting(Tr("Messages", "%1は、この実行の間は使いません。"));
      break;
    case TimeService::Outcome::Unreachable:
    // The callback in Set() returns on this outcome without asking for a text, so from there only
    // Unreachable leads here.
    case TimeService::Outcome::Set:
      text = Tr("Messages", kCannotSet) + kBreak.data();
      text += Tr("Messages", "時刻サービス (systemd-timedated) に届きません。");
      text += kBreak;
      text += AboutTheSetting(Tr("Messages", "%1は、この実行の間は使いません。"));
      break;
  }
  if (!error.empty()) {
    text += kBreak;
    text += Tr("Messages", "エラー: ");
    text += error;
  }
  text += kBreak;
  text += kBreak;
  text += Tr("Messages", kOnce);
  return text;
}

SystemClockSetter::SystemClockSetter(SetTimeCall setTime) : SystemClockSetter(ClockWay::SystemCall, std::move(setTime), nullptr) {}

SystemClockSetter::SystemClockSetter(ClockWay way, SetTimeCall setTime, TimeService* service)
    : way_(service != nullptr ? way : ClockWay::SystemCall),
      setTime_(std::move(setTime)),
      service_(service),
      self_(std::make_shared<SystemClockSetter*>(this)) {}

void SystemClockSetter::TellOnce(int kind, const std::string& text) {
  // The kind is recorded before the notice is shown, so a call that arrives while the modal box is
  // open does not put up a second one.
  if (!told_.insert(kind).second) return;
  if (GetServices().messageBox != nullptr) {
    GetServices().messageBox->Show(text, kClockRefusalFlags);
  } else {
    std::fprintf(stderr, "%s\n", NormalizeLineBreaks(text).c_str());
  }
}

bool SystemClockSetter::Set(std::chrono::sys_time<std::chrono::milliseconds> instant) {
  if (way_ == ClockWay::SystemCall) {
    // The instant goes to the system as it is: no local-time conversion, so
    // the zone the machine runs in cannot shift it.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
    // floor, not truncation, keeps the remainder from going negative: 1 ms before 1970 becomes -1
    // s and 999000000 ns, and tv_nsec must not be below zero.
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(instant - seconds);
    const timespec when{static_cast<time_t>(seconds.time_since_epoch().count()), static_cast<long>(nanoseconds.count())};
    if (setTime_(CLOCK_REALTIME, &when) == 0) return true;
    // errno has to be read straight after the failed call, before anything else can change it.
    TellOnce(kSystemCallRefused, ClockRefusalText(errno));
    return false;
  }
  // One request at a time: while polkit asks the user, later fixes are not
  // queued behind it (the service adds the time the question took).
  if (waiting_ || givenUp_) return false;
  // Set before the request goes out, and cleared only by the answer; until then each further call
  // returns false.
  waiting_ = true;
  const std::int64_t usec = std::chrono::duration_cast<std::chrono::microseconds>(instant.time_since_epoch()).count();
  // The callback holds a weak pointer, since a shared one would keep self_ alive after the setter
  // is gone and leave its raw pointer dangling.
  std::weak_ptr<SystemClockSetter*> weak = self_;
  service_->SetTime(usec, [weak](const TimeService::Answer& answer) {
    const std::shared_ptr<SystemClockSetter*> alive = weak.lock();
    if (!alive) return;
    SystemClockSetter& setter = **alive;
    setter.waiting_ = false;
    switch (answer.outcome) {
      case TimeService::Outcome::Set:
        return;
      case TimeService::Outcome::NtpSynchronized:
        // givenUp_ stays false, so later instants are still tried and can succeed once NTP is off;
        // only the notice is not repeated.
        setter.TellOnce(kNtp, ClockServiceText(answer.outcome, ""));
        return;
      case TimeService::Outcome::Refused:
        // Asking again at every fix would put the question up again and again.
        setter.givenUp_ = true;
        setter.TellOnce(kServiceRefused, ClockServiceText(answer.outcome, answer.error));
        return;
      case TimeService::Outcome::Unreachable:
        setter.givenUp_ = true;
        setter.TellOnce(kNoService, ClockServiceText(answer.outcome, answer.error));
        return;
    }
  });
  // True means that the request was made, not that the clock has changed.
  return true;
}

}  // namespace forms

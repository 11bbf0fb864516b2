/*
 * Sets the computer's clock through a replaceable call and, on the first refusal, tells the user
 * why. Set hands errno to ClockRefusalText, which offers the setcap command for a missing right
 * and otherwise names the error; told_ keeps later refusals silent, though they still return
 * false.
 */
#include "platform/forms/services/clock_setter.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/forms/services/message_box.h"
#include "platform/forms/services/translation.h"

namespace forms {
namespace {

std::string OwnProgramPath() {
  char path[PATH_MAX];
  // readlink adds no terminator, so the string takes its length from n. A failure gives an empty
  // path, which ClockRefusalText replaces with a bare program name.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

constexpr std::string_view kBreak = "\n\r";

}  // namespace

std::string ClockRefusalText(int error, std::string_view programPath) {
  std::string text = forms::Tr("Messages", "パソコンの時計を合わせられませんでした。");
  text += kBreak;
  if (error == EPERM || error == EACCES) {
    text += forms::Tr("Messages", "このプログラムには時計を合わせる権限 (CAP_SYS_TIME) がありません。");
    text += kBreak;
    text += forms::Tr("Messages", "権限を与えるには、次のコマンドを実行してからプログラムを起動し直してください。");
    text += kBreak;
    text += kBreak;
    text += "sudo setcap cap_sys_time+ep ";
    text += programPath.empty() ? std::string_view("rovantis") : programPath;
  } else {
    // Null for a number glibc has no name for, hence the "?" with the number after it.
    const char* name = strerrorname_np(error);
    text += forms::Tr("Messages", "エラー: ");
    text += name != nullptr ? name : "?";
    text += " (" + std::to_string(error) + ")";
  }
  text += kBreak;
  text += kBreak;
  text += forms::Tr("Messages", "このお知らせは一度だけ表示します。");
  return text;
}

SystemClockSetter::SystemClockSetter(SetTimeCall setTime) : setTime_(std::move(setTime)) {}

bool SystemClockSetter::Set(std::chrono::sys_seconds instant) {
  // The instant goes to the system as it is: no local-time conversion, so
  // the zone the machine runs in cannot shift it.
  const timespec when{static_cast<time_t>(instant.time_since_epoch().count()), 0};
  if (setTime_(CLOCK_REALTIME, &when) == 0) return true;
  // Saved at once, since the calls below may overwrite errno.
  const int error = errno;
  if (!told_) {
    // Marked before the notice appears, so a Set made while it is showing adds no second one.
    told_ = true;
    const std::string text = ClockRefusalText(error, OwnProgramPath());
    if (GetServices().messageBox != nullptr) {
      GetServices().messageBox->Show(text, kClockRefusalFlags);
    } else {
      std::fprintf(stderr, "%s\n", NormalizeLineBreaks(text).c_str());
    }
  }
  return false;
}

}  // namespace forms

#include "platform/forms/services/clock_setter.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/forms/services/message_box.h"

namespace forms {
namespace {

std::string OwnProgramPath() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

constexpr std::string_view kBreak = "\n\r";

}  // namespace

std::string ClockRefusalText(int error, std::string_view programPath) {
  std::string text = "パソコンの時計を合わせられませんでした。";
  text += kBreak;
  if (error == EPERM || error == EACCES) {
    text += "このプログラムには時計を合わせる権限 (CAP_SYS_TIME) がありません。";
    text += kBreak;
    text += "権限を与えるには、次のコマンドを実行してからプログラムを起動し直してください。";
    text += kBreak;
    text += kBreak;
    text += "sudo setcap cap_sys_time+ep ";
    text += programPath.empty() ? std::string_view("rovantis") : programPath;
  } else {
    const char* name = strerrorname_np(error);
    text += "エラー: ";
    text += name != nullptr ? name : "?";
    text += " (" + std::to_string(error) + ")";
  }
  text += kBreak;
  text += kBreak;
  text += "このお知らせは一度だけ表示します。";
  return text;
}

SystemClockSetter::SystemClockSetter(SetTimeCall setTime) : setTime_(std::move(setTime)) {}

bool SystemClockSetter::Set(std::chrono::sys_time<std::chrono::milliseconds> instant) {
  // The instant goes to the system as it is: no local-time conversion, so
  // the zone the machine runs in cannot shift it.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
  const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(instant - seconds);
  const timespec when{static_cast<time_t>(seconds.time_since_epoch().count()), static_cast<long>(nanoseconds.count())};
  if (setTime_(CLOCK_REALTIME, &when) == 0) return true;
  const int error = errno;
  if (!told_) {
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

#include "platform/forms/services/clock_setter.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/forms/services/date_time.h"
#include "platform/forms/services/message_box.h"

namespace forms {
namespace {

std::string ownProgramPath() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

constexpr std::string_view kBreak = "\n\r";

}  // namespace

std::string clockRefusalText(int error, std::string_view programPath) {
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

bool SystemClockSetter::set(const DateTime& local) {
  if (!isValid(local)) return false;
  std::tm fields{};
  fields.tm_year = local.year - 1900;
  fields.tm_mon = local.month - 1;
  fields.tm_mday = local.day;
  fields.tm_hour = local.hour;
  fields.tm_min = local.minute;
  fields.tm_sec = local.second;
  fields.tm_isdst = -1;  // let the zone rules decide summer time
  errno = 0;
  const time_t seconds = mktime(&fields);
  int error = 0;
  if (seconds == static_cast<time_t>(-1) && errno != 0) {
    error = errno;
  } else {
    const timespec when{seconds, 0};
    if (setTime_(CLOCK_REALTIME, &when) == 0) return true;
    error = errno;
  }
  if (!told_) {
    told_ = true;
    const std::string text = clockRefusalText(error, ownProgramPath());
    if (services().messageBox != nullptr) {
      services().messageBox->show(text, kClockRefusalFlags);
    } else {
      std::fprintf(stderr, "%s\n", normalizeLineBreaks(text).c_str());
    }
  }
  return false;
}

}  // namespace forms

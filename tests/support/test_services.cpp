/*
 * Replaces the platform services with versions a test can script and inspect. TestServices
 * remembers the installed set, installs pointers to its own members and puts the old set back when
 * destroyed, so those members must outlive every use by the program. Time moves only through
 * Advance(), which Set() and Pause() also use.
 */
#include "tests/support/test_services.h"

#include <cmath>
#include <utility>

#include "platform/base/date_time.h"
#include "platform/forms/services/message_box.h"

namespace forms {

void ScriptedMessageBoxService::Script(std::vector<MessageBoxAnswer> answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

MessageBoxAnswer ScriptedMessageBoxService::Show(std::string_view text, int flags) {
  shown_.push_back({std::string(text), flags});
  // The box was logged above, so unscripted ones appear in Log() too.
  if (answers_.empty()) return GetMessageBoxLayout(flags).defaultButton;
  const MessageBoxAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

TestClock::TestClock() { Set({1995, 6, 12, 12, 0, 0}); }

void TestClock::Set(const DateTime& local, double fraction) {
  day_ = std::chrono::floor<std::chrono::days>(ToSysSeconds(local)).time_since_epoch().count();
  // Cleared first, because Advance() adds the time of day to what is there.
  seconds_ = 0;
  Advance(local.hour * 3600.0 + local.minute * 60.0 + local.second + fraction);
}

void TestClock::Advance(double seconds) {
  seconds_ += seconds;
  // floor also carries backwards: at 12:00, Advance(-86400) gives -43200 seconds, -0.5 days,
  // floored to -1, so the day drops by one and 43200 remains.
  const double days = std::floor(seconds_ / 86400.0);
  day_ += static_cast<std::int64_t>(days);
  seconds_ -= days * 86400.0;
}

double TestClock::SecondsSinceMidnight() { return seconds_; }

DateTime TestClock::Now() {
  // The local time kept as if it were UTC: only its calendar matters here.
  const std::chrono::sys_days day{std::chrono::days{day_}};
  return FromSysSeconds(day + std::chrono::seconds{static_cast<std::int64_t>(std::floor(seconds_))});
}

void TestClock::Pause(double seconds) {
  // A pause of zero or less is counted but moves no time.
  ++pauses_;
  if (seconds > 0) {
    paused_ += seconds;
    Advance(seconds);
  }
}

bool RecordingClockSetter::Set(std::chrono::sys_time<std::chrono::milliseconds> instant) {
  calls_.push_back(FromSysSeconds(std::chrono::floor<std::chrono::seconds>(instant)));
  instants_.push_back(instant);
  return accept;
}

bool TestSecondCopyQuery::AnotherCopyRuns() {
  ++asked;
  return another;
}

bool RecordingProgramStarter::Start(const std::string& program, const std::vector<std::string>& arguments) {
  return Start(program, arguments, {});
}

bool RecordingProgramStarter::Start(const std::string& program, const std::vector<std::string>& arguments,
                                    std::function<void(int status)> ended) {
  starts_.push_back({program, arguments});
  // A failed start still gets an entry, an empty one, so that indexes here match those of Log().
  ended_.push_back(succeed ? std::move(ended) : nullptr);
  return succeed;
}

void RecordingProgramStarter::End(std::size_t index, int status) {
  // The callback is taken out before it runs: a second End() does nothing, and a callback that
  // starts another program may grow ended_ without disturbing itself.
  if (index < ended_.size() && ended_[index]) std::exchange(ended_[index], nullptr)(status);
}

void MemoryClipboard::SetText(std::string_view utf8) {
  text_ = std::string(utf8);
  history_.push_back(text_);
}

KeptRead MemorySettingsStore::Read() {
  if (!problem.empty()) return {{}, problem};
  return {kept, {}};
}

std::string MemorySettingsStore::Write(const KeptValues& values) {
  // Refused writes count as well, but leave kept unchanged.
  ++writes;
  if (writeProblem.empty()) kept = values;
  return writeProblem;
}

TestServices::TestServices() : previous_(GetServices()) {
  InstallServices({&messageBox, &clock, &clockSetter, &secondCopy, &programs, &clipboard, &files, &settingsStore});
}

TestServices::~TestServices() { InstallServices(previous_); }

}  // namespace forms

#include "platform/forms/services/test_services.h"

#include <cmath>
#include <utility>

#include "platform/forms/services/date_time.h"
#include "platform/forms/services/message_box.h"

namespace forms {

void ScriptedMessageBoxService::script(std::vector<MessageBoxAnswer> answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
}

MessageBoxAnswer ScriptedMessageBoxService::show(std::string_view text, int flags) {
  shown_.push_back({std::string(text), flags});
  // Without a scripted answer left, the box behaves as if its default button was pressed.
  if (answers_.empty()) return messageBoxLayout(flags).defaultButton;
  const MessageBoxAnswer answer = answers_.front();
  answers_.pop_front();
  return answer;
}

TestClock::TestClock() { set({1995, 6, 12, 12, 0, 0}); }

void TestClock::set(const DateTime& local, double fraction) {
  // Only the day is taken from here; advance() then adds the time of day to zero seconds, so both
  // go through the same carry.
  day_ = std::chrono::floor<std::chrono::days>(toSysSeconds(local)).time_since_epoch().count();
  seconds_ = 0;
  advance(local.hour * 3600.0 + local.minute * 60.0 + local.second + fraction);
}

void TestClock::advance(double seconds) {
  seconds_ += seconds;
  // Floor carries in both directions and keeps seconds_ from 0 up to 86400: 86000 plus 1000
  // becomes the next day at 600, and 100 minus 200 becomes the previous day at 86300.
  const double days = std::floor(seconds_ / 86400.0);
  day_ += static_cast<std::int64_t>(days);
  seconds_ -= days * 86400.0;
}

double TestClock::secondsSinceMidnight() { return seconds_; }

DateTime TestClock::now() {
  // The local time kept as if it were UTC: only its calendar matters here.
  const std::chrono::sys_days day{std::chrono::days{day_}};
  // The fraction is cut off here, while secondsSinceMidnight() keeps it.
  return fromSysSeconds(day + std::chrono::seconds{static_cast<std::int64_t>(std::floor(seconds_))});
}

// Returns at once and moves the clock instead of waiting. A zero or negative pause is counted but
// moves nothing.
void TestClock::pause(double seconds) {
  ++pauses_;
  if (seconds > 0) {
    paused_ += seconds;
    advance(seconds);
  }
}

bool RecordingClockSetter::set(std::chrono::sys_seconds instant) {
  // Recorded even when `accept` is false, so refused attempts can be checked too.
  calls_.push_back(fromSysSeconds(instant));
  return accept;
}

bool TestSecondCopyQuery::anotherCopyRuns() {
  ++asked;
  return another;
}

bool RecordingProgramStarter::start(const std::string& program, const std::vector<std::string>& arguments) {
  return start(program, arguments, {});
}

bool RecordingProgramStarter::start(const std::string& program, const std::vector<std::string>& arguments,
                                    std::function<void(int status)> ended) {
  starts_.push_back({program, arguments});
  // A refused start stores an empty callback, so an index means the same start in both lists.
  ended_.push_back(succeed ? std::move(ended) : nullptr);
  return succeed;
}

void RecordingProgramStarter::end(std::size_t index, int status) {
  // The slot is emptied before the callback runs: a second end() does nothing, and the callback
  // may itself start a program and grow the list.
  if (index < ended_.size() && ended_[index]) std::exchange(ended_[index], nullptr)(status);
}

void MemoryClipboard::setText(std::string_view utf8) {
  text_ = std::string(utf8);
  history_.push_back(text_);
}

KeptRead MemorySettingsStore::read() {
  if (!problem.empty()) return {{}, problem};
  return {kept, {}};
}

std::string MemorySettingsStore::write(const KeptValues& values) {
  ++writes;
  // A failed write leaves the kept values as they were, but is counted.
  if (writeProblem.empty()) kept = values;
  return writeProblem;
}

TestServices::TestServices() : previous_(services()) {
  installServices({&messageBox, &clock, &clockSetter, &secondCopy, &programs, &clipboard, &files, &settingsStore});
}

TestServices::~TestServices() { installServices(previous_); }

}  // namespace forms

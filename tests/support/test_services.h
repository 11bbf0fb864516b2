#pragma once
// Test implementations of the platform services: scripted answers, a clock
// that moves only when told, and recorders of what the program asked for.
// Every recorder keeps what it was asked, in order, as Log().
// Files need no stand-in: tests use PosixFileTable on temporary directories.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/services/file_table/file_table.h"
#include "platform/forms/services/services.h"

namespace forms {

class ScriptedMessageBoxService final : public MessageBoxService {
 public:
  struct Shown {
    std::string text;
    int flags = 0;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  // Answers are used in order; once they run out each box answers with its
  // default button, as if the user pressed Enter.
  void Script(std::vector<MessageBoxAnswer> answers);
  MessageBoxAnswer Show(std::string_view text, int flags) override;
  const std::vector<Shown>& Log() const { return shown_; }
  void Clear() {
    shown_.clear();
    answers_.clear();
  }

 private:
  std::deque<MessageBoxAnswer> answers_;
  std::vector<Shown> shown_;
};

// Starts at 1995/06/12 12:00:00.0 unless set otherwise; Pause() advances it.
class TestClock final : public Clock {
 public:
  TestClock();
  void Set(const DateTime& local, double fraction = 0);
  void Advance(double seconds);
  double SecondsSinceMidnight() override;
  DateTime Now() override;
  void Pause(double seconds) override;
  int Pauses() const { return pauses_; }
  double Paused() const { return paused_; }  // total seconds paused

 private:
  std::int64_t day_ = 0;  // days since 1970-01-01
  double seconds_ = 0;    // seconds into that day, 0 <= seconds_ < 86400
  int pauses_ = 0;
  double paused_ = 0;
};

// Keeps every instant it is asked to set, as a UTC date and time.
class RecordingClockSetter final : public ClockSetter {
 public:
  bool Set(std::chrono::sys_time<std::chrono::milliseconds> instant) override;
  const std::vector<DateTime>& Log() const { return calls_; }  // to the second
  const std::vector<std::chrono::sys_time<std::chrono::milliseconds>>& Instants() const { return instants_; }
  bool accept = true;  // the answer every call gets

 private:
  std::vector<DateTime> calls_;
  std::vector<std::chrono::sys_time<std::chrono::milliseconds>> instants_;
};

class TestSecondCopyQuery final : public SecondCopyQuery {
 public:
  bool AnotherCopyRuns() override;
  bool another = false;
  int asked = 0;
};

class RecordingProgramStarter final : public ProgramStarter {
 public:
  struct StartedProgram {
    std::string program;
    std::vector<std::string> arguments;
    friend bool operator==(const StartedProgram&, const StartedProgram&) = default;
  };
  bool Start(const std::string& program, const std::vector<std::string>& arguments) override;
  bool Start(const std::string& program, const std::vector<std::string>& arguments,
             std::function<void(int status)> ended) override;
  const std::vector<StartedProgram>& Log() const { return starts_; }
  // Lets start number `index` end with `status`, as the real starter reports
  // it; a start without a report, or a failed one, is ignored.
  void End(std::size_t index, int status);
  bool succeed = true;

 private:
  std::vector<StartedProgram> starts_;
  std::vector<std::function<void(int)>> ended_;  // one per start
};

class MemoryClipboard final : public Clipboard {
 public:
  void SetText(std::string_view utf8) override;
  std::string Text() override { return text_; }
  const std::vector<std::string>& Log() const { return history_; }  // every text set, in order

 private:
  std::string text_;
  std::vector<std::string> history_;
};

// Kept values in memory; `problem` makes Read() fail, `writeProblem` Write().
class MemorySettingsStore final : public SettingsStore {
 public:
  KeptRead Read() override;
  std::string Write(const KeptValues& values) override;
  KeptValues kept;
  std::string problem;
  std::string writeProblem;
  int writes = 0;
};

// One of each, installed for the lifetime of the object; the set that was
// installed before comes back when it ends.
class TestServices {
 public:
  TestServices();
  ~TestServices();
  TestServices(const TestServices&) = delete;
  TestServices& operator=(const TestServices&) = delete;

  ScriptedMessageBoxService messageBox;
  TestClock clock;
  RecordingClockSetter clockSetter;
  TestSecondCopyQuery secondCopy;
  RecordingProgramStarter programs;
  MemoryClipboard clipboard;
  PosixFileTable files;
  MemorySettingsStore settingsStore;

 private:
  Services previous_;
};

}  // namespace forms

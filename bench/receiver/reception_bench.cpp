// How quickly the live monitor turns a received record into a map command,
// and what reception costs the processor. In-process, on the offscreen
// platform, with the real control library, comm driver and a
// pseudo-terminal; the clipboard is a stand-in that notes when it is set.
//
//   build/bin/reception_bench [RECORDS] [CPU_SECONDS] [ALIGN_RUNS] [ALIGN_LIMIT]
//
// Latency: from the moment the last byte of a record has been written to the
// line until the clipboard holds its command (RECORDS of them, default 1000).
// CPU: processor time of the whole process (monitor, driver thread) per
// second of wall time while one record a second arrives (default 30 s).
// Falling into step (ALIGN_RUNS, default 0; each at most ALIGN_LIMIT s,
// default 120): the simulator's records, the port first opened 40 ms into
// one; see Align() below.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <stdlib.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "monitor/run_state/run_state.h"
#include "platform/forms/form.h"
#include "platform/forms/services/system/clock.h"
#include "tests/monitor/receiver/live_monitor.h"
#include "tests/support/qt_test_environment.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kRecordLine =
    "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0\r\n";

class StampingClipboard final : public forms::Clipboard {
 public:
  void SetText(std::string_view utf8) override {
    stamp = Clock::now();
    text_ = utf8;
    ++sets;
  }
  std::string Text() override { return text_; }
  Clock::time_point stamp;
  long sets = 0;

 private:
  std::string text_;
};

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

int Run(int records, int cpuSeconds) {
  monitor_test::LiveMonitor m;
  if (!m.LoadError().empty()) {
    std::fprintf(stderr, "reception_bench: %s\n", m.LoadError().c_str());
    return 1;
  }
  StampingClipboard clipboard;
  forms::GetServices().clipboard = &clipboard;
  m.Start();
  if (m.Form1().Rs232c1.Property("Status") != 0) {
    std::fprintf(stderr, "reception_bench: the port did not open\n");
    return 1;
  }

  std::vector<double> latencies;
  latencies.reserve(static_cast<std::size_t>(records));
  for (int i = 0; i < records; ++i) {
    const long before = clipboard.sets;
    m.line.Write(kRecordLine);
    const Clock::time_point written = Clock::now();
    const auto received = monitor::RunState().LineCounters[monitor::kLinesReceived];
    if (!m.RunUntil([&] { return monitor::RunState().LineCounters[monitor::kLinesReceived] > received; }) ||
        clipboard.sets != before + 1) {
      std::fprintf(stderr, "reception_bench: record %d was not handled\n", i);
      return 1;
    }
    latencies.push_back(Micros(clipboard.stamp - written));
  }
  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double q) { return latencies[static_cast<std::size_t>(q * static_cast<double>(latencies.size() - 1))]; };
  std::printf("latency, last byte written -> clipboard set, %d records:\n", records);
  std::printf("  median %.0f us, 90%% %.0f us, 99%% %.0f us, worst %.0f us\n", at(0.5), at(0.9), at(0.99),
              latencies.back());

  // One record a second, as the receiver sends them.
  QTimer receiver;
  QObject::connect(&receiver, &QTimer::timeout, [&] { m.line.Write(kRecordLine); });
  const auto counted = monitor::RunState().LineCounters[monitor::kLinesReceived];
  const double cpuBefore = CpuSeconds();
  const Clock::time_point start = Clock::now();
  receiver.start(1000);
  // A plain event loop: nothing but the records wakes the program.
  QEventLoop loop;
  QTimer::singleShot(std::chrono::seconds(cpuSeconds), &loop, &QEventLoop::quit);
  loop.exec();
  receiver.stop();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = CpuSeconds() - cpuBefore;
  std::printf("CPU at one record a second over %.0f s: %.3f%% of one core (%.2f ms per second; %lld records)\n",
              wall, 100 * cpu / wall, 1000 * cpu / wall,
              static_cast<long long>(monitor::RunState().LineCounters[monitor::kLinesReceived] - counted));
  return 0;
}

// With the simulator sending one record a second at the line speed: how
// long until the first record is handled whole. The port is closed while a
// line is handled and input is flushed when it reopens, so a start in the
// middle of a record repeats a few bytes later each second until the
// reopening falls between two records.
int Align(int runs, int alignLimit) {
  std::printf("first record handled after start, simulator at 1 record/s, %d runs:\n", runs);
  for (int run = 0; run < runs; ++run) {
    monitor_test::LiveMonitor m;
    StampingClipboard clipboard;
    forms::GetServices().clipboard = &clipboard;
    const std::string link = m.config.Devices() + "/com1";
    std::string program = SIM_PROGRAM, seed = std::to_string(run + 1);
    std::vector<std::string> args = {program, "--link", link, "--seed", seed};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t sim = -1;
    if (posix_spawn(&sim, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 1;
    m.RunUntil([&] {
      std::error_code ec;
      return std::filesystem::read_symlink(link, ec) != m.line.SlavePath() && !ec;
    });
    // Opens the port 40 ms into a record: records start on whole seconds.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::this_thread::sleep_for(std::chrono::nanoseconds(1'040'000'000 - ts.tv_nsec));
    const Clock::time_point start = Clock::now();
    m.Start();
    forms::SystemClock realClock;  // the monitor's waits take real time from here on
    forms::GetServices().clock = &realClock;
    const bool handled = m.RunUntil([&] { return clipboard.sets > 0; }, std::chrono::seconds(alignLimit));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("  run %d: %s after %.1f s, %lld blocks received; first lines:", run + 1,
                handled ? "handled" : "not yet", seconds,
                static_cast<long long>(monitor::RunState().LineCounters[monitor::kLinesReceived]));
    for (std::size_t b = 0; b < m.log->blocks.size() && b < 12; ++b) {
      std::printf(" %zu", m.log->blocks[b].find('\r') + 2);
    }
    std::printf("\n");
    kill(sim, SIGTERM);
    waitpid(sim, nullptr, 0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int records = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int cpuSeconds = argc > 2 ? std::atoi(argv[2]) : 30;
  const int alignRuns = argc > 3 ? std::atoi(argv[3]) : 0;
  const int alignLimit = argc > 4 ? std::atoi(argv[4]) : 120;
  const testsupport::QtTestEnvironment environment;
  forms::Application app(argc, argv);
  int result = Run(std::max(records, 1), std::max(cpuSeconds, 1));
  if (result == 0 && alignRuns > 0) result = Align(alignRuns, alignLimit);
  return result;
}

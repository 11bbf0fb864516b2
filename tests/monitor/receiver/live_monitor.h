#pragma once
// The monitor running in this process as the program runs it: the real
// control library through the host, the real comm driver, COM1 a
// pseudo-terminal that the caller feeds as the receiver would, and the test
// fakes as platform services. Needs the offscreen Application.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monitor/app/monitor.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/host/control_host.h"
#include "platform/forms/hosted_controls.h"
#include "tests/support/test_services.h"
#include "tests/support/test_line.h"

namespace monitor_test {

// Every request the monitor sends to its serial controls, and every block
// they deliver, in order.
class RequestLog final : public forms::CustomControlProvider {
 public:
  explicit RequestLog(forms::CustomControlProvider& inner) : inner_(inner) {}
  std::unique_ptr<forms::CustomControlInstance> Create(std::string_view className, std::string_view instanceName,
                                                       std::span<const forms::SavedProperty> saved) override;
  std::vector<std::string> requests;
  std::vector<std::string> blocks;
  // Off for a flood, whose blocks would make the log, not the monitor, grow.
  bool keeping = true;

 private:
  forms::CustomControlProvider& inner_;
};

// The i-th record of an IPS-3000 standing near one place: every one a valid
// fix with its own time, the last digits of its position moving.
std::string MovingIpsRecord(int i);

class LiveMonitor {
 public:
  LiveMonitor();
  ~LiveMonitor();
  LiveMonitor(const LiveMonitor&) = delete;
  LiveMonitor& operator=(const LiveMonitor&) = delete;

  // Empty when the control library loaded.
  const std::string& LoadError() const { return loadError_; }

  // Loads Form1, which runs the start-up.
  void Start() { windows->form1.Load(); }
  monitor::Form1& Form1() { return windows->form1; }

  // Runs the event loop until `done` holds or the limit passes.
  template <class Done>
  bool RunUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Writes bytes to the line and runs until the monitor has counted
  // `lines` more received lines.
  bool Receive(const std::string& bytes, std::int64_t lines = 1);

  comm::test::ConfigHome config;
  comm::test::PtyLine line;
  forms::TestServices services;
  forms::host::ControlHost host;
  std::optional<forms::HostedControls> hosted;
  std::optional<RequestLog> log;
  std::optional<monitor::Monitor> windows;

 private:
  std::string loadError_;
};

template <class Done>
bool LiveMonitor::RunUntil(Done done, std::chrono::milliseconds limit) {
  // The timer wakes the wait below when nothing else does.
  QTimer tick;
  tick.start(10);
  QDeadlineTimer deadline(limit);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace monitor_test

/*
 * Runs the monitor inside the test process and listens in on its serial controls. RequestLog wraps
 * each control it creates in a LoggedInstance, which notes requests and received blocks and passes
 * them on. LiveMonitor sets up this chain before the windows exist, and Receive then feeds the
 * pseudo-terminal and waits for the line counter.
 */
#include "tests/monitor/receiver/live_monitor.h"

#include <cstdio>

#include "monitor/run_state/run_state.h"

namespace monitor_test {
namespace {

class LoggedInstance final : public forms::CustomControlInstance {
 public:
  LoggedInstance(std::unique_ptr<forms::CustomControlInstance> inner, RequestLog& log)
      : inner_(std::move(inner)), log_(log) {}
  int Property(std::string_view name) override { return inner_->Property(name); }
  void SetProperty(std::string_view name, int value) override { inner_->SetProperty(name, value); }
  // Noted before it is passed on, so requests that the call itself sets off come after it in the
  // log.
  int Method(std::string_view text) override {
    if (log_.keeping) log_.requests.emplace_back(text);
    return inner_->Method(text);
  }
  void OnText(std::string_view event, std::function<void(std::string&)> handler) override {
    if (event == "Receive") {
      inner_->OnText(event, [this, handler = std::move(handler)](std::string& bytes) {
        if (log_.keeping) log_.blocks.push_back(bytes);
        handler(bytes);
      });
      return;
    }
    inner_->OnText(event, std::move(handler));
  }
  void OnInteger(std::string_view event, std::function<void(std::int16_t&)> handler) override {
    inner_->OnInteger(event, std::move(handler));
  }

 private:
  std::unique_ptr<forms::CustomControlInstance> inner_;
  RequestLog& log_;
};

}  // namespace

std::unique_ptr<forms::CustomControlInstance> RequestLog::Create(std::string_view className,
                                                                  std::string_view instanceName,
                                                                  std::span<const forms::SavedProperty> saved) {
  return std::make_unique<LoggedInstance>(inner_.Create(className, instanceName, saved), *this);
}

LiveMonitor::LiveMonitor() : host(RS232C_LIBRARY) {
  // As a fresh process has them.
  monitor::RunSettings() = {};
  monitor::RunState() = {};
  config.Link(1, line.SlavePath());
  // On failure `windows` stays empty and loadError_ keeps the reason, so check LoadError() before
  // Start(), which uses `windows` unchecked.
  if (!host.Load(&loadError_)) return;
  loadError_.clear();
  hosted.emplace(host);
  log.emplace(*hosted);
  forms::InstallCustomControls(&*log);
  windows.emplace();
}

LiveMonitor::~LiveMonitor() {
  // The windows go first, while the provider is still installed and the log their controls refer
  // to still exists.
  windows.reset();
  forms::InstallCustomControls(nullptr);
}

// For i = 75 the time is 03:05:15 and the moving digits are 85 and 5. Every number keeps its
// width, so the record's length never changes; times repeat after 3000 records.
std::string MovingIpsRecord(int i) {
  char line[160];
  std::snprintf(line, sizeof line,
                "SONY01950612b03%02d%02dN35392%02dE1394428%d00123045090950612b03%02d%02dE5BAAAFAAAAFAAAAFAAAAFA"
                "AAAFAAAAFAAAAFAAAAFAC00A0\r\n",
                4 + i / 60 % 50, i % 60, 10 + i * 7 % 90, i % 10, 4 + i / 60 % 50, i % 60);
  return line;
}

bool LiveMonitor::Receive(const std::string& bytes, std::int64_t lines) {
  const auto before = monitor::RunState().LineCounters[monitor::kLinesReceived];
  line.Write(bytes);
  return RunUntil([&] { return monitor::RunState().LineCounters[monitor::kLinesReceived] >= before + lines; });
}

}  // namespace monitor_test

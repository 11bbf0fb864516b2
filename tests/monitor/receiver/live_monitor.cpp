#include "tests/monitor/receiver/live_monitor.h"

#include "monitor/shared/run_state.h"

namespace monitor_test {
namespace {

class LoggedInstance final : public forms::CustomControlInstance {
 public:
  LoggedInstance(std::unique_ptr<forms::CustomControlInstance> inner, RequestLog& log)
      : inner_(std::move(inner)), log_(log) {}
  int property(std::string_view name) override { return inner_->property(name); }
  void setProperty(std::string_view name, int value) override { inner_->setProperty(name, value); }
  int method(std::string_view text) override {
    log_.requests.emplace_back(text);
    return inner_->method(text);
  }
  void onText(std::string_view event, std::function<void(std::string&)> handler) override {
    if (event == "Receive") {
      inner_->onText(event, [this, handler = std::move(handler)](std::string& bytes) {
        log_.blocks.push_back(bytes);
        handler(bytes);
      });
      return;
    }
    inner_->onText(event, std::move(handler));
  }
  void onInteger(std::string_view event, std::function<void(std::int16_t&)> handler) override {
    inner_->onInteger(event, std::move(handler));
  }

 private:
  std::unique_ptr<forms::CustomControlInstance> inner_;
  RequestLog& log_;
};

}  // namespace

std::unique_ptr<forms::CustomControlInstance> RequestLog::create(std::string_view className,
                                                                  std::string_view instanceName,
                                                                  std::span<const forms::SavedProperty> saved) {
  return std::make_unique<LoggedInstance>(inner_.create(className, instanceName, saved), *this);
}

LiveMonitor::LiveMonitor() : host(RS232C_LIBRARY) {
  // As a fresh process has them.
  monitor::settings() = {};
  monitor::runState() = {};
  config.Link(1, line.slavePath());
  if (!host.load(&loadError_)) return;
  loadError_.clear();
  hosted.emplace(host);
  log.emplace(*hosted);
  forms::installCustomControls(&*log);
  windows.emplace();
}

LiveMonitor::~LiveMonitor() {
  windows.reset();
  forms::installCustomControls(nullptr);
}

bool LiveMonitor::Receive(const std::string& bytes, std::int64_t lines) {
  const auto before = monitor::runState().LineCounters[monitor::kLinesReceived];
  line.Write(bytes);
  return RunUntil([&] { return monitor::runState().LineCounters[monitor::kLinesReceived] >= before + lines; });
}

}  // namespace monitor_test

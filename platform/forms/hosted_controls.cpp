#include "platform/forms/hosted_controls.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <stdexcept>
#include <string>

namespace forms {
namespace {

class HostedInstance : public CustomControlInstance {
 public:
  explicit HostedInstance(std::unique_ptr<host::ControlInstance> instance) : instance_(std::move(instance)) {}
  // A form may unload inside its control's own event: the control's call
  // goes on with its instance until it returns.
  ~HostedInstance() override { host::ControlInstance::Release(std::move(instance_)); }
  int Property(std::string_view name) override { return instance_->Property(name); }
  void SetProperty(std::string_view name, int value) override { instance_->SetProperty(name, value); }
  int Method(std::string_view text) override { return instance_->Method(text); }
  void OnText(std::string_view event, std::function<void(std::string&)> handler) override {
    instance_->OnText(event, std::move(handler));
  }
  void OnInteger(std::string_view event, std::function<void(std::int16_t&)> handler) override {
    instance_->OnInteger(event, std::move(handler));
  }

 private:
  std::unique_ptr<host::ControlInstance> instance_;
};

}  // namespace

struct HostedControls::Delivery {
  host::ControlHost* host;
};

HostedControls::HostedControls(host::ControlHost& host)
    : host_(host), delivery_(std::make_shared<Delivery>(Delivery{&host})) {
  // Called on any thread after a post: queue the delivery on the GUI thread.
  // The weak reference lets a wake-up that is still queued when this object
  // goes away do nothing.
  std::weak_ptr<Delivery> target = delivery_;
  host_.SetWakeup([target] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [target] {
          if (auto delivery = target.lock()) delivery->host->DeliverPosted();
        },
        Qt::QueuedConnection);
  });
}

HostedControls::~HostedControls() {
  host_.SetWakeup({});
  delivery_.reset();
}

std::unique_ptr<CustomControlInstance> HostedControls::Create(std::string_view className, std::string_view instanceName,
                                                              std::span<const SavedProperty> saved) {
  host::SavedLayout layout;
  for (const SavedProperty& p : saved) layout.emplace_back(std::string(p.name), p.value);
  try {
    return std::make_unique<HostedInstance>(host_.Create(className, std::string(instanceName), layout));
  } catch (const std::out_of_range& e) {
    throw std::runtime_error("the control library registers no class " + std::string(className) + ": " + e.what());
  }
}

}  // namespace forms

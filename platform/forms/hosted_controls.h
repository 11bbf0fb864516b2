#pragma once
// Custom controls from a loaded control library: the control host behind the
// run time's provider interface. Messages that the library's threads post
// wake the event loop, which delivers them on the program's one thread.
//
//   forms::host::ControlHost host;            // one per program
//   host.Load(&error);
//   forms::HostedControls controls(host);
//   forms::InstallCustomControls(&controls);

#include <memory>

#include "platform/forms/custom_control.h"
#include "platform/forms/host/control_host.h"

namespace forms {

class HostedControls : public CustomControlProvider {
 public:
  explicit HostedControls(host::ControlHost& host);
  ~HostedControls() override;
  HostedControls(const HostedControls&) = delete;
  HostedControls& operator=(const HostedControls&) = delete;

  std::unique_ptr<CustomControlInstance> Create(std::string_view className, std::string_view instanceName,
                                                std::span<const SavedProperty> saved) override;

 private:
  struct Delivery;
  host::ControlHost& host_;
  std::shared_ptr<Delivery> delivery_;  // what a queued wake-up reaches, while it lives
};

}  // namespace forms

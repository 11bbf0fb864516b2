// The control procedure: the host hands it every message of an instance's window.

#include "serial/events.h"
#include "serial/exports.h"
#include "serial/host_link.h"
#include "serial/requests.h"

namespace rs232c {
namespace {

constexpr control_abi::LResult kRequestRecognised = 0;
constexpr control_abi::LResult kNoSuchRequest = 5;

// The result tells only whether the request text was recognised; how RunRequest fared is not part
// of it. A null argument block or a null text becomes an empty view first, because a string_view
// must not be built from a null pointer.
control_abi::LResult HandleMethod(control_abi::ControlHandle control, control_abi::WindowHandle window,
                                  control_abi::LParam lParam) {
  const auto* arguments = reinterpret_cast<const control_abi::MethodArguments*>(lParam);
  const char* text = arguments == nullptr ? nullptr : host::MethodArgumentText(arguments->text);
  const auto request = RecogniseRequest(text == nullptr ? std::string_view{} : std::string_view{text});
  if (!request) return kNoSuchRequest;
  RunRequest(*request, control, window);
  return kRequestRecognised;
}

}  // namespace
}  // namespace rs232c

extern "C" control_abi::LResult RS232CCTLPROC(control_abi::ControlHandle control, control_abi::WindowHandle window,
                                              control_abi::UInt16 message, control_abi::WParam wParam,
                                              control_abi::LParam lParam) {
  using namespace rs232c;
  // After WEP the host's operations are gone: nothing may call them.
  if (host::Module() == nullptr) return 0;
  // A case that breaks goes on to the host's default handling below. Comm notifications and the
  // add-item method return their own result instead, so the host's default does not see them.
  switch (message) {
    case control_abi::kMsgCommNotify: HandleCommNotify(control, window, lParam); return 0;
    // Assigned before the default handling runs, so the instance already holds its defaults when
    // the host processes the creation.
    case control_abi::kMsgNcCreate: host::Instance(control) = kCreationDefaults; break;
    case control_abi::kMsgMethod:
      if (wParam == control_abi::kMethodAddItem) return HandleMethod(control, window, lParam);
      break;
    // The port is released first, and only then does the host carry on with the destruction.
    case control_abi::kMsgNcDestroy: ReleasePort(control); break;
    default: break;
  }
  return host::DefaultControlMessage(control, window, message, wParam, lParam);
}

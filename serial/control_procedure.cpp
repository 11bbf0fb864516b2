// The control procedure: the host hands it every message of an instance's window.

#include "serial/events.h"
#include "serial/exports.h"
#include "serial/host_link.h"
#include "serial/requests.h"

namespace rs232c {
namespace {

constexpr control_abi::LResult kRequestRecognised = 0;
constexpr control_abi::LResult kNoSuchRequest = 5;

control_abi::LResult handleMethod(control_abi::ControlHandle control, control_abi::WindowHandle window, control_abi::LParam lParam) {
  const auto* arguments = reinterpret_cast<const control_abi::MethodArguments*>(lParam);
  const char* text = arguments == nullptr ? nullptr : host::methodArgumentText(arguments->text);
  const auto request = recogniseRequest(text == nullptr ? std::string_view{} : std::string_view{text});
  if (!request) return kNoSuchRequest;
  runRequest(*request, control, window);
  return kRequestRecognised;
}

}  // namespace
}  // namespace rs232c

extern "C" control_abi::LResult RS232CCTLPROC(control_abi::ControlHandle control, control_abi::WindowHandle window, control_abi::UInt16 message,
                                      control_abi::WParam wParam, control_abi::LParam lParam) {
  using namespace rs232c;
  // After WEP the host's operations are gone: nothing may call them.
  if (host::module() == nullptr) return 0;
  switch (message) {
    case control_abi::kMsgCommNotify:
      handleCommNotify(control, window, lParam);
      return 0;
    case control_abi::kMsgNcCreate:
      host::instance(control) = kCreationDefaults;
      break;
    case control_abi::kMsgMethod:
      if (wParam == control_abi::kMethodAddItem) return handleMethod(control, window, lParam);
      break;
    case control_abi::kMsgNcDestroy:
      releasePort(control);
      break;
    default:
      break;
  }
  return host::defaultControlMessage(control, window, message, wParam, lParam);
}

// The control procedure: the host hands it every message of an instance's window.

#include "serial/events.h"
#include "serial/exports.h"
#include "serial/host_link.h"
#include "serial/requests.h"

namespace rs232c {
namespace {

constexpr abi::LResult kRequestRecognised = 0;
constexpr abi::LResult kNoSuchRequest = 5;

abi::LResult handleMethod(abi::ControlHandle control, abi::WindowHandle window, abi::LParam lParam) {
  const auto* arguments = reinterpret_cast<const abi::MethodArguments*>(lParam);
  const char* text = arguments == nullptr ? nullptr : host::methodArgumentText(arguments->text);
  const auto request = recogniseRequest(text == nullptr ? std::string_view{} : std::string_view{text});
  if (!request) return kNoSuchRequest;
  runRequest(*request, control, window);
  return kRequestRecognised;
}

}  // namespace
}  // namespace rs232c

extern "C" abi::LResult RS232CCTLPROC(abi::ControlHandle control, abi::WindowHandle window, abi::UInt16 message,
                                      abi::WParam wParam, abi::LParam lParam) {
  using namespace rs232c;
  // After WEP the host's operations are gone: nothing may call them.
  if (host::module() == nullptr) return 0;
  switch (message) {
    case abi::kMsgCommNotify:
      handleCommNotify(control, window, lParam);
      return 0;
    case abi::kMsgNcCreate:
      host::instance(control) = kCreationDefaults;
      break;
    case abi::kMsgMethod:
      if (wParam == abi::kMethodAddItem) return handleMethod(control, window, lParam);
      break;
    case abi::kMsgNcDestroy:
      releasePort(control);
      break;
    default:
      break;
  }
  return host::defaultControlMessage(control, window, message, wParam, lParam);
}

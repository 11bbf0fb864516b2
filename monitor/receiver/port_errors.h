#pragma once
// What the monitor tells the user about the serial port, and the requests
// that follow a reported error.

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {

inline constexpr std::string_view kSecondCopyMessage = forms::TrNoop("Messages", "このプログラムは既にロードされています。");
inline constexpr int kSecondCopyFlags = forms::kMbIconStop;

struct PortErrorResponse {
  std::string message;                     // shown with kPortErrorFlags
  std::vector<std::string_view> requests;  // then sent in this order
};
inline constexpr int kPortErrorFlags = forms::kMbIconStop;

// `errorCode` is the control's ErrorCode: negative when the system refused
// to open the port, else the line error word. The message names the case,
// then LF CR and the code in decimal.
PortErrorResponse RespondToPortError(int errorCode);

}  // namespace monitor

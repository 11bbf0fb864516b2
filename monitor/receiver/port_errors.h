#pragma once
// What the monitor tells the user about the serial port, and the requests
// that follow a reported error.

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {

inline constexpr std::string_view kSecondCopyMessage =
    forms::TrNoop("Messages", "このプログラムは既にロードされています。");
inline constexpr int kSecondCopyFlags = forms::kMbIconStop;
// A refused second copy did not run: scripts that start the monitor can tell.
inline constexpr int kSecondCopyExitCode = 1;

struct PortErrorResponse {
  std::string message;                     // shown with kPortErrorFlags
  std::vector<std::string_view> requests;  // then sent in this order
};
inline constexpr int kPortErrorFlags = forms::kMbIconStop;

// The line error bit of a device that vanished while open.
inline constexpr int kDeviceGoneBit = 0x4000;
// A gpsd link that went away is back: news, no fault.
inline constexpr int kLinkBackBit = 0x0800;

// `errorCode` is the control's ErrorCode: negative when the system refused
// to open the port, else the line error word. The message names the case,
// then LF CR and the code in decimal. `linkTarget` is the port's link as
// made (port_link.h): for a gpsd server the message names it and its device.
PortErrorResponse RespondToPortError(int errorCode, std::string_view linkTarget = {});

}  // namespace monitor

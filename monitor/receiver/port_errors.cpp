#include "monitor/receiver/port_errors.h"

#include "monitor/shared/serial_requests.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

// The comm driver's "busy": another program holds the line, and on Linux
// that is mostly gpsd, which the driver asks before it opens a device.
constexpr int kPortBusy = -4;
std::string BusyAdvice() {
  return "\n\r" + forms::Tr("Messages", "他のﾌﾟﾛｸﾞﾗﾑ (gpsd など) がﾎﾟｰﾄを使っています") + "\n\r" +
         forms::Tr("Messages", "gpsd なら: ﾎﾟｰﾄのﾘﾝｸを gpsd:// にするか、gpsd を止めてください");
}

}  // namespace

PortErrorResponse RespondToPortError(int errorCode) {
  PortErrorResponse response;
  if (errorCode < 0) {
    response.message = forms::Tr("Messages", "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません");
    response.requests.push_back(REQ_ERR_CLEAR);
  } else {
    response.message = forms::Tr("Messages", "通信ﾎﾟｰﾄｴﾗｰ");
  }
  response.message += "\n\r" + forms::Tr("Messages", "ｴﾗｰｺｰﾄﾞ: ");
  response.message += std::to_string(errorCode);
  if (errorCode == kPortBusy) response.message += BusyAdvice();
  response.requests.insert(response.requests.end(), {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR});
  return response;
}

}  // namespace monitor

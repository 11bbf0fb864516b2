#include "monitor/receiver/port_errors.h"

#include "monitor/shared/serial_requests.h"

namespace monitor {
namespace {

// The comm driver's "busy": another program holds the line, and on Linux
// that is mostly gpsd, which the driver asks before it opens a device, or
// another copy of this monitor (its exclusive mode answers before its lock).
constexpr int kPortBusy = -4;
constexpr std::string_view kBusyAdvice =
    "\n\r他のﾌﾟﾛｸﾞﾗﾑ (gpsd や、このﾓﾆﾀのもう一つのｺﾋﾟｰなど) がﾎﾟｰﾄを使っています"
    "\n\rgpsd なら: ﾎﾟｰﾄのﾘﾝｸを gpsd:// にするか、gpsd を止めてください";

}  // namespace

PortErrorResponse RespondToPortError(int errorCode) {
  PortErrorResponse response;
  if (errorCode < 0) {
    response.message = "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません";
    response.requests.push_back(REQ_ERR_CLEAR);
  } else {
    response.message = "通信ﾎﾟｰﾄｴﾗｰ";
  }
  response.message += "\n\rｴﾗｰｺｰﾄﾞ: ";
  response.message += std::to_string(errorCode);
  if (errorCode == kPortBusy) response.message += kBusyAdvice;
  response.requests.insert(response.requests.end(), {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR});
  return response;
}

}  // namespace monitor

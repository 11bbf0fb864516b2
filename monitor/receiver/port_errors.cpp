#include "monitor/receiver/port_errors.h"

#include "monitor/shared/requests.h"

namespace monitor {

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
  response.requests.insert(response.requests.end(), {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR});
  return response;
}

}  // namespace monitor

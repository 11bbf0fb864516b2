#include "monitor/receiver/port_errors.h"

#include "monitor/run_state/serial_requests.h"

namespace monitor {
namespace {

// The comm driver's "busy": another program holds the line, and on Linux
// that is mostly gpsd, which the driver asks before it opens a device, or
// another copy of this monitor (its exclusive mode answers before its lock).
constexpr int kPortBusy = -4;
constexpr std::string_view kBusyAdvice =
    "\n\r他のﾌﾟﾛｸﾞﾗﾑ (gpsd や、このﾓﾆﾀのもう一つのｺﾋﾟｰなど) がﾎﾟｰﾄを使っています"
    "\n\rgpsd なら: ﾎﾟｰﾄのﾘﾝｸを gpsd:// にするか、gpsd を止めてください";

constexpr int kNoDevice = -1;
constexpr int kGpsdLacksDevice = -11;
constexpr std::string_view kGpsdScheme = "gpsd:";

// "gpsd://host:port/dev/x" -> "/dev/x"; empty without a device.
std::string_view GpsdDevice(std::string_view link) {
  link.remove_prefix(kGpsdScheme.size());
  if (!link.starts_with("//")) return {};
  link.remove_prefix(2);
  const std::size_t slash = link.find('/');
  return slash == std::string_view::npos ? std::string_view{} : link.substr(slash);
}

// What a gpsd link adds to the message of `errorCode`; empty for the rest.
std::string GpsdAdvice(int errorCode, std::string_view link) {
  if (!link.starts_with(kGpsdScheme)) return {};
  const std::string_view device = GpsdDevice(link);
  const std::string named = device.empty() ? std::string("受信機") : "装置 " + std::string(device) + " ";
  std::string advice = "\n\rgpsd: " + std::string(link);
  if (errorCode == kNoDevice) return advice + "\n\rgpsd が応答しません (起動していないか、ﾎｽﾄ・ﾎﾟｰﾄが違います)";
  if (errorCode == kGpsdLacksDevice) return advice + "\n\rgpsd に" + named + "がありません";
  if (errorCode > 0 && (errorCode & kDeviceGoneBit) != 0)
    return advice + "\n\rgpsd との接続か gpsd の" + named + "がなくなりました (戻れば自動で再接続します)";
  return {};
}

}  // namespace

PortErrorResponse RespondToPortError(int errorCode, std::string_view linkTarget) {
  PortErrorResponse response;
  // Only news: what came since it is the receiver's.
  if (errorCode == kLinkBackBit) {
    response.message = "gpsd と再び接続しました\n\rgpsd: " + std::string(linkTarget);
    response.requests.push_back(REQ_ERR_CLEAR);
    return response;
  }
  if (errorCode < 0) {
    response.message = "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません";
    response.requests.push_back(REQ_ERR_CLEAR);
  } else {
    response.message = "通信ﾎﾟｰﾄｴﾗｰ";
  }
  response.message += "\n\rｴﾗｰｺｰﾄﾞ: ";
  response.message += std::to_string(errorCode);
  if (errorCode == kPortBusy) response.message += kBusyAdvice;
  response.message += GpsdAdvice(errorCode, linkTarget);
  response.requests.insert(response.requests.end(), {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR});
  return response;
}

}  // namespace monitor

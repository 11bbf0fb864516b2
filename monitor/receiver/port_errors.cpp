#include "monitor/receiver/port_errors.h"

#include "monitor/run_state/serial_requests.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

// The comm driver's "busy": another program holds the line, and on Linux
// that is mostly gpsd, which the driver asks before it opens a device, or
// another copy of this monitor (its exclusive mode answers before its lock).
constexpr int kPortBusy = -4;
std::string BusyAdvice() {
  return "\n\r" + forms::Tr("Messages", "他のﾌﾟﾛｸﾞﾗﾑ (gpsd や、このﾓﾆﾀのもう一つのｺﾋﾟｰなど) がﾎﾟｰﾄを使っています") + "\n\r" +
         forms::Tr("Messages", "gpsd なら: ﾎﾟｰﾄのﾘﾝｸを gpsd:// にするか、gpsd を止めてください");
}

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
  const std::string device(GpsdDevice(link));
  std::string advice = "\n\rgpsd: " + std::string(link) + "\n\r";
  if (errorCode == kNoDevice) {
    return advice + forms::Tr("Messages", "gpsd が応答しません (起動していないか、ﾎｽﾄ・ﾎﾟｰﾄが違います)");
  }
  if (errorCode == kGpsdLacksDevice) {
    return advice + (device.empty() ? forms::Tr("Messages", "gpsd に受信機がありません")
                                    : forms::Fill(forms::Tr("Messages", "gpsd に装置 %1 がありません"), {device}));
  }
  if (errorCode > 0 && (errorCode & kDeviceGoneBit) != 0) {
    return advice +
           (device.empty()
                ? forms::Tr("Messages", "gpsd との接続か gpsd の受信機がなくなりました (戻れば自動で再接続します)")
                : forms::Fill(forms::Tr("Messages", "gpsd との接続か gpsd の装置 %1 がなくなりました (戻れば自動で再接続します)"),
                              {device}));
  }
  return {};
}

}  // namespace

PortErrorResponse RespondToPortError(int errorCode, std::string_view linkTarget) {
  PortErrorResponse response;
  // Only news: what came since it is the receiver's.
  if (errorCode == kLinkBackBit) {
    response.message = forms::Tr("Messages", "gpsd と再び接続しました") + "\n\rgpsd: " + std::string(linkTarget);
    response.requests.push_back(REQ_ERR_CLEAR);
    return response;
  }
  if (errorCode < 0) {
    response.message = forms::Tr("Messages", "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません");
    response.requests.push_back(REQ_ERR_CLEAR);
  } else {
    response.message = forms::Tr("Messages", "通信ﾎﾟｰﾄｴﾗｰ");
  }
  response.message += "\n\r" + forms::Tr("Messages", "ｴﾗｰｺｰﾄﾞ: ");
  response.message += std::to_string(errorCode);
  if (errorCode == kPortBusy) response.message += BusyAdvice();
  response.message += GpsdAdvice(errorCode, linkTarget);
  response.requests.insert(response.requests.end(), {REQ_RX_CLEAR, REQ_TX_CLEAR, REQ_ERR_CLEAR});
  return response;
}

}  // namespace monitor

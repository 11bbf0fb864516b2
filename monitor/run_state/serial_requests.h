#pragma once
// The request texts the serial control answers, as the program passes them
// to the control's request method. The names are the texts themselves.

#include <string_view>

namespace monitor {

inline constexpr std::string_view REQ_OPEN = "REQ_OPEN";
inline constexpr std::string_view REQ_CLOSE = "REQ_CLOSE";
inline constexpr std::string_view REQ_BREAK_ON = "REQ_BREAK_ON";
inline constexpr std::string_view REQ_BREAK_OFF = "REQ_BREAK_OFF";
inline constexpr std::string_view REQ_ERR_CLEAR = "REQ_ERR_CLEAR";
inline constexpr std::string_view REQ_RX_CLEAR = "REQ_RX_CLEAR";
inline constexpr std::string_view REQ_TX_CLEAR = "REQ_TX_CLEAR";
inline constexpr std::string_view REQ_ERR_EVENT = "REQ_ERR_EVENT";
inline constexpr std::string_view REQ_RX_EVENT = "REQ_RX_EVENT";
inline constexpr std::string_view REQ_TX_EVENT = "REQ_TX_EVENT";
// Ours: bytes below RxEvtSize are delivered too once the line goes quiet.
inline constexpr std::string_view REQ_RX_QUIET = "REQ_RX_QUIET";
// Ours: no bytes are delivered between these two; the driver keeps them.
inline constexpr std::string_view REQ_RX_HOLD = "REQ_RX_HOLD";
inline constexpr std::string_view REQ_RX_RESUME = "REQ_RX_RESUME";

}  // namespace monitor

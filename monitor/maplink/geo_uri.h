#pragma once
// The current fix for the desktop's map program, as a geo URI (RFC 5870):
//
//   geo:35.65819,139.74119        geo:-33.86785,-151.20732
//
// WGS-84, the default reference system, so no "crs" parameter; at most 7
// decimals (about a centimetre), fewer where the receiver gives fewer. At
// a pole every longitude is the same place, and the URI carries 0 there.

#include <string>
#include <string_view>

#include "monitor/state/geo_position.h"
#include "platform/forms/services/translation.h"

namespace monitor {

inline constexpr int kGeoUriMaxDecimals = 7;

std::string GeoUri(const GeoPosition& position);

// The menu item 地図で表示 hands the URI to the desktop's opener.
inline constexpr std::string_view kMapOpener = "xdg-open";
// No opener on this computer.
inline constexpr std::string_view kNoMapOpenerText =
    forms::TrNoop("Messages", "地図ﾌﾟﾛｸﾞﾗﾑを起動できません。\n\rxdg-open が見つかりません。");
// The opener ended unsuccessfully: no program takes geo: URIs.
inline constexpr std::string_view kNoMapProgramText =
    forms::TrNoop("Messages", "地図ﾌﾟﾛｸﾞﾗﾑを起動できません。\n\rgeo: の位置を開くﾌﾟﾛｸﾞﾗﾑがありません。");
inline constexpr int kMapOpenFailedFlags = 16;  // the stop icon

}  // namespace monitor

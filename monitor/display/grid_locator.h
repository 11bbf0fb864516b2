#pragma once
// The six-character Maidenhead locator of a position, read from the map
// command built for it: "ORD=POI/ido=DD'MM'SS'T/kei=DDD'MM'SS'T...".
//
//   ORD=POI/ido=35'39'29'0/kei=139'44'28'0  ->  " PM95UP"
//
// The command carries no hemisphere, so every position counts as north and
// east: a southern or western one gives the locator of its mirror image.

#include <string>
#include <string_view>

namespace monitor {

// A blank followed by the locator. Parts that are no number count as 0.
std::string GridLocator(std::string_view command);

}  // namespace monitor

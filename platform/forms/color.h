#pragma once
// A colour as forms, controls and the monitor's decisions take it: free of
// any toolkit, so that pure code can use it.

#include <cstdint>

namespace forms {

struct Color {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend constexpr bool operator==(const Color&, const Color&) = default;
};
constexpr Color Rgb(int red, int green, int blue) {
  return Color{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
}

}  // namespace forms

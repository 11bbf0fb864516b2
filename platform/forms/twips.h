#pragma once
// Twips (1/1440 inch) to pixels and back at a screen's logical resolution:
// 15 twips are one pixel at 96 dots per inch.

#include <cmath>

namespace forms {

inline int TwipsToPixels(int twips, double dotsPerInch) {
  return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

inline int PixelsToTwips(int pixels, double dotsPerInch) {
  return static_cast<int>(std::lround(pixels * 1440.0 / dotsPerInch));
}

}  // namespace forms

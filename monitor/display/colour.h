#pragma once
// Colours as the windows use them, and the label colours that the line
// decisions read and update.

#include <array>
#include <cstdint>

namespace monitor {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kLightGrey{192, 192, 192};
inline constexpr Rgb kGrey{128, 128, 128};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kDarkOlive{64, 64, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kDarkGreen{0, 64, 0};
inline constexpr Rgb kCyan{0, 255, 255};
inline constexpr Rgb kRed{255, 0, 0};

inline constexpr int kFixLabelCount = 6;  // Form1 Label15(0..5)
inline constexpr int kChannelCount = 8;   // Form3 frames

// Backgrounds of the labels a line changes.
struct LabelColours {
  // Form1 Label15(0..5), the six values of the fix.
  std::array<Rgb, kFixLabelCount> fix{kDarkGreen, kDarkGreen, kDarkGreen,
                                      kDarkGreen, kDarkGreen, kDarkGreen};
  // Form3 Label6(k)..Label10(k): the five labels of a channel share one colour.
  std::array<Rgb, kChannelCount> channels{kLightGrey, kLightGrey, kLightGrey, kLightGrey,
                                          kLightGrey, kLightGrey, kLightGrey, kLightGrey};
  friend bool operator==(const LabelColours&, const LabelColours&) = default;
};

// The colours the windows' design data gives before any line.
inline constexpr LabelColours kDesignLabelColours{};

}  // namespace monitor

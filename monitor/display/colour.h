#pragma once
// The label colours that the line decisions read and update.

#include <array>

#include "monitor/state/ips_record.h"
#include "monitor/state/shades.h"
#include "platform/forms/color.h"

namespace monitor {

inline constexpr int kFixLabelCount = 6;  // Form1 Label15(0..5)
using ips::kChannelCount;                 // Form3 frames, one a receiver channel

// Backgrounds of the labels a line changes.
struct LabelColours {
  // Form1 Label15(0..5), the six values of the fix.
  std::array<forms::Color, kFixLabelCount> fix{shade::kDarkGreen, shade::kDarkGreen, shade::kDarkGreen,
                                               shade::kDarkGreen, shade::kDarkGreen, shade::kDarkGreen};
  // Form3 Label6(k)..Label10(k): the five labels of a channel share one colour.
  std::array<forms::Color, kChannelCount> channels{shade::kLightGrey, shade::kLightGrey, shade::kLightGrey,
                                                   shade::kLightGrey, shade::kLightGrey, shade::kLightGrey,
                                                   shade::kLightGrey, shade::kLightGrey};
  friend bool operator==(const LabelColours&, const LabelColours&) = default;
};

// The colours the windows' design data gives before any line.
inline constexpr LabelColours kDesignLabelColours{};

}  // namespace monitor

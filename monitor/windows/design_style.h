#pragma once
// Building blocks of the windows' design tables: the Gothic font in its sizes
// and the four lines of a bevel.

#include <string_view>
#include <vector>

#include "platform/forms/design.h"

namespace monitor::design {

inline constexpr std::string_view kGothic = "ＭＳ ゴシック";
constexpr forms::FontSpec Gothic(double points, bool bold = false) { return {kGothic, points, bold}; }

struct LineName {
  std::string_view name;
  int index = -1;
};

// The lines of one bevel: top and left grey, bottom and right white.
struct BevelLines {
  LineName top, bottom, left, right;
};

struct BevelWidths {
  int top = 3, left = 3, bottom = 3, right = 3;  // pixels
};

// A bevel along the rectangle from (x1, y1) to (x2, y2), in twips of `in`.
std::vector<forms::ControlDesign> Bevel(const BevelLines& lines, forms::LineEnds corners, forms::ContainerRef in = {},
                                        BevelWidths widths = {});

// The corners of a field's outermost pixels: its left and top, and its right
// and bottom edge less one pixel.
forms::LineEnds CornersOf(const forms::TwipsRect& field);

// Appends rows to a table.
void Append(std::vector<forms::ControlDesign>& rows, const std::vector<forms::ControlDesign>& more);

}  // namespace monitor::design

// A small stroke font: capitals, digits and a few signs on a 4 x 6 grid,
// drawn as thick lines, so one set of glyphs serves every size; a slant
// shears the glyphs to the right for italics.
#pragma once

#include <string_view>

#include "tools/art/canvas.h"

namespace art {

struct TextStyle {
  double height = 12;    // cap height in pixels
  double weight = 2;     // stroke width in pixels
  double slant = 0;      // horizontal shift per pixel of height (0.25: italic)
  double spacing = 1.5;  // gap between glyphs, in grid units (a glyph is 4 wide)
};

// Width in pixels of the text set in the style (without the slant's overhang).
double TextWidth(std::string_view text, const TextStyle& style);
// Draws the text with its top left corner at `origin`; characters without a
// glyph leave a gap.
void DrawText(int w, int h, std::string_view text, Point origin, const TextStyle& style, const PaintFn& paint);

}  // namespace art

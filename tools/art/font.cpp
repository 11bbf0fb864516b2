/*
 * Sets text as thick polylines. GlyphFor returns a character's strokes in grid units, and DrawText
 * scales, shears and shifts their points into pixels and passes each stroke to StrokePath. One
 * grid unit is a sixth of the style's height, both across and down. TextWidth uses the same unit
 * and advance as DrawText, so the two must change together or right-aligned text will drift.
 */
#include "tools/art/font.h"

#include <initializer_list>
#include <vector>

namespace art {

namespace {

using Stroke = std::vector<Point>;
using Glyph = std::vector<Stroke>;

// Coordinates: x 0..4 to the right, y 0..6 downwards.
Glyph GlyphFor(char c) {
  switch (c) {
    // The bar ends where the legs are: at y = 4 the left leg is at x = 2 * (6 - 4) / 6 = 0.67, the
    // right one at 3.33.
    case 'A': return {{{0, 6}, {2, 0}, {4, 6}}, {{0.7, 4}, {3.3, 4}}};
    case 'B':
      return {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}},
              {{0, 0}, {3, 0}, {3.8, 0.8}, {3.8, 2.2}, {3, 3}}};
    case 'C': return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}}};
    case 'D': return {{{0, 0}, {0, 6}, {2.5, 6}, {4, 4.5}, {4, 1.5}, {2.5, 0}, {0, 0}}};
    case 'E': return {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}};
    case 'F': return {{{4, 0}, {0, 0}, {0, 6}}, {{0, 3}, {3, 3}}};
    case 'G': return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 3.5}, {2.3, 3.5}}};
    case 'H': return {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}};
    case 'I': return {{{2, 0}, {2, 6}}, {{1, 0}, {3, 0}}, {{1, 6}, {3, 6}}};
    case 'J': return {{{4, 0}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}};
    case 'K': return {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.5}}, {{1.3, 2.7}, {4, 6}}};
    case 'L': return {{{0, 0}, {0, 6}, {4, 6}}};
    case 'M': return {{{0, 6}, {0, 0}, {2, 3}, {4, 0}, {4, 6}}};
    case 'N': return {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}};
    // A closed shape repeats its first point at the end, because DrawText strokes every path as
    // open.
    case 'O': return {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}};
    case 'P': return {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}};
    case 'Q': return {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}, {{2.5, 4.5}, {4, 6}}};
    case 'R': return {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}};
    case 'S': return {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}};
    case 'T': return {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}};
    case 'U': return {{{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}}};
    case 'V': return {{{0, 0}, {2, 6}, {4, 0}}};
    case 'W': return {{{0, 0}, {1, 6}, {2, 2.5}, {3, 6}, {4, 0}}};
    case 'X': return {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}};
    case 'Y': return {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}};
    case 'Z': return {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}};
    // The diagonal tells the zero from the letter O, whose outline it shares.
    case '0':
      return {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}, {{3.5, 0.8}, {0.5, 5.2}}};
    case '1': return {{{1, 1}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}};
    case '2': return {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2.5}, {0, 6}, {4, 6}}};
    case '3':
      return {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}},
              {{1.5, 3}, {3, 3}}};
    case '4': return {{{3, 6}, {3, 0}, {0, 4}, {4, 4}}};
    case '5': return {{{4, 0}, {0, 0}, {0, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {0, 6}}};
    case '6': return {{{3.5, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}};
    case '7': return {{{0, 0}, {4, 0}, {1.5, 6}}};
    // One stroke runs round the upper loop, back along the middle bar and then round the lower
    // loop.
    case '8':
      return {{{1, 3},
               {0, 2},
               {0, 1},
               {1, 0},
               {3, 0},
               {4, 1},
               {4, 2},
               {3, 3},
               {1, 3},
               {0, 4},
               {0, 5},
               {1, 6},
               {3, 6},
               {4, 5},
               {4, 4},
               {3, 3}}};
    case '9': return {{{4, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {0.5, 6}}};
    // Two equal points, since a stroke of one point has no segment and would draw nothing.
    case '.': return {{{2, 6}, {2, 6}}};
    case '-': return {{{0.5, 3}, {3.5, 3}}};
    case '/': return {{{0, 6}, {4, 0}}};
    default: return {};
  }
}

}  // namespace

double TextWidth(std::string_view text, const TextStyle& style) {
  // With n = 0 the formula below would give a negative width, one gap too few.
  if (text.empty()) return 0;
  const double unit = style.height / 6;
  const auto n = static_cast<double>(text.size());
  // n glyphs have n - 1 gaps: five letters at height 26 and spacing 1.8 take 26 / 6 * (20 + 7.2),
  // about 117.9 pixels. Strokes reach half their weight beyond this.
  return unit * (4 * n + style.spacing * (n - 1));
}

void DrawText(int w, int h, std::string_view text, Point origin, const TextStyle& style, const PaintFn& paint) {
  const double unit = style.height / 6;
  double left = origin.x;
  for (char c : text) {
    for (const Stroke& stroke : GlyphFor(c)) {
      std::vector<Point> path;
      // The shear grows with the height above the baseline, so the foot of a glyph stays put while
      // its top moves by height * slant: 6.6 pixels at height 22 and slant 0.3.
      for (Point p : stroke)
        path.push_back({left + p.x * unit + (6 - p.y) * unit * style.slant, origin.y + p.y * unit});
      StrokePath(w, h, path, style.weight, false, paint);
    }
    // Advances even when the character has no strokes, which is how a space gets its width.
    left += unit * (4 + style.spacing);
  }
}

}  // namespace art

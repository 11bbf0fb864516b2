/*
 * Turns the description of a bevel into rows for a form's design table and joins such rows to a
 * table being built. Bevel() takes two opposite corners, CornersOf() works them out for a field,
 * and Append() copies the result to the end of the caller's table.
 */
#include "monitor/windows/design_style.h"

#include "monitor/state/shades.h"

namespace monitor::design {

std::vector<forms::ControlDesign> Bevel(const BevelLines& lines, forms::LineEnds c, forms::ContainerRef in,
                                        BevelWidths widths) {
  auto line = [&](LineName name, forms::LineEnds ends, forms::Color colour, int width) {
    return forms::ControlDesign{.kind = forms::ControlKind::Line,
                                .name = name.name,
                                .index = name.index,
                                .in = in,
                                .ends = ends,
                                .lineColor = colour,
                                .lineWidth = width};
  };
  // The rows leave in the order top, left, bottom, right, while BevelLines declares top, bottom,
  // left, right: a brace list of names must put the bottom line second.
  return {
      line(lines.top, {c.x1, c.y1, c.x2, c.y1}, shade::kGrey, widths.top),
      line(lines.left, {c.x1, c.y1, c.x1, c.y2}, shade::kGrey, widths.left),
      line(lines.bottom, {c.x1, c.y2, c.x2, c.y2}, shade::kWhite, widths.bottom),
      line(lines.right, {c.x2, c.y1, c.x2, c.y2}, shade::kWhite, widths.right),
  };
}

// For the field {3840, 120, 1095, 375} the far corner is 3840 + 1095 - 15 = 4920 and 120 + 375 -
// 15 = 480.
forms::LineEnds CornersOf(const forms::TwipsRect& f) {
  constexpr int kPixel = 15;
  return {f.left, f.top, f.left + f.width - kPixel, f.top + f.height - kPixel};
}

// `more` must be another vector than `rows`: a vector may not insert a range of its own elements.
void Append(std::vector<forms::ControlDesign>& rows, const std::vector<forms::ControlDesign>& more) {
  rows.insert(rows.end(), more.begin(), more.end());
}

}  // namespace monitor::design

#pragma once
// Which shapes a new picture changes against the one shown, and where a
// shape can leave ink, so that a Drawing control paints again only there.
// Free of any toolkit.

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/forms/drawing.h"

namespace forms {

// Logical pixels, right and bottom exclusive.
struct RectF {
  double left = 0, top = 0, right = 0, bottom = 0;
  friend constexpr bool operator==(const RectF&, const RectF&) = default;
};

struct PictureChange {
  bool whole = false;                // back or ground changed: every pixel
  std::vector<const Shape*> steady;  // of either list's steady shapes, whose places change
  std::vector<const Shape*> shapes;  // of either list's other shapes, whose places change
};

// Shapes listed alike in both lists keep their pixels. Outside the places
// of the shapes named, every pixel is covered by the same shapes in the
// same order in both lists, so it stays as it is. The pointers are into
// `shown` and `next`.
PictureChange ChangeBetween(const DisplayList& shown, const DisplayList& next);

// A box holding every pixel the shape can touch when painted antialiased
// (its outline's width and a pixel of blending included); none for a text,
// whose box depends on the font's layout.
std::optional<RectF> InkBounds(const Shape& shape);

// Whether the shape's ink may reach into `box`: its bounds meet the box,
// and for an outline without a fill (a ring) the box reaches its curve,
// not only the disc inside it.
bool InkMayTouch(const Shape& shape, const RectF& box);

}  // namespace forms

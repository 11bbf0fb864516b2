#pragma once
// A picture as a list of shapes, free of any toolkit: the program's pure
// code makes it, a Drawing control (controls.h) paints it with the window
// system's painter. Coordinates are the control's logical pixels, y down;
// the painter draws at the window's device pixel ratio, so a list made once
// is crisp on a screen scaled by two.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/forms/color.h"
#include "platform/forms/design.h"

namespace forms {

struct PointF {
  double x = 0, y = 0;
  friend constexpr bool operator==(const PointF&, const PointF&) = default;
};

struct Pen {
  Color color{};
  double width = 1;  // logical pixels
  bool dashed = false;
  friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

// Lines joining the points in turn (two points: one line).
struct DrawLines {
  std::vector<PointF> points;
  Pen pen;
  friend bool operator==(const DrawLines&, const DrawLines&) = default;
};

struct DrawCircle {
  PointF centre;
  double radius = 0;
  std::optional<Pen> pen;     // none: no outline
  std::optional<Color> fill;  // none: not filled
  friend bool operator==(const DrawCircle&, const DrawCircle&) = default;
};

struct DrawRect {
  double left = 0, top = 0, width = 0, height = 0;
  std::optional<Pen> pen;
  std::optional<Color> fill;
  friend bool operator==(const DrawRect&, const DrawRect&) = default;
};

// A marker of `size` logical pixels across, centred on the point.
enum class MarkShape { Circle, Square, Diamond, TriangleUp, TriangleDown, Hexagon };
struct DrawMark {
  PointF centre;
  MarkShape shape = MarkShape::Circle;
  double size = 8;
  Color fill{};
  Pen pen;
  friend bool operator==(const DrawMark&, const DrawMark&) = default;
};

// Text whose anchor is the point: horizontally by `align` (left edge,
// centre, right edge), vertically by `middle` (the text's middle, else its
// top).
struct DrawText {
  PointF at;
  std::string text;  // UTF-8, one line
  FontSpec font{};
  Color color{};
  Alignment align = Alignment::Left;
  bool middle = true;
  friend bool operator==(const DrawText&, const DrawText&) = default;
};

using Shape = std::variant<DrawLines, DrawCircle, DrawRect, DrawMark, DrawText>;

// `ground` is what stays from one picture to the next (frames, scales,
// legends): the control paints it once into a picture of its own. `steady`
// changes now and then (satellites' markers, a scatter's dots): kept as a
// picture over the ground, mended where a new list changes it. `shapes`
// are painted over both. A new list is painted only where its shapes
// differ from the list shown (a changed ground: everywhere), so a shape
// that changes little keeps its place in the list and its fields.
struct DisplayList {
  Color back{};
  std::vector<Shape> shapes;  // painted in order, later ones on top
  std::vector<Shape> ground;  // painted first, kept while it is unchanged
  std::vector<Shape> steady;  // painted over the ground, kept while unchanged or added to
  friend bool operator==(const DisplayList&, const DisplayList&) = default;
};

}  // namespace forms

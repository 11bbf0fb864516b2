#pragma once
// A text of the pictures: the design's Gothic at a size, anchored at a point.

#include <string>

#include "monitor/windows/design_style.h"
#include "platform/forms/drawing.h"

namespace monitor::pictures {

inline forms::DrawText TextAt(forms::PointF at, std::string text, double points, forms::Color colour,
                              forms::Alignment align = forms::Alignment::Left) {
  forms::DrawText t;
  t.at = at;
  t.text = std::move(text);
  t.font = design::Gothic(points);
  t.color = colour;
  t.align = align;
  return t;
}

}  // namespace monitor::pictures

#include "platform/forms/picture_change.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace forms {
namespace {

// The list's common head and tail stay; of what lies between, shapes that
// differ at the same position when the middles are as long, else all.
void ChangedIn(const std::vector<Shape>& a, const std::vector<Shape>& b, std::vector<const Shape*>& out) {
  std::size_t head = 0;
  const std::size_t shorter = std::min(a.size(), b.size());
  while (head < shorter && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < shorter - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  const std::size_t aEnd = a.size() - tail, bEnd = b.size() - tail;
  if (aEnd - head == bEnd - head) {
    for (std::size_t i = head; i < aEnd; ++i) {
      if (a[i] == b[i]) continue;
      out.push_back(&a[i]);
      out.push_back(&b[i]);
    }
    return;
  }
  for (std::size_t i = head; i < aEnd; ++i) out.push_back(&a[i]);
  for (std::size_t i = head; i < bEnd; ++i) out.push_back(&b[i]);
}

RectF Around(double left, double top, double right, double bottom, double reach) {
  return {left - reach, top - reach, right + reach, bottom + reach};
}

// Half the outline's width, and a pixel that antialiasing blends.
double Reach(const std::optional<Pen>& pen) { return (pen ? pen->width / 2 : 0) + 1; }

}  // namespace

PictureChange ChangeBetween(const DisplayList& shown, const DisplayList& next) {
  PictureChange change;
  if (shown.back != next.back || shown.ground != next.ground) {
    change.whole = true;
    return change;
  }
  ChangedIn(shown.steady, next.steady, change.steady);
  ChangedIn(shown.shapes, next.shapes, change.shapes);
  return change;
}

std::optional<RectF> InkBounds(const Shape& shape) {
  if (const auto* s = std::get_if<DrawLines>(&shape)) {
    if (s->points.empty()) return RectF{};
    RectF box{s->points[0].x, s->points[0].y, s->points[0].x, s->points[0].y};
    for (const PointF& p : s->points) {
      box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    // A join reaches out beyond half the width only when mitred; these are round.
    return Around(box.left, box.top, box.right, box.bottom, Reach(s->pen));
  }
  if (const auto* s = std::get_if<DrawCircle>(&shape)) {
    const PointF c = s->centre;
    return Around(c.x - s->radius, c.y - s->radius, c.x + s->radius, c.y + s->radius, Reach(s->pen));
  }
  if (const auto* s = std::get_if<DrawRect>(&shape)) {
    return Around(s->left, s->top, s->left + s->width, s->top + s->height, Reach(s->pen));
  }
  if (const auto* s = std::get_if<DrawMark>(&shape)) {
    const double r = s->size / 2 * 1.15;  // the widest of the marks' corners
    const PointF c = s->centre;
    return Around(c.x - r, c.y - r, c.x + r, c.y + r, Reach(s->pen));
  }
  return std::nullopt;
}

std::vector<RectF> InkBoxes(const Shape& shape, double step) {
  const auto* ring = std::get_if<DrawCircle>(&shape);
  if (ring == nullptr || ring->fill || !ring->pen) {
    if (const std::optional<RectF> box = InkBounds(shape)) return {*box};
    return {};
  }
  const double r = ring->radius, reach = Reach(ring->pen);
  const PointF c = ring->centre;
  const int arcs = std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi * r / step)), 4, 256);
  std::vector<RectF> boxes;
  boxes.reserve(static_cast<std::size_t>(arcs));
  // An arc's box: its ends and, where the arc passes one, the circle's
  // extreme points (each quarter of the circle bounds itself that way).
  for (int i = 0; i < arcs; ++i) {
    const double a0 = 2 * std::numbers::pi * i / arcs, a1 = 2 * std::numbers::pi * (i + 1) / arcs;
    double left = std::min(std::cos(a0), std::cos(a1)), right = std::max(std::cos(a0), std::cos(a1));
    double top = std::min(std::sin(a0), std::sin(a1)), bottom = std::max(std::sin(a0), std::sin(a1));
    for (int q = 0; q <= 4; ++q) {
      const double a = q * std::numbers::pi / 2;
      if (a <= a0 || a >= a1) continue;
      left = std::min(left, std::cos(a));
      right = std::max(right, std::cos(a));
      top = std::min(top, std::sin(a));
      bottom = std::max(bottom, std::sin(a));
    }
    boxes.push_back(Around(c.x + r * left, c.y + r * top, c.x + r * right, c.y + r * bottom, reach));
  }
  return boxes;
}

}  // namespace forms

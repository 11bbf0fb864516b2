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

bool InkMayTouch(const Shape& shape, const RectF& box) {
  const std::optional<RectF> ink = InkBounds(shape);
  if (!ink) return true;  // a text: its box is the drawing's to tell
  if (ink->right <= box.left || box.right <= ink->left || ink->bottom <= box.top || box.bottom <= ink->top)
    return false;
  const auto* ring = std::get_if<DrawCircle>(&shape);
  if (ring == nullptr || ring->fill || !ring->pen) return true;
  // The box's farthest corner inside the curve's inner edge: only the disc.
  const PointF c = ring->centre;
  const double dx = std::max(std::abs(box.left - c.x), std::abs(box.right - c.x));
  const double dy = std::max(std::abs(box.top - c.y), std::abs(box.bottom - c.y));
  const double inner = ring->radius - Reach(ring->pen);
  return inner <= 0 || dx * dx + dy * dy >= inner * inner;
}

std::vector<RectF> FewBoxes(const std::vector<RectF>& boxes, std::size_t most) {
  const auto meet = [](const RectF& a, const RectF& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
  };
  const auto join = [](const RectF& a, const RectF& b) {
    return RectF{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
  };
  std::vector<RectF> out;
  for (RectF box : boxes) {  // a copy: grows as it joins others
    // A joined box may now meet one kept before: look again until none.
    for (bool joined = true; joined;) {
      joined = false;
      for (std::size_t i = 0; i < out.size(); ++i) {
        if (!meet(out[i], box)) continue;
        box = join(box, out[i]);
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        joined = true;
        break;
      }
    }
    out.push_back(box);
  }
  if (out.size() > most) {
    RectF all = out[0];
    for (const RectF& b : out) all = join(all, b);
    out = {all};
  }
  return out;
}

}  // namespace forms

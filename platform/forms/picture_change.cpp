#include "platform/forms/picture_change.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace forms {
namespace {

// The lists' common head and tail stay. What lies between is compared
// position by position, lined up at its start or at its end, whichever
// differs in fewer shapes; a shape at a position the other list lacks
// changes too. (Lined up at the start, a list that moved its first shapes
// and added one at its end changes in those alone.)
void ChangedIn(const std::vector<Shape>& a, const std::vector<Shape>& b, std::vector<const Shape*>& out) {
  std::size_t head = 0;
  const std::size_t shorter = std::min(a.size(), b.size());
  while (head < shorter && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < shorter - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  const std::size_t la = a.size() - tail - head, lb = b.size() - tail - head, common = std::min(la, lb);
  // The k-th pair from the middle's start, or from its end.
  const auto pair = [&](bool fromEnd, std::size_t k) {
    return fromEnd ? std::pair{&a[head + la - 1 - k], &b[head + lb - 1 - k]} : std::pair{&a[head + k], &b[head + k]};
  };
  std::size_t differ[2] = {0, 0};
  for (const bool fromEnd : {false, true}) {
    for (std::size_t k = 0; k < common; ++k) {
      const auto [x, y] = pair(fromEnd, k);
      differ[fromEnd ? 1 : 0] += *x == *y ? 0 : 1;
    }
  }
  const bool fromEnd = differ[1] < differ[0];
  for (std::size_t k = 0; k < common; ++k) {
    const auto [x, y] = pair(fromEnd, k);
    if (*x == *y) continue;
    out.push_back(x);
    out.push_back(y);
  }
  // The positions only the longer middle has: past the common ones.
  const std::size_t aFirst = fromEnd ? head : head + common, bFirst = fromEnd ? head : head + common;
  for (std::size_t i = 0; i < la - common; ++i) out.push_back(&a[aFirst + i]);
  for (std::size_t i = 0; i < lb - common; ++i) out.push_back(&b[bFirst + i]);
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

}  // namespace forms

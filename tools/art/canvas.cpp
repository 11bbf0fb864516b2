/*
 * Turns shapes into pixels by testing pixel centres at (x + 0.5, y + 0.5) and hands each hit to a
 * PaintFn, so the shape code needs no image. StrokePath is a chain of StrokeSegment calls, and a
 * pixel near a joint is therefore painted once per segment that covers it, which shows if the
 * callback adds. The w and h arguments clip the shapes, and Painter checks the image's bounds
 * again.
 */
#include "tools/art/canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // A segment of length zero takes t = 0 and becomes a round dot about a.
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

int ClampTo(double v, int lo, int hi) { return std::clamp(static_cast<int>(std::floor(v)), lo, hi); }

}  // namespace

void StrokeSegment(int w, int h, Point a, Point b, double width, const PaintFn& paint) {
  const double r = width / 2;
  const int x0 = ClampTo(std::min(a.x, b.x) - r - 1, 0, w);
  const int x1 = ClampTo(std::max(a.x, b.x) + r + 1, 0, w);
  const int y0 = ClampTo(std::min(a.y, b.y) - r - 1, 0, h);
  const int y1 = ClampTo(std::max(a.y, b.y) + r + 1, 0, h);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (DistanceToSegment({x + 0.5, y + 0.5}, a, b) <= r) paint(x, y);
}

void StrokePath(int w, int h, const std::vector<Point>& path, double width, bool closed, const PaintFn& paint) {
  // Written as i + 1 < size() because size() - 1 would wrap on an empty path.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) StrokeSegment(w, h, path[i], path[i + 1], width, paint);
  if (closed && path.size() > 2) StrokeSegment(w, h, path.back(), path.front(), width, paint);
}

void FillPolygon(int w, int h, const std::vector<Point>& polygon, const PaintFn& paint) {
  std::vector<double> crossings;
  for (int y = 0; y < h; ++y) {
    const double cy = y + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const Point p = polygon[i];
      const Point q = polygon[(i + 1) % polygon.size()];
      // The half-open test counts a vertex on the scan line once and skips level edges, so the
      // division never meets zero.
      if ((p.y <= cy) != (q.y <= cy)) crossings.push_back(p.x + (cy - p.y) * (q.x - p.x) / (q.y - p.y));
    }
    std::sort(crossings.begin(), crossings.end());
    // A span from 2.3 to 5.5 paints x = 2, 3 and 4; the centre at 5.5 is left out.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
      for (int x = std::max(0, static_cast<int>(std::ceil(crossings[i] - 0.5))); x < w && x + 0.5 < crossings[i + 1];
           ++x)
        paint(x, y);
  }
}

void FillEllipse(int w, int h, Point centre, double rx, double ry, const PaintFn& paint) {
  const int y0 = ClampTo(centre.y - ry - 1, 0, h);
  const int y1 = ClampTo(centre.y + ry + 1, 0, h);
  const int x0 = ClampTo(centre.x - rx - 1, 0, w);
  const int x1 = ClampTo(centre.x + rx + 1, 0, w);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const double dx = (x + 0.5 - centre.x) / rx;
      const double dy = (y + 0.5 - centre.y) / ry;
      if (dx * dx + dy * dy <= 1) paint(x, y);
    }
}

PaintFn Painter(IndexedImage& image, std::uint8_t colour) {
  // Holds the image by reference, so it must not outlive it.
  return [&image, colour](int x, int y) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.At(x, y) = colour;
  };
}

void FillRect(IndexedImage& image, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) image.At(x, y) = colour;
}

std::uint8_t Dither(std::uint8_t a, std::uint8_t b, double share, int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The added 0.5 keeps the ends exact: share 0 gives only a, share 1 only b.
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0 < share ? b : a;
}

}  // namespace art

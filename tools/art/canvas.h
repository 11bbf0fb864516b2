// Drawing on indexed images: shapes are rasterised into pixel callbacks so
// that the same stroke can paint a colour or raise a tone field.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/art/bitmap.h"

namespace art {

struct Point {
  double x = 0;
  double y = 0;
};

using PaintFn = std::function<void(int x, int y)>;

// Pixels whose centre lies within width/2 of the segment (round caps).
void StrokeSegment(int w, int h, Point a, Point b, double width, const PaintFn& paint);
void StrokePath(int w, int h, const std::vector<Point>& path, double width, bool closed, const PaintFn& paint);
// Pixels whose centre lies inside the polygon (even-odd rule).
void FillPolygon(int w, int h, const std::vector<Point>& polygon, const PaintFn& paint);
void FillEllipse(int w, int h, Point centre, double rx, double ry, const PaintFn& paint);

PaintFn Painter(IndexedImage& image, std::uint8_t colour);
void FillRect(IndexedImage& image, int x0, int y0, int x1, int y1, std::uint8_t colour);

// Ordered (4 x 4 Bayer) dithering: `share` of the pixels, evenly spread,
// take colour b, the rest colour a.
std::uint8_t Dither(std::uint8_t a, std::uint8_t b, double share, int x, int y);

// Deterministic pseudo-random numbers, so that every run draws the same picture.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed ? seed : 1) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  double Unit() { return (Next() >> 8) / double(1u << 24); }  // [0, 1)
 private:
  std::uint32_t state_;
};

}  // namespace art

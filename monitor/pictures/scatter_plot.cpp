#include "monitor/pictures/scatter_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "monitor/pictures/picture_text.h"
#include "monitor/state/shades.h"
#include "platform/forms/services/translation.h"

namespace monitor::pictures {
namespace {

using forms::DrawCircle;
using forms::DrawLines;
using forms::DrawRect;
using forms::DrawText;
using forms::Pen;
using forms::PointF;

const forms::Color kGround = shade::kDarkGrey;
const forms::Color kPlot = forms::Rgb(0, 0, 0);
const forms::Color kAxis = shade::kGrey;
const forms::Color kInk = shade::kWhite;
const forms::Color kDot = shade::kCyan;
const forms::Color kNewest = shade::kYellow;
const forms::Color kCep50 = shade::kGreen;
const forms::Color kCep95 = shade::kYellow;

DrawText Text(PointF at, std::string text, double points, forms::Alignment align = forms::Alignment::Left,
              forms::Color colour = kInk) {
  return TextAt(at, std::move(text), points, colour, align);
}

// "0.5 m", "12.3 m", "1.2 km".
std::string Metres(double m) {
  char text[32];
  if (m >= 1000) {
    std::snprintf(text, sizeof text, "%.1f km", m / 1000);
  } else if (m >= 100) {
    std::snprintf(text, sizeof text, "%.0f m", m);
  } else {
    std::snprintf(text, sizeof text, "%.1f m", m);
  }
  return text;
}

std::string Degrees(double deg, char positive, char negative) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f°%c", std::abs(deg), deg < 0 ? negative : positive);
  return text;
}

// 1-2-5 steps: the smallest at least `m`, or the largest at most `m`.
double StepAtLeast(double m) {
  double decade = std::pow(10.0, std::floor(std::log10(m)));
  for (;;) {
    for (const double f : {1.0, 2.0, 5.0}) {
      if (f * decade >= m * (1 - 1e-12)) return f * decade;
    }
    decade *= 10;
  }
}

double StepAtMost(double m) {
  double decade = std::pow(10.0, std::floor(std::log10(m)));
  for (;;) {
    for (const double f : {5.0, 2.0, 1.0}) {
      if (f * decade <= m * (1 + 1e-12)) return f * decade;
    }
    decade /= 10;
  }
}

}  // namespace

void FixHistory::Add(LatLon fix) {
  fixes_.push_back(fix);
  ++added_;
  if (fixes_.size() > kMaxFixes) fixes_.pop_front();
}

std::vector<LatLon> FixHistory::Newest(std::size_t count) const {
  const std::size_t n = std::min(count, fixes_.size());
  return {fixes_.end() - static_cast<std::ptrdiff_t>(n), fixes_.end()};
}

double FittingHalfWidth(double spreadM) { return StepAtLeast(std::max(1.0, spreadM * 1.1)); }

double NextHalfWidth(std::optional<double> currentM, double spreadM) {
  const double fitting = FittingHalfWidth(spreadM);
  return currentM ? std::max(*currentM, fitting) : fitting;
}

double ScaleBarMetres(double halfWidthM) { return StepAtMost(halfWidthM / 4); }

LatLon NextCentre(std::optional<LatLon> current, const Scatter& scatter, double halfWidthM,
                  const ScatterLayout& layout) {
  if (!current) return scatter.mean;
  const PlaneOffset off = ToLocalPlane(scatter.mean, *current);
  const double drift = std::max(std::abs(off.eastM), std::abs(off.northM));
  const double room = halfWidthM * (1 - 3 / layout.radius);
  const bool inside = drift + scatter.spreadM <= room;
  const bool near = scatter.spreadM > kTrackSpreadM || drift <= halfWidthM / 8;
  return inside && near ? *current : scatter.mean;
}

forms::DisplayList ScatterPicture(const std::optional<Scatter>& scatter, double halfWidthM, const ScatterLayout& layout,
                                  const std::optional<CentredFixes>& centred) {
  forms::DisplayList list{kGround, {}, {}, {}};
  const PointF c = layout.centre;
  const double r = layout.radius;
  // The plot's frame stays from fix to fix: the ground.
  list.ground = {DrawRect{c.x - r, c.y - r, 2 * r, 2 * r, Pen{kAxis, 1}, kPlot},
                 Text({c.x, c.y - r - 9}, "N", 10, forms::Alignment::Center)};
  std::vector<forms::Shape>& out = list.shapes;
  out.reserve(32);
  const double textTop = c.y + r + 14;
  // The axes, first of the steady shapes: under the dots, and painted again
  // only where they move.
  const auto addAxes = [&](PointF at) {
    list.steady.emplace_back(DrawLines{{{c.x - r, at.y}, {c.x + r, at.y}}, Pen{kAxis, 1, true}});
    list.steady.emplace_back(DrawLines{{{at.x, c.y - r}, {at.x, c.y + r}}, Pen{kAxis, 1, true}});
  };
  if (!scatter) {
    addAxes(c);
    out.emplace_back(Text(c, forms::Tr("Form9", "有効な測位がありません"), 10, forms::Alignment::Center));
    return list;
  }
  const double pixelsPerM = r / halfWidthM;
  const auto place = [&](const PlaneOffset& o) {
    return PointF{c.x + o.eastM * pixelsPerM, c.y - o.northM * pixelsPerM};
  };
  // Each fix from the plot's middle, in the fixes' order, and the mean.
  std::vector<PlaneOffset> centredDots;
  PlaneOffset meanM;
  if (centred) {
    const LocalPlane plane(centred->centre);
    centredDots.reserve(centred->fixes.size());
    for (const LatLon& f : centred->fixes) centredDots.push_back(plane.Offset(f));
    meanM = plane.Offset(scatter->mean);
  }
  const std::vector<PlaneOffset>& dots = centred ? centredDots : scatter->offsets;
  // The dots are steady: while the plot's middle stays, a new fix adds its
  // dot to them (or, the window full, takes the oldest's place). A moving
  // receiver's track joins each fix to the one before it, a line listed
  // with the later dot, so that a new fix changes its own place only.
  // The axes and rings stand at the mean on whole pixels from the plot's
  // middle, and a ring's radius is whole pixels: a mean or CEP that moves
  // by less than a pixel leaves them as they were.
  const PointF exact = place(meanM);
  const PointF m{c.x + std::round(exact.x - c.x), c.y + std::round(exact.y - c.y)};
  std::vector<forms::Shape>& steady = list.steady;
  const bool moving = scatter->spreadM > kTrackSpreadM;
  steady.reserve(2 + dots.size() * (moving ? 2 : 1));
  addAxes(m);
  const auto addFix = [&](std::size_t i) {
    if (moving && i > 0) steady.emplace_back(DrawLines{{place(dots[i - 1]), place(dots[i])}, Pen{kDot, 1}});
    steady.emplace_back(DrawCircle{place(dots[i]), 1.6, std::nullopt, kDot});
  };
  if (centred && centred->places >= dots.size()) {
    const std::size_t places = centred->places;
    const std::size_t first = static_cast<std::size_t>(centred->firstFix % places);
    for (std::size_t at = 0; at < places; ++at) {
      const std::size_t i = (at + places - first) % places;  // the fix listed at this place
      if (i < dots.size()) addFix(i);
    }
  } else {
    for (std::size_t i = 0; i < dots.size(); ++i) addFix(i);
  }
  out.emplace_back(DrawCircle{place(dots.back()), 4, Pen{kPlot, 1}, kNewest});
  if (!moving) {
    struct Ring {
      double radiusM;
      forms::Color colour;
      const char* name;
    };
    for (const Ring& ring0 : {Ring{scatter->cep50M, kCep50, "CEP50"}, Ring{scatter->cep95M, kCep95, "CEP95"}}) {
      const auto& [radiusM, colour, name] = ring0;
      const double ring = std::max(1.0, std::round(std::min(radiusM * pixelsPerM, r * 1.5)));
      // One pixel wide, as the sky's rings: the painter draws a wider
      // curve's outline at several times the cost, every fix.
      out.emplace_back(DrawCircle{m, ring, Pen{colour, 1}, std::nullopt});
      const double along = std::round(ring / std::sqrt(2.0));
      out.emplace_back(Text({m.x + along + 3, m.y - along - 7}, std::string(name) + " " + Metres(radiusM), 8,
                            forms::Alignment::Left, colour));
    }
  }
  // The scale bar in the plot's lower left corner.
  const double barM = ScaleBarMetres(halfWidthM);
  const double barLeft = c.x - r + 10, barY = c.y + r - 12, barRight = barLeft + barM * pixelsPerM;
  out.emplace_back(
      DrawLines{{{barLeft, barY - 4}, {barLeft, barY}, {barRight, barY}, {barRight, barY - 4}}, Pen{kInk, 1.5}});
  out.emplace_back(Text({(barLeft + barRight) / 2, barY - 9}, Metres(barM), 8, forms::Alignment::Center));

  out.emplace_back(Text({c.x - r, textTop},
                        forms::Fill(forms::Tr("Form9", "平均 %1 %2"),
                                    {Degrees(scatter->mean.latDeg, 'N', 'S'), Degrees(scatter->mean.lonDeg, 'E', 'W')}),
                        9));
  out.emplace_back(Text({c.x - r, textTop + 16},
                        forms::Fill(forms::Tr("Form9", "測位数 %1  広がり %2"),
                                    {std::to_string(scatter->count), Metres(scatter->spreadM)}),
                        9));
  if (moving) {
    out.emplace_back(Text({c.x - r, textTop + 32}, forms::Tr("Form9", "移動中: 軌跡を表示しています"), 9,
                          forms::Alignment::Left, kNewest));
  } else {
    out.emplace_back(Text(
        {c.x - r, textTop + 32},
        forms::Fill(forms::Tr("Form9", "CEP50 %1  CEP95 %2"), {Metres(scatter->cep50M), Metres(scatter->cep95M)}), 9));
  }
  return list;
}

}  // namespace monitor::pictures

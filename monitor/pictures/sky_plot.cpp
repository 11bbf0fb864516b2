/*
 * Builds the sky picture as lists of shapes and paints nothing itself. SkyPicture fills three
 * layers by how often they change: frame, legend and scale go to the ground, markers to the steady
 * shapes, signal bars to the rest. SkyPoint turns angles into pixels for both the ring labels and
 * the markers, and MarkOf gives legend and plot the same symbols. Nothing is remembered between
 * calls.
 */
#include "monitor/pictures/sky_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "monitor/display/satellite_table.h"
#include "monitor/pictures/picture_text.h"
#include "monitor/state/shades.h"
#include "platform/forms/services/translation.h"

namespace monitor::pictures {
namespace {

using forms::DrawCircle;
using forms::DrawLines;
using forms::DrawMark;
using forms::DrawRect;
using forms::DrawText;
using forms::Pen;
using forms::PointF;

constexpr std::string_view kContext = "Form8";
const forms::Color kRing = shade::kGrey;
const forms::Color kInk = shade::kWhite;
const forms::Color kGround = shade::kDarkGrey;
// Also the thin outline of each marker, which keeps overlapping markers apart.
const forms::Color kSky = forms::Rgb(0, 0, 0);
// Hands its last two arguments to TextAt in the opposite order: here alignment comes before
// colour.
DrawText Text(PointF at, std::string text, double points, forms::Alignment align = forms::Alignment::Left,
              forms::Color colour = kInk) {
  return TextAt(at, std::move(text), points, colour, align);
}

struct Legend {
  Constellation constellation;
  std::string_view name;
};
// The order is the legend's order from top to bottom. A name marked for translation must carry the
// same context as kContext, because AddLegend looks the names up there.
constexpr std::array<Legend, 6> kLegend{{{Constellation::Gps, "GPS"},
                                         {Constellation::Glonass, "GLONASS"},
                                         {Constellation::Galileo, "Galileo"},
                                         {Constellation::BeiDou, "BeiDou"},
                                         {Constellation::Qzss, "QZSS"},
                                         {Constellation::Other, forms::TrNoop("Form8", "その他")}}};

forms::Color StatusColour(SatelliteStatus s) {
  return SatelliteStatusColour(static_cast<int>(s)).value_or(shade::kWhite);
}

std::string Number(const SkySatellite& s) { return std::to_string(s.prn); }

void AddPlotFrame(std::vector<forms::Shape>& out, const PolarPlot& plot) {
  out.emplace_back(DrawCircle{plot.centre, plot.radius, Pen{kRing, 1}, kSky});
  for (const int elevation : {30, 60}) {
    // The radius shrinks evenly with elevation, as in SkyPoint: with radius 120 the rings for 30
    // and 60 stand at 80 and 40.
    out.emplace_back(DrawCircle{plot.centre, plot.radius * (90 - elevation) / 90, Pen{kRing, 1, true}, std::nullopt});
  }
  const PointF c = plot.centre;
  const double r = plot.radius;
  out.emplace_back(DrawLines{{{c.x - r, c.y}, {c.x + r, c.y}}, Pen{kRing, 1, true}});
  out.emplace_back(DrawLines{{{c.x, c.y - r}, {c.x, c.y + r}}, Pen{kRing, 1, true}});
  // Ring elevations along the north-east diagonal, compass points outside.
  for (const int elevation : {0, 30, 60}) {
    const PointF at = SkyPoint(plot, elevation, 45);
    out.emplace_back(Text({at.x + 3, at.y - 6}, std::to_string(elevation) + "°", 8, forms::Alignment::Left, kRing));
  }
  out.emplace_back(Text({c.x, c.y - r - 10}, "N", 10, forms::Alignment::Center));
  out.emplace_back(Text({c.x + r + 10, c.y}, "E", 10, forms::Alignment::Center));
  out.emplace_back(Text({c.x, c.y + r + 10}, "S", 10, forms::Alignment::Center));
  out.emplace_back(Text({c.x - r - 10, c.y}, "W", 10, forms::Alignment::Center));
}

void AddLegend(std::vector<forms::Shape>& out, const SkyLayout& layout) {
  const double x = layout.plot.centre.x + layout.plot.radius + 26;
  double y = layout.plot.centre.y - layout.plot.radius + 4;
  for (const Legend& l : kLegend) {
    out.emplace_back(DrawMark{{x + 5, y}, MarkOf(l.constellation), 9, shade::kLightGrey, Pen{kSky, 1}});
    out.emplace_back(Text({x + 14, y}, forms::Tr(kContext, l.name), 8));
    y += 16;
  }
}

void AddBarScale(std::vector<forms::Shape>& out, SignalUnit unit, const SkyLayout& layout) {
  const double top = layout.barsTop, bottom = layout.barsBottom;
  const double left = layout.barsLeft, right = layout.barsRight;
  out.emplace_back(DrawLines{{{left, top}, {left, bottom}, {right, bottom}}, Pen{kRing, 1}});
  // Level 0 lies on the bottom line and signalTop on the top one; with the default layout level 20
  // is at 392 - 74 * 20 / 50 = 362.4. signalTop divides here and in AddBars, so it must be above
  // 0.
  for (int level = 0; level <= layout.signalTop; level += 10) {
    const double y = bottom - (bottom - top) * level / layout.signalTop;
    out.emplace_back(DrawLines{{{left - 3, y}, {left, y}}, Pen{kRing, 1}});
    out.emplace_back(Text({left - 5, y}, std::to_string(level), 7, forms::Alignment::Right, kRing));
  }
  out.emplace_back(Text({left, top - 10},
                        unit == SignalUnit::DbHz ? forms::Tr("Form8", "信号 (dB-Hz)") : forms::Tr("Form8", "信号ﾚﾍﾞﾙ"),
                        8));
}

// The bars and their satellites' numbers under them: they follow the
// receiver's list, whose order may change from cycle to cycle.
void AddBars(forms::DisplayList& list, const std::vector<SkySatellite>& sky, const SkyLayout& layout) {
  const double bottom = layout.barsBottom, top = layout.barsTop;
  const double left = layout.barsLeft, right = layout.barsRight;
  if (sky.empty()) return;
  // Slots are 18 pixels wide until the satellites no longer fit, then they share the width. By
  // default 306 pixels are free, so 17 satellites still get 18 each, while 30 get 10.2, with bars
  // of 7.2 and the smaller numbers.
  const double slot = std::min(18.0, (right - left - 4) / static_cast<double>(sky.size()));
  const double width = std::max(2.0, slot - 3);
  for (std::size_t i = 0; i < sky.size(); ++i) {
    const SkySatellite& s = sky[i];
    const double x = left + 4 + slot * static_cast<double>(i);
    // A missing signal counts as 0 and gets no bar, only its number; one above signalTop fills the
    // full height and goes no further.
    const double level = std::clamp(static_cast<double>(s.snr.value_or(0)), 0.0, static_cast<double>(layout.signalTop));
    const double height = (bottom - top) * level / layout.signalTop;
    if (height > 0) {
      list.shapes.emplace_back(DrawRect{x, bottom - height, width, height, std::nullopt, StatusColour(s.status)});
    }
    list.shapes.emplace_back(Text({x + width / 2, bottom + 8}, Number(s), slot < 12 ? 6 : 7, forms::Alignment::Center));
  }
}

}  // namespace

forms::PointF SkyPoint(const PolarPlot& plot, double elevationDeg, double azimuthDeg) {
  // With the default plot, elevation 30 and azimuth 90 give r = 120 * 60 / 90 = 80 and the point
  // (230, 156), due east of the centre. North is minus y because y grows downwards.
  const double r = plot.radius * (90 - std::clamp(elevationDeg, 0.0, 90.0)) / 90;
  const double a = azimuthDeg * std::numbers::pi / 180;
  return {plot.centre.x + r * std::sin(a), plot.centre.y - r * std::cos(a)};
}

forms::MarkShape MarkOf(Constellation c) {
  switch (c) {
    case Constellation::Gps: return forms::MarkShape::Circle;
    case Constellation::Glonass: return forms::MarkShape::Square;
    case Constellation::Galileo: return forms::MarkShape::Diamond;
    case Constellation::BeiDou: return forms::MarkShape::TriangleUp;
    case Constellation::Qzss: return forms::MarkShape::TriangleDown;
    // Other shares the hexagon with any value outside the list; without a default label the
    // compiler can point out a constellation added later.
    case Constellation::Other: break;
  }
  return forms::MarkShape::Hexagon;
}

forms::DisplayList SkyPicture(const std::optional<std::vector<SkySatellite>>& sky, SignalUnit unit,
                              const SkyLayout& layout) {
  forms::DisplayList list{kGround, {}, {}, {}};
  // What stays from cycle to cycle is the ground, painted once; the
  // markers move now and then (steady); the signals change every cycle.
  list.ground.reserve(64);
  AddPlotFrame(list.ground, layout.plot);
  AddLegend(list.ground, layout);
  AddBarScale(list.ground, unit, layout);
  static const std::vector<SkySatellite> kNone;
  // Both sides are existing vectors, so the reference binds without a copy. No sky yet and an
  // empty sky give the same picture.
  const std::vector<SkySatellite>& shown = sky ? *sky : kNone;
  list.steady.reserve(1 + 3 * shown.size());
  list.shapes.reserve(2 * shown.size());
  if (shown.empty()) {
    list.steady.emplace_back(
        Text(layout.plot.centre, forms::Tr("Form8", "衛星が見えていません"), 10, forms::Alignment::Center));
  }
  // The markers by system and number, not in the receiver's order (an
  // IPS-3000 reorders its channels): a sky that only reorders stays steady.
  std::vector<const SkySatellite*> marked;
  marked.reserve(shown.size());
  for (const SkySatellite& s : shown) marked.push_back(&s);
  // Only pointers are sorted: AddBars below still needs the receiver's own order.
  std::stable_sort(marked.begin(), marked.end(), [](const SkySatellite* a, const SkySatellite* b) {
    return std::pair(a->constellation, a->prn) < std::pair(b->constellation, b->prn);
  });
  for (const SkySatellite* sat : marked) {
    const SkySatellite& s = *sat;
    // SkyPoint would hold a negative elevation to 0 and set the marker on the horizon ring, so it
    // must be left out here; exactly 0 is drawn.
    if (!s.elevation || !s.azimuth || *s.elevation < 0) continue;
    const PointF at = SkyPoint(layout.plot, *s.elevation, *s.azimuth);
    list.steady.emplace_back(DrawMark{at, MarkOf(s.constellation), 11, StatusColour(s.status), Pen{kSky, 1}});
    list.steady.emplace_back(Text({at.x + 8, at.y - 7}, Number(s), 8));
  }
  AddBars(list, shown, layout);
  return list;
}

}  // namespace monitor::pictures

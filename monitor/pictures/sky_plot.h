#pragma once
// The sky window's picture: a polar plot of the satellites in view (north
// up, the zenith in the middle, the horizon the outer ring) and under it
// one signal bar per satellite, in the plot's list order.

#include <optional>
#include <vector>

#include "monitor/state/receiver_view.h"
#include "platform/forms/drawing.h"

namespace monitor::pictures {

struct PolarPlot {
  forms::PointF centre;
  double radius = 0;  // the horizon's ring, logical pixels
};

// Where a satellite at (elevation, azimuth) stands: elevation 90 at the
// centre, 0 on the horizon ring; azimuth clockwise from north (up).
// Elevations are held to 0..90.
forms::PointF SkyPoint(const PolarPlot& plot, double elevationDeg, double azimuthDeg);

// The marker of each constellation, also in the window's legend.
forms::MarkShape MarkOf(Constellation c);

// What the bars measure: an NMEA receiver's SNR in dB-Hz, or the
// IPS-3000's signal level.
enum class SignalUnit { DbHz, Level };

struct SkyLayout {
  double width = 360, height = 420;
  PolarPlot plot{{150, 156}, 120};
  double barsTop = 318, barsBottom = 392;  // the bars' area; the scale 0 at its bottom
  double barsLeft = 40, barsRight = 350;
  int signalTop = 50;  // the scale's top (dB-Hz or level)
};

// The whole picture for the satellites in view (none: the receiver told
// no sky yet). Satellites without elevation or azimuth, or below the
// horizon, get a bar but no marker.
forms::DisplayList SkyPicture(const std::optional<std::vector<SkySatellite>>& sky, SignalUnit unit,
                              const SkyLayout& layout = {});

}  // namespace monitor::pictures

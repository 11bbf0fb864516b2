/*
 * Reduces a run of fixes to their mean, their offsets from it in metres, and the distances that
 * hold half, 95 percent and all of them. ScatterOf needs two passes, since the plane the offsets
 * are measured on touches at the mean. ScatterJson writes the figures without the offsets.
 */
#include "monitor/pictures/scatter_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace monitor::pictures {

// Takes the nearest rank, without interpolation, and reorders `distances`, which must not be
// empty. Of 10 distances, 50 percent gives k = 5 and 95 percent k = 10, the largest.
double DistanceHolding(std::vector<double>& distances, int percent) {
  const std::size_t n = distances.size();
  // ceil(percent * n / 100) in integers, at least the first.
  const std::size_t k = std::max<std::size_t>(1, (static_cast<std::size_t>(percent) * n + 99) / 100);
  const auto at = distances.begin() + static_cast<std::ptrdiff_t>(k - 1);
  std::nth_element(distances.begin(), at, distances.end());
  return *at;
}

std::optional<Scatter> ScatterOf(std::span<const LatLon> fixes) {
  if (fixes.empty()) return std::nullopt;
  // Longitudes as steps from the first fix, so that a cloud across the
  // 180th meridian has its mean inside it.
  double latSum = 0, lonStepSum = 0;
  const double lon0 = fixes.front().lonDeg;
  for (const LatLon& f : fixes) {
    latSum += f.latDeg;
    lonStepSum += LongitudeStep(lon0, f.lonDeg);
  }
  Scatter s;
  s.count = static_cast<int>(fixes.size());
  s.mean.latDeg = latSum / static_cast<double>(fixes.size());
  s.mean.lonDeg = lon0 + lonStepSum / static_cast<double>(fixes.size());
  // The mean step can carry past the meridian: 179.9 and -179.7 average to 180.1, which becomes
  // -179.9.
  if (s.mean.lonDeg > 180) s.mean.lonDeg -= 360;
  if (s.mean.lonDeg <= -180) s.mean.lonDeg += 360;
  std::vector<double> distances;
  distances.reserve(fixes.size());
  s.offsets.reserve(fixes.size());
  const LocalPlane plane(s.mean);
  for (const LatLon& f : fixes) {
    const PlaneOffset o = plane.Offset(f);
    s.offsets.push_back(o);
    distances.push_back(std::hypot(o.eastM, o.northM));
  }
  s.spreadM = *std::max_element(distances.begin(), distances.end());
  // The reordering does no harm here: the offsets keep the fixes' order in their own vector.
  s.cep50M = DistanceHolding(distances, 50);
  s.cep95M = DistanceHolding(distances, 95);
  return s;
}

std::string ScatterJson(const std::optional<Scatter>& scatter) {
  if (!scatter) {
    return R"({"count": 0, "mean_lat": null, "mean_lon": null, "cep50_m": null, "cep95_m": null, "spread_m": null})";
  }
  char text[256];
  std::snprintf(
      text, sizeof text,
      R"({"count": %d, "mean_lat": %.9f, "mean_lon": %.9f, "cep50_m": %.3f, "cep95_m": %.3f, "spread_m": %.3f})",
      scatter->count, scatter->mean.latDeg, scatter->mean.lonDeg, scatter->cep50M, scatter->cep95M, scatter->spreadM);
  return text;
}

}  // namespace monitor::pictures

#pragma once
// How steady a receiver stands: its fixes around their mean. CEP50 and
// CEP95 are read off the fixes themselves, the ceil(0.5 N)-th and
// ceil(0.95 N)-th smallest distance from the mean (no formula from a
// standard deviation, which assumes a normal cloud that real fixes are
// not); the spread is the largest distance. The window and
// rovantis-decode --scatter both take these.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "monitor/pictures/local_plane.h"

namespace monitor::pictures {

struct Scatter {
  int count = 0;
  LatLon mean;
  double cep50M = 0;
  double cep95M = 0;
  double spreadM = 0;
  std::vector<PlaneOffset> offsets;  // each fix from the mean, in the fixes' order
};

// None for no fixes.
std::optional<Scatter> ScatterOf(std::span<const LatLon> fixes);

// The k-th smallest (1-based) of `distances` for k = ceil(share * N): the
// distance within which that share of the fixes lies. `distances` is
// reordered.
double DistanceHolding(std::vector<double>& distances, int percent);

// {"count": N, "mean_lat": deg, "mean_lon": deg, "cep50_m": m, "cep95_m": m,
// "spread_m": m}; for no fixes the count is 0 and the others null.
std::string ScatterJson(const std::optional<Scatter>& scatter);

}  // namespace monitor::pictures

#pragma once
// The scatter window's picture: the last valid fixes as dots in metres
// east and north of their mean, the newest highlighted, rings at CEP50 and
// CEP95, a scale bar, the mean and the count. A moving receiver (spread
// beyond kTrackSpreadM) is shown as its track: the same dots, joined.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "monitor/pictures/scatter_stats.h"
#include "platform/forms/drawing.h"

namespace monitor::pictures {

// The fixes the window may show: the newest kMaxFixes, oldest first.
class FixHistory {
 public:
  static constexpr std::size_t kMaxFixes = 3600;
  void Add(LatLon fix);
  void Clear() { fixes_.clear(); }
  std::size_t Size() const { return fixes_.size(); }
  // How many fixes were ever added: the next fix's number.
  std::uint64_t Added() const { return added_; }
  // The newest `count` (all when fewer), oldest first.
  std::vector<LatLon> Newest(std::size_t count) const;

 private:
  std::deque<LatLon> fixes_;
  std::uint64_t added_ = 0;
};

// The window's choice of how many fixes it shows.
inline constexpr int kFixCounts[] = {60, 600, 3600};

// Beyond this spread the receiver moves: the track is shown.
inline constexpr double kTrackSpreadM = 300;

// The plot's half width in metres: a 1-2-5 step that holds the spread with
// a margin. Zooming out follows the spread at once; zooming in waits for a
// reset, so a steady picture does not jump with every fix.
double FittingHalfWidth(double spreadM);
double NextHalfWidth(std::optional<double> currentM, double spreadM);

// The longest 1-2-5 length that is at most a quarter of the half width.
double ScaleBarMetres(double halfWidthM);

struct ScatterLayout {
  double width = 360, height = 420;
  forms::PointF centre{180, 170};
  double radius = 150;  // pixels from the centre to the plot's edge (the half width)
};

// Where the plot's middle stands, which the dots are placed from: kept
// while every fix stays inside the plot (the mean's offset from it plus the
// spread, a dot's size to spare) and, unless the receiver moves, the mean
// within an eighth of the half width of it; else the mean. So the dots keep
// their places from fix to fix, standing or driving, until the plot must
// follow. The axes and the rings stand at the mean itself.
LatLon NextCentre(std::optional<LatLon> current, const Scatter& scatter, double halfWidthM,
                  const ScatterLayout& layout = {});

// The scatter's fixes (oldest first) drawn from `centre` instead of their
// mean, listed by their places: fix number k (counted since the history
// began, `firstFix` the oldest's) is listed at k modulo `places` (the
// window's number of fixes). A new fix then changes one dot of the list,
// the one it takes the place of, and leaves the others as they were.
struct CentredFixes {
  LatLon centre;
  std::span<const LatLon> fixes;
  std::uint64_t firstFix = 0;
  std::size_t places = 1;
};

// `halfWidthM` from NextHalfWidth; none of the scatter: no fix yet. Without
// `centred` the plot is centred at the mean, the dots in the fixes' order.
forms::DisplayList ScatterPicture(const std::optional<Scatter>& scatter, double halfWidthM,
                                  const ScatterLayout& layout = {}, const std::optional<CentredFixes>& centred = {});

}  // namespace monitor::pictures

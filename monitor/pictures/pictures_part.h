#pragma once
// The picture windows' part: the sky (Form8) and the scatter (Form9),
// opened and closed from the 表示 menu, kept between runs, and drawn once at
// the end of each receiver cycle while shown (a hidden window costs no
// drawing; the scatter's fixes are still gathered, so that it shows them
// when opened).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "monitor/pictures/pictures_kept.h"
#include "monitor/pictures/scatter_plot.h"
#include "monitor/state/receiver_view.h"
#include "monitor/windows/form_events.h"

namespace monitor {

class PicturesPart final : public PictureEvents {
 public:
  void skydisp_Click() override;
  void scatdisp_Click() override;
  void SkyCommand1_Click() override;
  void SkyUnload() override;
  void ScatterCommand1_Click() override;
  void ScatterCommand2_Click() override;
  void ScatterCombo1_Click() override;
  void ScatterUnload() override;

  // The end of a receiver cycle: a valid fix of the cycle joins the
  // scatter's fixes; each shown window gets its new picture.
  void ReceiverCycle();

  // At start (kept settings): the windows open where they were.
  void RestoreKept();
  // At the program's end: which windows are open and where they stand.
  void KeepAtEnd();

  // Whether the receiver is an NMEA one (signals in dB-Hz); none set: NMEA.
  std::function<bool()> nmeaReceiver;

 private:
  void DrawSky();
  void DrawScatter();
  void Keep();
  void ShowKeptCount();

  pictures::FixHistory history_;
  std::uint64_t fixesSeen_ = 0;
  std::optional<double> halfWidthM_;        // none: fit the next picture to its fixes
  std::optional<pictures::LatLon> centre_;  // the plot's middle, which the dots are placed from; none: at the next mean
  // What the sky was last drawn from: an equal sky is not drawn again.
  std::optional<std::optional<std::vector<SkySatellite>>> skyDrawn_;
  bool skyDrawnNmea_ = true;
  pictures::PicturesKept kept_;  // what the windows were when last kept
};

}  // namespace monitor

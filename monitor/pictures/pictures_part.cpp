#include "monitor/pictures/pictures_part.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "monitor/pictures/sky_plot.h"
#include "monitor/run_state/run_state.h"
#include "monitor/windows/windows.h"
#include "platform/forms/services/services.h"

namespace monitor {
namespace {

pictures::WindowKept KeptOf(forms::Form& form) {
  if (!form.Loaded() || !form.Visible()) return {false, std::nullopt};
  const forms::TwipsRect at = form.Geometry();
  return {true, pictures::Place{at.left, at.top}};
}

void ShowAt(forms::Form& form, const std::optional<pictures::Place>& place) {
  const forms::TwipsSize screen = forms::ScreenSize();
  if (const auto on = pictures::PlaceOnScreen(place, form.Design().client, screen.width, screen.height)) {
    form.Move(on->left, on->top);
  }
  form.Show();
}

int CountIndex(int count) {
  for (int i = 0; i < static_cast<int>(std::size(pictures::kFixCounts)); ++i) {
    if (pictures::kFixCounts[i] == count) return i;
  }
  return 1;
}

}  // namespace

void PicturesPart::skydisp_Click() {
  form8().Show();
  skyDrawn_.reset();
  DrawSky();
  Keep();
}

void PicturesPart::scatdisp_Click() {
  form9().Show();
  ShowKeptCount();
  DrawScatter();
  Keep();
}

void PicturesPart::SkyCommand1_Click() {
  form8().Hide();
  Keep();
}

void PicturesPart::ScatterCommand1_Click() {
  form9().Hide();
  Keep();
}

// Closed by the close box: the window is going, so it counts as closed
// where it stood.
void PicturesPart::SkyUnload() {
  kept_.sky.open = false;
  skyDrawn_.reset();
  Keep();
}

void PicturesPart::ScatterUnload() {
  kept_.scatter.open = false;
  Keep();
}

void PicturesPart::ScatterCommand2_Click() {
  halfWidthM_.reset();
  centre_.reset();
  DrawScatter();
}

void PicturesPart::ScatterCombo1_Click() {
  const int index = form9().Combo1.ListIndex();
  if (index < 0 || index >= static_cast<int>(std::size(pictures::kFixCounts))) return;
  if (kept_.scatterCount == pictures::kFixCounts[index]) return;
  kept_.scatterCount = pictures::kFixCounts[index];
  halfWidthM_.reset();
  centre_.reset();
  DrawScatter();
  Keep();
}

void PicturesPart::ReceiverCycle() {
  const MonitorState& state = RunState();
  if (state.validFixes != fixesSeen_ && state.lastValidFix) history_.Add(pictures::LatLonOf(*state.lastValidFix));
  fixesSeen_ = state.validFixes;
  if (form8().Visible()) DrawSky();
  if (form9().Visible()) DrawScatter();
}

// The satellites move slowly and an NMEA receiver tells them once in some
// cycles: an unchanged sky is neither listed nor compared again.
void PicturesPart::DrawSky() {
  const bool nmea = !nmeaReceiver || nmeaReceiver();
  const std::optional<std::vector<SkySatellite>>& sky = RunState().receiver.sky;
  if (skyDrawn_ && *skyDrawn_ == sky && skyDrawnNmea_ == nmea) return;
  form8().Picture1.SetPicture(
      pictures::SkyPicture(sky, nmea ? pictures::SignalUnit::DbHz : pictures::SignalUnit::Level));
  skyDrawn_ = sky;
  skyDrawnNmea_ = nmea;
}

// The plot's middle stays while the fixes fit around it, so that a new fix
// redraws its dot, the axes, rings and figures where they moved, not every dot.
void PicturesPart::DrawScatter() {
  const std::size_t count = static_cast<std::size_t>(kept_.scatterCount);
  const std::vector<pictures::LatLon> fixes = history_.Newest(count);
  const std::optional<pictures::Scatter> scatter = pictures::ScatterOf(fixes);
  std::optional<pictures::CentredFixes> centred;
  if (scatter) {
    const std::optional<double> before = halfWidthM_;
    halfWidthM_ = pictures::NextHalfWidth(halfWidthM_, scatter->spreadM);
    if (before != halfWidthM_) centre_.reset();
    centre_ = pictures::NextCentre(centre_, *scatter, *halfWidthM_);
    centred = pictures::CentredFixes{*centre_, fixes, history_.Added() - fixes.size(), count};
  }
  form9().Picture1.SetPicture(pictures::ScatterPicture(scatter, halfWidthM_.value_or(10), {}, centred));
}

void PicturesPart::ShowKeptCount() {
  Form9& scatter = form9();
  const int index = CountIndex(kept_.scatterCount);
  if (scatter.Combo1.ListIndex() != index) scatter.Combo1.SetListIndex(index);
}

// The windows as they are now, with the other kept values as they are in
// the store.
void PicturesPart::Keep() {
  const pictures::WindowKept sky = KeptOf(form8()), scatter = KeptOf(form9());
  kept_.sky = {sky.open, sky.place ? sky.place : kept_.sky.place};
  kept_.scatter = {scatter.open, scatter.place ? scatter.place : kept_.scatter.place};
  forms::SettingsStore* store = forms::GetServices().settingsStore;
  if (store == nullptr) return;
  const forms::KeptRead read = store->Read();
  if (!read.problem.empty()) return;  // a damaged file is left for the settings to report
  forms::KeptValues values = read.values;
  pictures::PutPictures(kept_, values);
  if (values == read.values) return;
  const std::string problem = store->Write(values);
  if (!problem.empty()) std::fprintf(stderr, "rovantis: the picture windows are not kept: %s\n", problem.c_str());
}

void PicturesPart::RestoreKept() {
  forms::SettingsStore* store = forms::GetServices().settingsStore;
  if (store == nullptr) return;
  const forms::KeptRead read = store->Read();
  if (!read.problem.empty()) return;
  kept_ = pictures::PicturesFromKept(read.values);
  if (kept_.sky.open) {
    ShowAt(form8(), kept_.sky.place);
    DrawSky();
  }
  if (kept_.scatter.open) {
    ShowAt(form9(), kept_.scatter.place);
    ShowKeptCount();
    DrawScatter();
  }
}

void PicturesPart::KeepAtEnd() { Keep(); }

}  // namespace monitor

#pragma once
// Prints Settings field by field in a test's failure message, so that a
// whole-value comparison names the field that differs.

#include <ostream>

#include "monitor/state/settings.h"

namespace monitor {

inline void PrintTo(const Settings& s, std::ostream* out) {
  *out << "{SelectedPort \"" << s.SelectedPort << "\", SelectedSpeed \"" << s.SelectedSpeed << "\", InitPending "
       << s.InitPending << ", IconizeOnRun " << s.IconizeOnRun << ", ShowErrorData " << s.ShowErrorData
       << ", MapClearEachFix " << s.MapClearEachFix << ", JstDisplay " << s.JstDisplay << ", PlotTimeLabels "
       << s.PlotTimeLabels << ", SetPcClock " << s.SetPcClock << ", SkipInterval " << s.SkipInterval
       << ", PlaybackSpeed " << s.PlaybackSpeed << "}";
}

}  // namespace monitor

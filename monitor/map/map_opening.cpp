/*
 * Opens the last valid fix in the desktop's map program and reports either of two failures in a
 * message box.
 */
#include "monitor/map/map_opening.h"

#include <string>

#include "monitor/maplink/geo_uri.h"
#include "monitor/run_state/run_state.h"
#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {

// How the opener ended tells whether a map program took the URI.
void MapOpening::geodisp_Click() {
  const std::optional<GeoPosition>& fix = RunState().lastValidFix;
  if (!fix) return;
  forms::Services& services = forms::GetServices();
  // The callback captures nothing, so it depends on no local of this click when the opener ends.
  const bool started = services.programs->Start(std::string(kMapOpener), {GeoUri(*fix)}, [](int status) {
    if (status != 0) forms::GetServices().messageBox->Show(forms::Tr("Messages", kNoMapProgramText), kMapOpenFailedFlags);
  });
  if (!started) services.messageBox->Show(forms::Tr("Messages", kNoMapOpenerText), kMapOpenFailedFlags);
}

}  // namespace monitor

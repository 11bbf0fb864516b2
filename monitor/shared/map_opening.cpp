#include "monitor/shared/map_opening.h"

#include <string>

#include "monitor/maplink/geo_uri.h"
#include "monitor/shared/run_state.h"
#include "platform/forms/services/services.h"

namespace monitor {

// How the opener ended tells whether a map program took the URI.
void MapOpening::geodisp_Click() {
  const std::optional<GeoPosition>& fix = runState().LastValidFix;
  if (!fix) return;
  forms::Services& services = forms::services();
  const bool started = services.programs->start(std::string(kMapOpener), {GeoUri(*fix)}, [](int status) {
    if (status != 0) forms::services().messageBox->show(kNoMapProgramText, kMapOpenFailedFlags);
  });
  if (!started) services.messageBox->show(kNoMapOpenerText, kMapOpenFailedFlags);
}

}  // namespace monitor

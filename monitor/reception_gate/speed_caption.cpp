/*
 * Reception writes the speed and its found flag into the run's port record, and the caption is
 * built from that record whenever it is asked for.
 */
#include "monitor/reception_gate/speed_caption.h"

#include "monitor/run_state/run_state.h"
#include "monitor/state/receiver_kind.h"
#include "platform/forms/services/translation.h"

namespace monitor {

void NoteSpeedInUse(int bitsPerSecond, bool found) {
  PortRun& run = RunPort();
  run.speedInUse = bitsPerSecond;
  run.speedFound = found;
}

std::string SpeedInUseCaption() {
  const PortRun& run = RunPort();
  const bool nmea = NmeaReceiverSelected(RunSettings().SelectedSpeed);
  // A noted speed of 0 gives no caption, even for NMEA.
  if (!nmea || run.speedInUse == 0) return {};
  return forms::Fill(run.speedFound ? forms::Tr("Form2", "受信中 %1bps") : forms::Tr("Form2", "速度探索中 %1bps"),
                     {std::to_string(run.speedInUse)});
}

}  // namespace monitor

#pragma once
// The NMEA speed caption of the settings window, from the speed reception
// notes in the run's port record (RunPort(), run_state.h).

#include <string>

namespace monitor {

// The speed an NMEA receiver is read at, and whether it was found (a
// sentence with a good checksum came at it) or is still being hunted.
void NoteSpeedInUse(int bitsPerSecond, bool found);
// What the settings window shows beside the NMEA option: empty for the
// IPS-3000.
std::string SpeedInUseCaption();

}  // namespace monitor

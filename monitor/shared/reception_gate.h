#pragma once
// When live reception may run, and its resumption after the settings window
// or a playback. The port is closed while the settings window is loaded and
// while a file plays; no received line is handled then, and the port opens
// again only when neither holds. The settings window's exits and the end of
// a playback resume through here, so the one check decides for all.

#include <string>

#include "monitor/shared/counter_colour.h"

namespace monitor {

// Neither the settings window is loaded nor a file plays (a playback chosen
// but not yet started leaves reception running).
bool ReceptionMayRun();

// What is being left when reception resumes: it is no obstacle then.
enum class Leaving { SettingsWindow, Playback };

// Lets pending window messages run, then, if reception may run apart from
// what is being left (and the main window is still there), opens the port
// and shows the counters running. False when the port stays closed.
bool ResumeReception(Leaving leaving);

// The speed an NMEA receiver is read at, and whether it was found (a
// sentence with a good checksum came at it) or is still being hunted.
void NoteSpeedInUse(int bitsPerSecond, bool found);
// What the settings window shows beside the NMEA option: empty for the
// IPS-3000.
std::string SpeedInUseCaption();

// Colours the line counters for the moment (counter_colour.h). A counter is
// repainted only when its colour changes.
void ShowCounterColours(CounterMoment moment);

// Opens the port for reception: every line is delivered as soon as the
// line goes quiet after it, not only when RxEvtSize bytes are waiting.
void OpenPort();

// Grows by one at every OpenPort, so that reception knows the bytes after
// it begin a new stream.
unsigned PortOpenings();
// When the port was last opened, on the run time's seconds-since-midnight
// clock: a hunt counts its time from there, not from the first event.
double PortOpenedAt();

}  // namespace monitor

#pragma once
// When live reception may run, and its resumption after the settings window
// or a playback. The port is closed while the settings window is loaded and
// while a file plays; no received line is handled then, and the port opens
// again only when neither holds. The settings window's exits and the end of
// a playback resume through here, so the one check decides for all.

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

}  // namespace monitor

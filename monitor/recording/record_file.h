#pragma once
// The record file: opening the file chosen in the file selection window for
// recording or playback. Reception writes the entries (StoreReceivedLine,
// monitor/receiver/line_store.h): each stored line exactly as cut from the
// delivered block, its own line end included, then CR LF; nothing else.

#include <optional>

#include "platform/forms/services/services.h"

namespace monitor {

// Opens RecordFilePath: for reading and starts the playback timer when a
// playback was chosen, else for appending (created when missing) with the
// stored-line count back at 0. Closes whatever file was open before and
// unloads the file selection window. A file that cannot be opened is told
// to the user; a recording then stops, a playback stays chosen. `found` is
// the file the window looked up at that path (nullopt: none was there): the
// open takes only that one, so a link or another file put in its place
// while the window asked a question is refused.
void OpenRecordFile(const std::optional<forms::FileIdentity>& found);

}  // namespace monitor

#pragma once
// The record file: opening the file chosen in the file selection window for
// recording or playback. Reception writes the entries (StoreReceivedLine,
// monitor/receiver/line_store.h): each stored line exactly as cut from the
// delivered block, its own line end included, then CR LF; nothing else.

namespace monitor {

// Opens RecordFilePath: for reading and starts the playback timer when a
// playback was chosen, else for appending (created when missing) with the
// stored-line count back at 0. Closes whatever file was open before and
// unloads the file selection window. A file that cannot be opened is told
// to the user; a recording then stops, a playback stays chosen.
void OpenRecordFile();

}  // namespace monitor

#pragma once
// What a playback tick does with the lines it reads, decided from the text
// alone.

#include <cstddef>
#include <string_view>

#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {

// Timer1's interval for `playbackSpeed` ticks a second, to the nearest
// millisecond (333 at speed 3, 167 at 6). Speeds outside 1..10 are taken as
// the nearest end of that range.
int PlaybackIntervalMs(int playbackSpeed);

// Lines read at each tick: the last of them is the one handled.
int LinesPerTick(int skipInterval);

// What one tick may read, so that the window answers whatever the file:
// a line longer than that (a picture, a sparse file of zeros) is read on
// across ticks. A tick of 500 records is far below either bound.
inline constexpr std::size_t kTickReadBytes = 1024 * 1024;
inline constexpr std::size_t kTickReadSliceBytes = 64 * 1024;  // the time is looked at between slices
inline constexpr double kTickReadSeconds = 0.1;
// Whether the tick has read its share, from the bytes left and the clock
// (seconds since midnight, which may pass midnight in between).
bool TickReadingSpent(std::size_t bytesLeft, double startedAt, double now);

inline constexpr std::string_view kPlaybackEndedText = forms::TrNoop("Messages", "記録ﾌｧｲﾙ再生が終了しました");
inline constexpr int kPlaybackEndedFlags = forms::kMbIconInformation;
// The file could not be read on (a medium taken out, a read error).
inline constexpr std::string_view kReadFailedText =
    forms::TrNoop("Messages", "記録ﾌｧｲﾙを読み込めません。再生を終了します。");
inline constexpr int kReadFailedFlags = forms::kMbIconStop;

}  // namespace monitor

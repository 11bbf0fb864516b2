#pragma once
// The file selection window's decisions: its mode and caption, the chosen
// path, and what its OK button does, from the lists' state, the name and
// the file system's answer about the file.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {

enum class FileWindowMode { Playback, Recording };

// Playback while a file is chosen for playback and nothing is recorded.
FileWindowMode ModeFor(int playbackActive, int recordingActive);
std::string_view CaptionFor(FileWindowMode mode);

// The pattern list, first entry selected at load. An entry may hold several
// patterns separated by ";".
inline constexpr std::array<std::string_view, 3> kFilePatterns{"*.IPS; *.NME", "*.LGX", "*.*"};

// The directory, "/" unless it already ends with one, then the name.
std::string JoinPath(std::string_view directory, std::string_view name);

// The path a typed name stands for: an absolute name as it is, "~" or a
// name from "~/" in `home` (when known), any other name in `directory`.
std::string ChosenPath(std::string_view directory, std::string_view name, std::string_view home);

// A name holding "*" or "?" is a pattern for the file list, not a file.
bool HasWildcard(std::string_view name);

// Steps 1 to 4 of the OK handling, tested in order; the first that holds is
// the whole handling. LookUpFile is step 5.
struct OkView {
  bool directoryHighlightMoved = false;  // dirF highlights another folder than its current one
  bool driveHighlightMoved = false;      // drvF highlights another drive than its current one
  std::string_view name;                 // txtFileName
};
enum class OkStep { OpenHighlightedDirectory, OpenHighlightedDrive, FocusEmptyName, ApplyNameAsPattern, LookUpFile };
OkStep FirstOkStep(const OkView& view);

// Step 5, from the length query's status and length. An existing empty file
// is used like any other: played (the playback ends at its first tick) or
// recorded into without the append question, since nothing is there to
// append to.
enum class LookUpOutcome {
  StartPlayback,
  ReportNotFound,   // "指定されたファイルが見つかりません"
  AskAppend,        // the file exists and has entries
  StartRecording,   // a new (or empty) file
  RejectName,       // the name cannot name a file (too long, a path through a file): typed again
  RejectNotAFile,   // a FIFO, a device or a socket: told, and the name typed again
  RejectDenied,     // a folder on the way this user may not search: told as an unreadable file is
  UnexpectedError,  // the query failed otherwise (the medium): the program ends
};
LookUpOutcome DecideLookUp(FileWindowMode mode, forms::FileStatus status, std::int64_t length);

enum class AppendAnswerAction { Append, RetypeName, HideWindow };
AppendAnswerAction ActOnAppendAnswer(forms::MessageBoxAnswer answer);

// A drive chosen in the drive list: `moveTo` is tried again for as long as
// it fails and the user answers Retry to the not-ready message. False when
// the user cancelled.
bool RetryWhileNotReady(const std::function<bool()>& moveTo, forms::MessageBoxService& box);

// Texts and message-box flags of the window and of the record file.
inline constexpr std::string_view kCaptionPlayback = forms::TrNoop("Form7", "ROVANTIS [読込みﾌｧｲﾙ設定]");
inline constexpr std::string_view kCaptionRecording = forms::TrNoop("Form7", "ROVANTIS [記録先ﾌｧｲﾙ設定]");
inline constexpr std::string_view kNotFoundText = forms::TrNoop("Messages", "指定されたファイルが見つかりません");
inline constexpr int kNotFoundFlags = forms::kMbIconExclamation;
inline constexpr std::string_view kAppendQuestion =
    forms::TrNoop("Messages", "指定されたファイルはすでに存在します。追加記録しますか？");
inline constexpr int kAppendQuestionFlags =
    forms::kMbYesNoCancel + forms::kMbIconExclamation + forms::kMbDefaultButton3;
inline constexpr std::string_view kUnexpectedErrorText =
    forms::TrNoop("Messages", "予期しないエラーです。プログラムを終了します");
inline constexpr int kUnexpectedErrorFlags = forms::kMbIconStop;
inline constexpr int kUnexpectedErrorExitCode = 1;
inline constexpr std::string_view kBadNameText = forms::TrNoop("Messages", "指定されたファイル名は使えません");
inline constexpr int kBadNameFlags = forms::kMbIconExclamation;
inline constexpr std::string_view kDriveNotReadyText = forms::TrNoop("Messages", "ディスクの準備ができていません");
inline constexpr int kDriveNotReadyFlags = forms::kMbRetryCancel;
// The chosen file could not be opened once the window had been hidden.
inline constexpr std::string_view kOpenFailedText = forms::TrNoop("Messages", "指定されたファイルを開けません");
inline constexpr int kOpenFailedFlags = forms::kMbIconStop;

// The open-failure message: the text, the path, and why where that is worth
// telling (something else than a regular file, or the file changed since it
// was looked up).
std::string OpenFailedMessage(std::string_view path, forms::FileStatus status);

}  // namespace monitor

/*
 * Holds the file window's decisions apart from the window itself: most functions turn plain values
 * into a mode, a path, a next step or a message. On OK, FirstOkStep settles what the click means;
 * for a name to look up, DecideLookUp turns the file's status and length into an outcome, and
 * ActOnAppendAnswer turns the append question's answer into an action. RetryWhileNotReady alone
 * shows a box.
 */
#include "monitor/recording/file_window_decisions.h"

namespace monitor {

FileWindowMode ModeFor(int playbackActive, int recordingActive) {
  // With both flags at 1 the mode is Recording.
  return playbackActive == 1 && recordingActive == 0 ? FileWindowMode::Playback : FileWindowMode::Recording;
}

std::string_view CaptionFor(FileWindowMode mode) {
  return mode == FileWindowMode::Playback ? kCaptionPlayback : kCaptionRecording;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // The root keeps its single slash: "/" and "a" give "/a".
  if (!path.ends_with('/')) path += '/';
  path += name;
  return path;
}

std::string ChosenPath(std::string_view directory, std::string_view name, std::string_view home) {
  if (name.starts_with('/')) return std::string(name);
  // With home "/home/u", "~/a" drops two characters and gives "/home/u/a", while "~" drops one and
  // gives "/home/u/". A name such as "~x" is joined to the directory like any other.
  if (!home.empty() && (name == "~" || name.starts_with("~/")))
    return JoinPath(home, name.substr(name.size() > 1 ? 2 : 1));
  return JoinPath(directory, name);
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

OkStep FirstOkStep(const OkView& view) {
  // The order matters: a moved highlight wins over whatever name is typed.
  if (view.directoryHighlightMoved) return OkStep::OpenHighlightedDirectory;
  if (view.driveHighlightMoved) return OkStep::OpenHighlightedDrive;
  if (view.name.empty()) return OkStep::FocusEmptyName;
  if (HasWildcard(view.name)) return OkStep::ApplyNameAsPattern;
  return OkStep::LookUpFile;
}

LookUpOutcome DecideLookUp(FileWindowMode mode, forms::FileStatus status, std::int64_t length) {
  const bool playback = mode == FileWindowMode::Playback;
  switch (status) {
    case forms::FileStatus::Ok:
      if (playback) return LookUpOutcome::StartPlayback;
      // An existing but empty file has nothing to lose, so recording starts without the append
      // question.
      return length > 0 ? LookUpOutcome::AskAppend : LookUpOutcome::StartRecording;
    case forms::FileStatus::NotFound: return playback ? LookUpOutcome::ReportNotFound : LookUpOutcome::StartRecording;
    case forms::FileStatus::BadName: return LookUpOutcome::RejectName;
    case forms::FileStatus::NotAFile: return LookUpOutcome::RejectNotAFile;
    case forms::FileStatus::AccessDenied: return LookUpOutcome::RejectDenied;
    default: return LookUpOutcome::UnexpectedError;
  }
}

AppendAnswerAction ActOnAppendAnswer(forms::MessageBoxAnswer answer) {
  switch (answer) {
    case forms::MessageBoxAnswer::Yes: return AppendAnswerAction::Append;
    case forms::MessageBoxAnswer::No: return AppendAnswerAction::RetypeName;
    default:  // Cancel, and Esc or the close box
      return AppendAnswerAction::HideWindow;
  }
}

std::string OpenFailedMessage(std::string_view path, forms::FileStatus status) {
  std::string text = forms::Tr("Messages", kOpenFailedText) + "\n\r" + std::string(path);
  if (status == forms::FileStatus::NotAFile) text += "\n\r" + forms::Tr("Messages", "（通常のファイルではありません）");
  if (status == forms::FileStatus::Changed) {
    text += "\n\r" + forms::Tr("Messages", "（確かめた後でファイルが置き換えられました）");
  }
  return text;
}

bool RetryWhileNotReady(const std::function<bool()>& moveTo, forms::MessageBoxService& box) {
  // The move is tried once before any box, then again after each Retry.
  while (!moveTo()) {
    if (box.Show(forms::Tr("Messages", kDriveNotReadyText), kDriveNotReadyFlags) != forms::MessageBoxAnswer::Retry)
      return false;
  }
  return true;
}

}  // namespace monitor

// The file selection window: the lists follow each other, the name box
// takes names and patterns, and OK hands an accepted file to OpenRecordFile.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "monitor/run_state/run_state.h"
#include "monitor/recording/file_window_decisions.h"
#include "monitor/recording/record_file.h"
#include "monitor/recording/recording_part.h"
#include "monitor/windows/windows.h"
#include "platform/forms/folder_listing.h"
#include "platform/forms/services/services.h"
#include "platform/forms/services/translation.h"

namespace monitor {
namespace {

// Copies the entries in list order into a plain vector, the form in which DriveOf takes the
// drives.
std::vector<std::string> Drives(forms::DriveList& list) {
  std::vector<std::string> drives;
  for (int i = 0; i < list.ListCount(); ++i) drives.push_back(list.List(i));
  return drives;
}

// What an unexpected failure of the file system leaves: the message, and the
// end of the program with every file closed first, so that all that was
// recorded is in its file.
void EndOnUnexpectedError() {
  forms::GetServices().messageBox->Show(forms::Tr("Messages", kUnexpectedErrorText), kUnexpectedErrorFlags);
  forms::GetServices().files->CloseAll();
  RunState().RecordFileNumber.reset();
  forms::EndProgram(kUnexpectedErrorExitCode);
}

// getenv gives a null pointer when HOME is unset, and a std::string must not be built from that;
// the empty string then stands for an unknown home folder.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

}  // namespace

void RecordingPart::Form_Load() {
  Form7& f = form7();
  for (std::string_view pattern : kFilePatterns) f.cboFileType.AddItem(pattern);
  f.cboFileType.SetListIndex(0);
  // Set directly, so the file list starts on the first pattern whether or not the selection above
  // raises cboFileType_Click.
  f.filF.SetPattern(kFilePatterns[0]);
  f.lblDirName.SetCaption(f.dirF.Path());
  const MonitorState& state = RunState();
  // The caption is chosen here, at load, from the run flags, so a caller has to set them before
  // showing the window, as loadfile_Click does.
  f.SetCaption(forms::Tr("Form7", CaptionFor(ModeFor(state.PlaybackActive, state.RecordingActive))));
}

void RecordingPart::cboFileType_Click() {
  Form7& f = form7();
  // A negative index means that no entry is selected; the file list then keeps its pattern.
  if (f.cboFileType.ListIndex() >= 0) f.filF.SetPattern(f.cboFileType.Text());
}

// Passes the folder on to the file list and the label. A drive change reaches them this way too,
// since drvF_Change only moves dirF.
void RecordingPart::dirF_Change() {
  Form7& f = form7();
  f.filF.SetPath(f.dirF.Path());
  f.lblDirName.SetCaption(f.dirF.Path());
}

// A drive on this system is a root or a medium's mount point; the directory
// list moves to it unless it is already on that drive (as after a Cancel
// below, which turns the drive list back to the directory's drive).
void RecordingPart::drvF_Change() {
  Form7& f = form7();
  const std::string drive = f.drvF.Drive();
  if (drive.empty() || forms::DriveOf(Drives(f.drvF), f.dirF.Path()) == drive) return;
  // Each Retry runs the lambda again, and any result other than Ok counts as not ready.
  const bool moved = RetryWhileNotReady([&] { return f.dirF.SetPath(drive) == forms::DirList::Result::Ok; },
                                        *forms::GetServices().messageBox);
  // SetDrive gets the directory list's whole path here, which may be a folder below the drive's
  // root.
  if (!moved) f.drvF.SetDrive(f.dirF.Path());
}

void RecordingPart::filF_Click() {
  Form7& f = form7();
  f.txtFileName.SetText(f.filF.FileName());
}

void RecordingPart::filF_DblClick() {
  Form7& f = form7();
  f.txtFileName.SetText(f.filF.FileName());
  // The name must be in the box first, because cmdOK_Click reads it from there. The double click
  // goes through all the OK steps, so a moved folder or drive highlight still comes before the
  // file.
  cmdOK_Click();
}

void RecordingPart::txtFileName_GotFocus() { form7().txtFileName.SelectAll(); }

void RecordingPart::txtFileName_LostFocus() {
  Form7& f = form7();
  const std::string name = f.txtFileName.Text();
  // A plain name leaves the pattern alone; only one with a wildcard refilters the list.
  if (HasWildcard(name)) f.filF.SetPattern(name);
}

// Works in two stages: FirstOkStep settles presses that only navigate, filter or ask for a name,
// and a press that passes it is looked up on the file system and decided by DecideLookUp. Each
// press ends in one outcome, so after opening a folder the user presses OK again to take the name.
void RecordingPart::cmdOK_Click() {
  Form7& f = form7();
  const std::string name = f.txtFileName.Text();
  const std::string highlightedFolder = f.dirF.List(f.dirF.ListIndex());
  const int driveIndex = f.drvF.ListIndex();
  const std::string highlightedDrive = driveIndex >= 0 ? f.drvF.List(driveIndex) : std::string();
  // An empty entry counts as no highlight. With dirF on /data and /data/log highlighted, the first
  // flag is true and OK opens that folder without looking at the name. The view only refers to
  // `name`, which must outlive it.
  const OkView view{!highlightedFolder.empty() && highlightedFolder != f.dirF.Path(),
                    !highlightedDrive.empty() && highlightedDrive != f.drvF.Drive(), name};
  switch (FirstOkStep(view)) {
    case OkStep::OpenHighlightedDirectory:
      f.dirF.SetPath(highlightedFolder);
      return;
    case OkStep::OpenHighlightedDrive:
      f.drvF.SetDrive(highlightedDrive);
      return;
    case OkStep::FocusEmptyName:
      f.txtFileName.SetFocus();
      return;
    case OkStep::ApplyNameAsPattern:
      f.filF.SetPattern(name);
      // The pattern stays in the box but selected, so the next typing replaces it.
      f.txtFileName.SelectAll();
      f.txtFileName.SetFocus();
      return;
    case OkStep::LookUpFile:
      break;
  }

  MonitorState& state = RunState();
  const std::string path = ChosenPath(f.dirF.Path(), name, HomeFolder());
  forms::FoundFile found;
  const forms::FileStatus status = forms::GetServices().files->LookUp(path, found);
  // Read before accept changes the flags. A new recording arrives with RecordingActive still 0,
  // and as long as no playback is chosen that counts as recording mode.
  const FileWindowMode mode = ModeFor(state.PlaybackActive, state.RecordingActive);
  // The open takes only the file looked up here, or, where none was, a new one.
  const std::optional<forms::FileIdentity> identity =
      status == forms::FileStatus::Ok ? std::optional(found.identity) : std::nullopt;
  // The order matters: OpenRecordFile takes the path from RecordFilePath and its mode from the
  // flags, so both must be set before the call. It may also show a message, by which time the
  // window is hidden, and it unloads the window at its end, so nothing here uses `f` afterwards.
  const auto accept = [&](bool recording) {
    state.RecordFilePath = path;
    f.Hide();
    if (recording) state.RecordingActive = 1;
    OpenRecordFile(identity);
  };
  // Keeps the window open with the refused name selected, ready to be overtyped.
  const auto retypeName = [&] {
    f.txtFileName.SelectAll();
    f.txtFileName.SetFocus();
  };
  switch (DecideLookUp(mode, status, found.length)) {
    case LookUpOutcome::StartPlayback:
      accept(false);
      return;
    case LookUpOutcome::StartRecording:
      accept(true);
      return;
    case LookUpOutcome::ReportNotFound:
      forms::GetServices().messageBox->Show(forms::Tr("Messages", kNotFoundText), kNotFoundFlags);
      retypeName();
      return;
    case LookUpOutcome::RejectName:
      forms::GetServices().messageBox->Show(forms::Tr("Messages", kBadNameText) + "\n\r" + path, kBadNameFlags);
      retypeName();
      return;
    case LookUpOutcome::RejectNotAFile:
    case LookUpOutcome::RejectDenied:
      // The status goes along so that the message can tell the reason.
      forms::GetServices().messageBox->Show(OpenFailedMessage(path, status), kOpenFailedFlags);
      retypeName();
      return;
    case LookUpOutcome::AskAppend:
      // The third button, Cancel, is the default, so a bare Enter does not answer Yes. Nothing has
      // been opened or closed yet, and the file open until now stays open unless the answer leads
      // to accept.
      switch (ActOnAppendAnswer(forms::GetServices().messageBox->Show(forms::Tr("Messages", kAppendQuestion), kAppendQuestionFlags))) {
        case AppendAnswerAction::Append:
          accept(true);
          return;
        case AppendAnswerAction::RetypeName:
          retypeName();
          return;
        case AppendAnswerAction::HideWindow:
          // Only hidden, not unloaded as by cmdCancel_Click.
          f.Hide();
          return;
      }
      return;
    case LookUpOutcome::UnexpectedError:
      EndOnUnexpectedError();
      return;
  }
}

void RecordingPart::cmdCancel_Click() { form7().Unload(); }

// Makes the same lookup and decision as cmdOK_Click, but with the mode fixed to playback and
// without touching the file window's name box.
void RecordingPart::PlayFile(const std::string& path) {
  MonitorState& state = RunState();
  forms::FoundFile found;
  const forms::FileStatus status = forms::GetServices().files->LookUp(path, found);
  const auto refuse = [&](std::string_view text, int flags, const std::string& shown) {
    forms::GetServices().messageBox->Show(std::string(text) + "\n\r" + shown, flags);
  };
  switch (DecideLookUp(FileWindowMode::Playback, status, found.length)) {
    case LookUpOutcome::StartPlayback:
      // Both flags are needed before OpenRecordFile: ModeFor yields playback only while nothing is
      // recorded, and a leftover RecordingActive would open the file for appending.
      state.RecordingActive = 0;
      state.PlaybackActive = 1;
      state.RecordFilePath = path;
      OpenRecordFile(found.identity);
      return;
    case LookUpOutcome::ReportNotFound:
      refuse(kNotFoundText, kNotFoundFlags, path);
      return;
    case LookUpOutcome::RejectName:
      refuse(kBadNameText, kBadNameFlags, path);
      return;
    case LookUpOutcome::RejectNotAFile:
      forms::GetServices().messageBox->Show(OpenFailedMessage(path, status), kOpenFailedFlags);
      return;
    default:
      EndOnUnexpectedError();
      return;
  }
}

}  // namespace monitor

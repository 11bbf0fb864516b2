// The file selection window: the lists follow each other, the name box
// takes names and patterns, and OK hands an accepted file to OpenRecordFile.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "monitor/shared/run_state.h"
#include "monitor/recording/file_window_decisions.h"
#include "monitor/recording/record_file.h"
#include "monitor/recording/recording_part.h"
#include "monitor/windows/windows.h"
#include "platform/forms/folder_listing.h"
#include "platform/forms/services/services.h"

namespace monitor {
namespace {

std::vector<std::string> Drives(forms::DriveList& list) {
  std::vector<std::string> drives;
  for (int i = 0; i < list.listCount(); ++i) drives.push_back(list.list(i));
  return drives;
}

// What an unexpected failure of the file system leaves: the message, and the
// end of the program with every file closed first, so that all that was
// recorded is in its file.
void EndOnUnexpectedError() {
  forms::services().messageBox->show(kUnexpectedErrorText, kUnexpectedErrorFlags);
  forms::services().files->closeAll();
  runState().RecordFileNumber.reset();
  forms::endProgram(kUnexpectedErrorExitCode);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : "";
}

}  // namespace

void RecordingPart::Form_Load() {
  Form7& f = form7();
  for (std::string_view pattern : kFilePatterns) f.cboFileType.addItem(pattern);
  f.cboFileType.setListIndex(0);
  f.filF.setPattern(kFilePatterns[0]);
  f.lblDirName.setCaption(f.dirF.path());
  const MonitorState& state = runState();
  f.setCaption(CaptionFor(ModeFor(state.PlaybackActive, state.RecordingActive)));
}

void RecordingPart::cboFileType_Click() {
  Form7& f = form7();
  if (f.cboFileType.listIndex() >= 0) f.filF.setPattern(f.cboFileType.text());
}

void RecordingPart::dirF_Change() {
  Form7& f = form7();
  f.filF.setPath(f.dirF.path());
  f.lblDirName.setCaption(f.dirF.path());
}

// A drive on this system is a root or a medium's mount point; the directory
// list moves to it unless it is already on that drive (as after a Cancel
// below, which turns the drive list back to the directory's drive).
void RecordingPart::drvF_Change() {
  Form7& f = form7();
  const std::string drive = f.drvF.drive();
  if (drive.empty() || forms::driveOf(Drives(f.drvF), f.dirF.path()) == drive) return;
  const bool moved = RetryWhileNotReady([&] { return f.dirF.setPath(drive) == forms::DirList::Result::Ok; },
                                        *forms::services().messageBox);
  if (!moved) f.drvF.setDrive(f.dirF.path());
}

void RecordingPart::filF_Click() {
  Form7& f = form7();
  f.txtFileName.setText(f.filF.fileName());
}

void RecordingPart::filF_DblClick() {
  Form7& f = form7();
  f.txtFileName.setText(f.filF.fileName());
  cmdOK_Click();
}

void RecordingPart::txtFileName_GotFocus() { form7().txtFileName.selectAll(); }

void RecordingPart::txtFileName_LostFocus() {
  Form7& f = form7();
  const std::string name = f.txtFileName.text();
  if (HasWildcard(name)) f.filF.setPattern(name);
}

void RecordingPart::cmdOK_Click() {
  Form7& f = form7();
  const std::string name = f.txtFileName.text();
  const std::string highlightedFolder = f.dirF.list(f.dirF.listIndex());
  const int driveIndex = f.drvF.listIndex();
  const std::string highlightedDrive = driveIndex >= 0 ? f.drvF.list(driveIndex) : std::string();
  const OkView view{!highlightedFolder.empty() && highlightedFolder != f.dirF.path(),
                    !highlightedDrive.empty() && highlightedDrive != f.drvF.drive(), name};
  switch (FirstOkStep(view)) {
    case OkStep::OpenHighlightedDirectory:
      f.dirF.setPath(highlightedFolder);
      return;
    case OkStep::OpenHighlightedDrive:
      f.drvF.setDrive(highlightedDrive);
      return;
    case OkStep::FocusEmptyName:
      f.txtFileName.setFocus();
      return;
    case OkStep::ApplyNameAsPattern:
      f.filF.setPattern(name);
      f.txtFileName.selectAll();
      f.txtFileName.setFocus();
      return;
    case OkStep::LookUpFile:
      break;
  }

  MonitorState& state = runState();
  const std::string path = ChosenPath(f.dirF.path(), name, HomeFolder());
  forms::FoundFile found;
  const forms::FileStatus status = forms::services().files->lookUp(path, found);
  const FileWindowMode mode = ModeFor(state.PlaybackActive, state.RecordingActive);
  // The open takes only the file looked up here, or, where none was, a new one.
  const std::optional<forms::FileIdentity> identity =
      status == forms::FileStatus::Ok ? std::optional(found.identity) : std::nullopt;
  const auto accept = [&](bool recording) {
    state.RecordFilePath = path;
    f.hide();
    if (recording) state.RecordingActive = 1;
    OpenRecordFile(identity);
  };
  const auto retypeName = [&] {
    f.txtFileName.selectAll();
    f.txtFileName.setFocus();
  };
  switch (DecideLookUp(mode, status, found.length)) {
    case LookUpOutcome::StartPlayback:
      accept(false);
      return;
    case LookUpOutcome::StartRecording:
      accept(true);
      return;
    case LookUpOutcome::ReportNotFound:
      forms::services().messageBox->show(kNotFoundText, kNotFoundFlags);
      retypeName();
      return;
    case LookUpOutcome::RejectName:
      forms::services().messageBox->show(std::string(kBadNameText) + "\n\r" + path, kBadNameFlags);
      retypeName();
      return;
    case LookUpOutcome::RejectNotAFile:
      forms::services().messageBox->show(OpenFailedMessage(path, status), kOpenFailedFlags);
      retypeName();
      return;
    case LookUpOutcome::AskAppend:
      switch (ActOnAppendAnswer(forms::services().messageBox->show(kAppendQuestion, kAppendQuestionFlags))) {
        case AppendAnswerAction::Append:
          accept(true);
          return;
        case AppendAnswerAction::RetypeName:
          retypeName();
          return;
        case AppendAnswerAction::HideWindow:
          f.hide();
          return;
      }
      return;
    case LookUpOutcome::UnexpectedError:
      EndOnUnexpectedError();
      return;
  }
}

void RecordingPart::cmdCancel_Click() { form7().unload(); }

}  // namespace monitor

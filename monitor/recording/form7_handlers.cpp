// The file selection window: the lists follow each other, the name box
// takes names and patterns, and OK hands an accepted file to OpenRecordFile.
#include <string>
#include <vector>

#include "monitor/receiver/run_state.h"
#include "monitor/recording/file_window_decisions.h"
#include "monitor/recording/record_file.h"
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
  forms::endProgram();
}

}  // namespace

void Form7::Form_Load() {
  for (std::string_view pattern : kFilePatterns) cboFileType.addItem(pattern);
  cboFileType.setListIndex(0);
  filF.setPattern(kFilePatterns[0]);
  lblDirName.setCaption(dirF.path());
  const MonitorState& state = runState();
  setCaption(CaptionFor(ModeFor(state.PlaybackActive, state.RecordingActive)));
}

void Form7::cboFileType_Click() {
  if (cboFileType.listIndex() >= 0) filF.setPattern(cboFileType.text());
}

void Form7::dirF_Change() {
  filF.setPath(dirF.path());
  lblDirName.setCaption(dirF.path());
}

// A drive on this system is a root or a medium's mount point; the directory
// list moves to it unless it is already on that drive (as after a Cancel
// below, which turns the drive list back to the directory's drive).
void Form7::drvF_Change() {
  const std::string drive = drvF.drive();
  if (drive.empty() || forms::driveOf(Drives(drvF), dirF.path()) == drive) return;
  const bool moved = RetryWhileNotReady([&] { return dirF.setPath(drive) == forms::DirList::Result::Ok; },
                                        *forms::services().messageBox);
  if (!moved) drvF.setDrive(dirF.path());
}

void Form7::filF_Click() { txtFileName.setText(filF.fileName()); }

void Form7::filF_DblClick() {
  txtFileName.setText(filF.fileName());
  cmdOK_Click();
}

void Form7::txtFileName_GotFocus() { txtFileName.selectAll(); }

void Form7::txtFileName_LostFocus() {
  const std::string name = txtFileName.text();
  if (HasWildcard(name)) filF.setPattern(name);
}

void Form7::cmdOK_Click() {
  const std::string name = txtFileName.text();
  const std::string highlightedFolder = dirF.list(dirF.listIndex());
  const int driveIndex = drvF.listIndex();
  const std::string highlightedDrive = driveIndex >= 0 ? drvF.list(driveIndex) : std::string();
  const OkView view{!highlightedFolder.empty() && highlightedFolder != dirF.path(),
                    !highlightedDrive.empty() && highlightedDrive != drvF.drive(), name};
  switch (FirstOkStep(view)) {
    case OkStep::OpenHighlightedDirectory:
      dirF.setPath(highlightedFolder);
      return;
    case OkStep::OpenHighlightedDrive:
      drvF.setDrive(highlightedDrive);
      return;
    case OkStep::FocusEmptyName:
      txtFileName.setFocus();
      return;
    case OkStep::ApplyNameAsPattern:
      filF.setPattern(name);
      txtFileName.selectAll();
      txtFileName.setFocus();
      return;
    case OkStep::LookUpFile:
      break;
  }

  MonitorState& state = runState();
  const std::string path = JoinPath(dirF.path(), name);
  std::int64_t length = 0;
  const forms::FileStatus found = forms::services().files->length(path, length);
  const FileWindowMode mode = ModeFor(state.PlaybackActive, state.RecordingActive);
  const auto accept = [&](bool recording) {
    state.RecordFilePath = path;
    hide();
    if (recording) state.RecordingActive = 1;
    OpenRecordFile();
  };
  const auto retypeName = [&] {
    txtFileName.selectAll();
    txtFileName.setFocus();
  };
  switch (DecideLookUp(mode, found, length)) {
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
    case LookUpOutcome::AskAppend:
      switch (ActOnAppendAnswer(forms::services().messageBox->show(kAppendQuestion, kAppendQuestionFlags))) {
        case AppendAnswerAction::Append:
          accept(true);
          return;
        case AppendAnswerAction::RetypeName:
          retypeName();
          return;
        case AppendAnswerAction::HideWindow:
          hide();
          return;
      }
      return;
    case LookUpOutcome::UnexpectedError:
      EndOnUnexpectedError();
      return;
  }
}

void Form7::cmdCancel_Click() { unload(); }

}  // namespace monitor

// The decisions of recording, playback and the file selection window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/recording/file_window_decisions.h"
#include "monitor/recording/playback_decisions.h"
#include "monitor/state/parsed_line.h"
#include "tests/support/test_services.h"

namespace monitor {
namespace {

using forms::FileStatus;
using forms::MessageBoxAnswer;

TEST(PlaybackInterval, NearestMillisecond) {
  const int expected[] = {1000, 500, 333, 250, 200, 167, 143, 125, 111, 100};
  for (int speed = 1; speed <= 10; ++speed)
    EXPECT_EQ(PlaybackIntervalMs(speed), expected[speed - 1]) << "speed " << speed;
  EXPECT_EQ(PlaybackIntervalMs(0), 1000);
  EXPECT_EQ(PlaybackIntervalMs(11), 100);
  EXPECT_EQ(LinesPerTick(0), 1);
  EXPECT_EQ(LinesPerTick(499), 500);
}

TEST(PlayedLine, Kinds) {
  const std::string record = "SONY" + std::string(104, 'x');
  struct Row {
    const char* name;
    std::string line;
    LineKind kind;
  };
  const Row rows[] = {
      {"empty", "", LineKind::Other},
      {"IPS-3000 record", record, LineKind::Ips},
      {"record one short", record.substr(0, 107), LineKind::Other},
      {"record one long", record + "x", LineKind::Other},
      {"record with its live CR LF", record + "\r\n", LineKind::Other},
      {"108 characters not from SONY", "sony" + std::string(104, 'x'), LineKind::Other},
      {"$GPRMC", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", LineKind::Rmc},
      {"$GPRMC alone", "$GPRMC", LineKind::Rmc},
      {"other sentence", "$GPVTG,054.7,T", LineKind::Other},
      {"a blank", " ", LineKind::Other},
  };
  for (const Row& r : rows) EXPECT_EQ(ParsePlayedLine(r.line).kind, r.kind) << r.name;
}

TEST(FileWindow, ModeAndCaption) {
  struct Row {
    int playback, recording;
    FileWindowMode mode;
  };
  // Playback is chosen only for playback set with recording clear. Recording wins when both are
  // set and is also the answer when neither is.
  const Row rows[] = {
      {1, 0, FileWindowMode::Playback},
      {0, 0, FileWindowMode::Recording},
      {0, 1, FileWindowMode::Recording},
      {1, 1, FileWindowMode::Recording},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(ModeFor(r.playback, r.recording), r.mode) << r.playback << r.recording;
  }
  // The captions must match byte for byte, including the half-width katakana in the word for file;
  // the full-width spelling would fail.
  EXPECT_EQ(CaptionFor(FileWindowMode::Playback), "ROVANTIS [読込みﾌｧｲﾙ設定]");
  EXPECT_EQ(CaptionFor(FileWindowMode::Recording), "ROVANTIS [記録先ﾌｧｲﾙ設定]");
}

TEST(FileWindow, PathJoin) {
  // A slash is added only when the folder does not already end in one, so the root gives
  // "/TRIP.IPS" and not "//TRIP.IPS".
  EXPECT_EQ(JoinPath("/", "TRIP.IPS"), "/TRIP.IPS");
  EXPECT_EQ(JoinPath("/media/gps", "TRIP.IPS"), "/media/gps/TRIP.IPS");
  EXPECT_EQ(JoinPath("/media/gps/", "TRIP.IPS"), "/media/gps/TRIP.IPS");
  EXPECT_EQ(JoinPath("/a b", "x y.IPS"), "/a b/x y.IPS");
}

TEST(FileWindow, TypedNamesFromTheRootOrHome) {
  struct Row {
    const char* name;
    const char* home;
    const char* path;
  };
  // The current folder is "/work" in each row. A name that starts with a slash replaces it, and
  // "~" stands for the home folder only when alone or followed by a slash, so "~other" is an
  // ordinary folder name below "/work". A lone "~" is home joined to an empty rest, which leaves
  // the closing slash in "/home/u/".
  const Row rows[] = {
      {"TRIP.IPS", "/home/u", "/work/TRIP.IPS"},
      {"/media/usb/TRIP.IPS", "/home/u", "/media/usb/TRIP.IPS"},
      {"~/TRIP.IPS", "/home/u", "/home/u/TRIP.IPS"},
      {"~/TRIP.IPS", "/", "/TRIP.IPS"},
      {"~", "/home/u", "/home/u/"},
      {"~other/TRIP.IPS", "/home/u", "/work/~other/TRIP.IPS"},
      {"~/TRIP.IPS", "", "/work/~/TRIP.IPS"},  // no home known: a folder named "~"
      {"gps/TRIP.IPS", "/home/u", "/work/gps/TRIP.IPS"},
  };
  for (const Row& r : rows) EXPECT_EQ(ChosenPath("/work", r.name, r.home), r.path) << r.name << " home " << r.home;
}

TEST(FileWindow, OkStepsInOrder) {
  struct Row {
    bool dir, drive;
    const char* name;
    OkStep step;
  };
  // The first row sets both flags to show that the directory is dealt with before the drive; the
  // name counts only when neither is set. Then an empty name is caught, then "*" or "?" makes it a
  // pattern, and what remains is looked up. Names are not trimmed here: a single blank is looked
  // up as a file.
  const Row rows[] = {
      {true, true, "", OkStep::OpenHighlightedDirectory},
      {false, true, "", OkStep::OpenHighlightedDrive},
      {false, false, "", OkStep::FocusEmptyName},
      {false, false, "*.NME", OkStep::ApplyNameAsPattern},
      {false, false, "TRIP?.IPS", OkStep::ApplyNameAsPattern},
      {false, false, "TRIP.IPS", OkStep::LookUpFile},
      {false, false, " ", OkStep::LookUpFile},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(FirstOkStep({r.dir, r.drive, r.name}), r.step) << r.dir << r.drive << " '" << r.name << "'";
  }
}

TEST(FileWindow, LookUpOutcomes) {
  using enum LookUpOutcome;
  struct Row {
    FileWindowMode mode;
    FileStatus status;
    std::int64_t length;
    LookUpOutcome outcome;
  };
  const Row rows[] = {
      {FileWindowMode::Playback, FileStatus::Ok, 220, StartPlayback},
      {FileWindowMode::Playback, FileStatus::Ok, 0, StartPlayback},
      {FileWindowMode::Playback, FileStatus::NotFound, 0, ReportNotFound},
      {FileWindowMode::Playback, FileStatus::NotReady, 0, UnexpectedError},
      {FileWindowMode::Recording, FileStatus::Ok, 1, AskAppend},
      {FileWindowMode::Recording, FileStatus::Ok, 0, StartRecording},
      {FileWindowMode::Recording, FileStatus::NotFound, 0, StartRecording},
      {FileWindowMode::Recording, FileStatus::AccessDenied, 0, RejectDenied},
      {FileWindowMode::Playback, FileStatus::AccessDenied, 0, RejectDenied},
      {FileWindowMode::Recording, FileStatus::Failed, 0, UnexpectedError},
      {FileWindowMode::Playback, FileStatus::BadName, 0, RejectName},
      {FileWindowMode::Recording, FileStatus::BadName, 0, RejectName},
      {FileWindowMode::Playback, FileStatus::NotAFile, 0, RejectNotAFile},
      {FileWindowMode::Recording, FileStatus::NotAFile, 0, RejectNotAFile},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(DecideLookUp(r.mode, r.status, r.length), r.outcome)
        << (r.mode == FileWindowMode::Playback ? "playback " : "recording ") << static_cast<int>(r.status) << " "
        << r.length;
  }
  EXPECT_EQ(ActOnAppendAnswer(MessageBoxAnswer::Yes), AppendAnswerAction::Append);
  EXPECT_EQ(ActOnAppendAnswer(MessageBoxAnswer::No), AppendAnswerAction::RetypeName);
  EXPECT_EQ(ActOnAppendAnswer(MessageBoxAnswer::Cancel), AppendAnswerAction::HideWindow);
  EXPECT_EQ(kAppendQuestionFlags, 563);
}

TEST(FileWindow, ADriveThatIsNotReadyIsTriedAgainOnRetry) {
  struct Row {
    const char* name;
    int failures;  // before the drive answers
    std::vector<MessageBoxAnswer> answers;
    bool moved;
    int tries;
  };
  const Row rows[] = {
      {"ready at once", 0, {}, true, 1},
      {"ready on the second retry", 2, {MessageBoxAnswer::Retry, MessageBoxAnswer::Retry}, true, 3},
      {"cancelled", 5, {MessageBoxAnswer::Retry, MessageBoxAnswer::Cancel}, false, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    forms::ScriptedMessageBoxService box;
    box.Script(r.answers);
    int tries = 0;
    EXPECT_EQ(RetryWhileNotReady([&] { return ++tries > r.failures; }, box), r.moved);
    EXPECT_EQ(tries, r.tries);
    ASSERT_EQ(box.Log().size(), r.answers.size());
    for (const auto& shown : box.Log()) {
      EXPECT_EQ(shown.text, "ディスクの準備ができていません");
      EXPECT_EQ(shown.flags, 5);
    }
  }
}

}  // namespace
}  // namespace monitor

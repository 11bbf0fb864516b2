// Recording and the file selection window: which lines are stored, the
// file's bytes, appending, closing, a failing write, and every way through
// the window's OK button.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "monitor/receiver/line_store.h"
#include "platform/forms/widget_access.h"
#include "tests/monitor/recording/monitor_fixture.h"
#include "tests/monitor/state/ips_test_record.h"
#include "tests/platform/forms/services/file_size_limit.h"
#include "tests/support/forwarding_file_table.h"

namespace monitor_test {
namespace {

using forms::MessageBoxAnswer;
using forms::testing::ReadBytes;
using forms::testing::WriteBytes;
using monitor::RunSettings;
using monitor::RunState;

constexpr char kRmc[] = "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A";

// Reaches recording the way a user does, through the menu item, the file window and its OK. Lines
// are then mostly given straight to StoreReceivedLine, which needs no serial data.
class Recording : public MonitorFixture {
 protected:
  void Record(const std::string& name) { Choose(Main().newfile, dir_.Path(), name); }

  // The settings window confirmed with `skip` as the skip interval.
  void ConfirmSkipInterval(int skip) {
    // The value goes through the settings window, not straight into RunSettings, so the path from
    // the scroll bar to the line store is tested as well.
    Main().setope.Click();
    windows_.form2.HScroll1.SetValue(skip);
    windows_.form2.Command1.Click();
  }
};

// The text carries its own line end and the store adds another, so an entry in the file is
// followed by an empty line.
std::string Numbered(int n) { return "line " + std::to_string(n) + "\r\n"; }

TEST_F(Recording, OneLineInSkipIntervalPlusOneAfterAConfirm) {
  struct Row {
    int skip;
    std::string expected;
    const char* label6;
  };
  const Row rows[] = {
      {0,
       Numbered(1) + "\r\n" + Numbered(2) + "\r\n" + Numbered(3) + "\r\n" + Numbered(4) + "\r\n" + Numbered(5) +
           "\r\n" + Numbered(6) + "\r\n" + Numbered(7) + "\r\n",
       " 7"},
      {2, Numbered(1) + "\r\n" + Numbered(4) + "\r\n" + Numbered(7) + "\r\n", " 3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "SkipInterval " << r.skip);
    ConfirmSkipInterval(r.skip);
    const std::string name = "skip" + std::to_string(r.skip) + ".IPS";
    Record(name);
    ASSERT_EQ(RunState().RecordingActive, 1);
    for (int n = 1; n <= 7; ++n) monitor::StoreReceivedLine(Numbered(n));
    EXPECT_EQ(ReadBytes(dir_.File(name)), r.expected);
    EXPECT_EQ(Main().Label6.Caption(), r.label6);
    Main().fileclose.Click();
  }
}

// The scroll bar changes the interval at once, also below the count made.
TEST_F(Recording, ALoweredIntervalStoresTheNextLine) {
  ConfirmSkipInterval(5);
  Record("TRIP.IPS");
  for (int n = 1; n <= 5; ++n) monitor::StoreReceivedLine(Numbered(n));  // 1 stored, 4 skipped
  Main().setope.Click();
  windows_.form2.HScroll1.SetValue(2);
  // Command2 is pressed in place of the confirming Command1; the new interval holds all the same,
  // because moving the scroll bar has already set it.
  windows_.form2.Command2.Click();
  monitor::StoreReceivedLine(Numbered(6));
  EXPECT_EQ(ReadBytes(dir_.File("TRIP.IPS")), Numbered(1) + "\r\n" + Numbered(6) + "\r\n");
}

// Each entry is the line as cut from the block, line end included, then CR
// LF; bytes go through untranslated, and each is in the file at once.
TEST_F(Recording, EntriesAreTheLinesAsReceivedThenCrLf) {
  const std::string ips = monitor::testing::IpsRecord().Str() + "\r\n";
  const std::string highBytes = "$GPRMC,\x82\xa0\xff,\0x\r\n";
  Record("TRIP.IPS");
  std::string expected;
  // The third line has no line end. It still gets its CR LF, since the store appends that without
  // looking at how the line ends.
  for (const std::string& line : {ips, std::string(kRmc) + "\r\n", std::string("S"), highBytes}) {
    monitor::StoreReceivedLine(line);
    expected += line + "\r\n";
    EXPECT_EQ(ReadBytes(dir_.File("TRIP.IPS")), expected);
  }
  // A record has 108 characters; its own CR LF makes 110 and the one added by the store 112.
  EXPECT_EQ(ips.size() + 2, 112u);
  EXPECT_EQ(Main().Label6.Caption(), " 4");
}

TEST_F(Recording, NotRecordingStoresNothing) {
  // No file has been chosen, so the call has to return without touching the counters or the label.
  monitor::StoreReceivedLine("line\r\n");
  EXPECT_EQ(RunState().LineCounters, (std::array<std::int64_t, 3>{0, 0, 0}));
  EXPECT_EQ(Main().Label6.Caption(), "0");
}

TEST_F(Recording, AnExistingFileIsContinuedAndTheCounterStartsAgain) {
  WriteBytes(dir_.File("OLD.IPS"), "old entry\r\n\r\n");
  // A name that does not exist yet is opened without a question, so the one answer scripted
  // further down is used up by OLD.IPS.
  Record("NEW.IPS");
  monitor::StoreReceivedLine("a\r\n");
  monitor::StoreReceivedLine("b\r\n");
  ASSERT_EQ(Main().Label6.Caption(), " 2");

  // The answer has to be in place before OK is pressed, because the question is asked within that
  // click.
  services_.messageBox.Script({MessageBoxAnswer::Yes});
  Record("OLD.IPS");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text, "指定されたファイルはすでに存在します。追加記録しますか？");
  EXPECT_EQ(Shown()[0].flags, 563);
  // The counter goes back to 0 when the file is opened, but the caption is written when a line is
  // stored. For a while the two differ, 0 against 2.
  EXPECT_EQ(RunState().LineCounters[monitor::kLinesStored], 0);
  EXPECT_EQ(Main().Label6.Caption(), " 2") << "the old count stays until the first new entry";
  monitor::StoreReceivedLine("c\r\n");
  EXPECT_EQ(Main().Label6.Caption(), " 1");
  EXPECT_EQ(ReadBytes(dir_.File("OLD.IPS")), "old entry\r\n\r\nc\r\n\r\n");
  // Checked last, after c has been stored, to show that the line went to the newly chosen file
  // alone.
  EXPECT_EQ(ReadBytes(dir_.File("NEW.IPS")), "a\r\n\r\nb\r\n\r\n") << "the first file was closed";
  EXPECT_FALSE(windows_.form7.Loaded());
}

TEST_F(Recording, FilecloseWithNothingOpen) {
  // Yellow is set first, so that the dark colour found afterwards must come from the click and not
  // from the start state.
  Main().Label6.SetBackColor(monitor::shade::kYellow);
  Main().fileclose.Click();
  EXPECT_FALSE(Main().Timer1.Enabled());
  EXPECT_EQ(RunState().RecordingActive, 0);
  EXPECT_EQ(RunState().PlaybackActive, 0);
  EXPECT_EQ(Main().Label6.BackColor(), monitor::shade::kDarkOlive);
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(GetRequests().empty());
}

TEST_F(Recording, FilecloseEndsTheRecording) {
  Record("TRIP.IPS");
  monitor::StoreReceivedLine("a\r\n");
  Main().fileclose.Click();
  // Arrives after the close and must be ignored: neither stored nor an error.
  monitor::StoreReceivedLine("b\r\n");
  EXPECT_EQ(ReadBytes(dir_.File("TRIP.IPS")), "a\r\n\r\n");
  EXPECT_EQ(RunState().RecordingActive, 0);
  EXPECT_EQ(Main().Label6.BackColor(), monitor::shade::kDarkOlive);
}

// A file size limit stands in for a full disk: the third entry does not fit.
TEST_F(Recording, AFailingWriteStopsTheRecordingAndKeepsEveryEarlierEntry) {
  Record("TRIP.IPS");
  Main().Label6.SetBackColor(monitor::shade::kYellow);
  // An entry of 20 characters takes its own CR LF and the added CR LF, 24 bytes in all.
  const std::string entry(20, 'x');  // 24 bytes in the file
  {
    // Two entries take 48 of the 60 bytes. The third needs 72, so 12 of its bytes would still fit.
    // The braces end the limit before the checks run.
    const forms::testing::FileSizeLimit full(60);
    for (int i = 0; i < 3; ++i) monitor::StoreReceivedLine(entry + "\r\n");
  }

  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text, "記録ﾌｧｲﾙに書き込めません。記録を終了します。");
  EXPECT_EQ(Shown()[0].flags, 16);
  // Exactly 48 bytes are expected: a part of the third entry that reached the file must not stay
  // there.
  EXPECT_EQ(ReadBytes(dir_.File("TRIP.IPS")), entry + "\r\n\r\n" + entry + "\r\n\r\n");
  EXPECT_EQ(RunState().RecordingActive, 0);
  EXPECT_EQ(Main().Label6.Caption(), " 2") << "counts only what is in the file";
  EXPECT_EQ(Main().Label6.BackColor(), monitor::shade::kDarkOlive);
  // Writing would work again by now, as the limit is gone. The line is still not stored, because
  // the recording was ended by the failure.
  monitor::StoreReceivedLine("after\r\n");
  EXPECT_EQ(Shown().size(), 1u) << "the program goes on without trying again";
}

// A FIFO would hold the window in its open until a reader came, a device
// is no record: both are refused at once, and the name is there to retype.
TEST_F(Recording, SomethingElseThanARegularFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(dir_.File("PIPE.IPS").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", dir_.File("ZERO.IPS").c_str()), 0);
  struct Row {
    std::string folder, name;
  };
  // The three rows are a FIFO, a link that leads to a device, and a device named directly in its
  // own folder.
  const Row rows[] = {{dir_.Path(), "PIPE.IPS"}, {dir_.Path(), "ZERO.IPS"}, {"/dev", "full"}};
  // Recording has to come first. loadfile leaves PlaybackActive at 1 even after Cancel, and
  // newfile would then open the window in playback mode.
  for (forms::MenuItem* item : {&Main().newfile, &Main().loadfile}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name + (item == &Main().newfile ? " for recording" : " for playback"));
      // Each round counts its own boxes, so those of the round before are dropped.
      services_.messageBox.Clear();
      Choose(*item, r.folder, r.name);
      ASSERT_EQ(Shown().size(), 1u);
      EXPECT_EQ(Shown()[0].text, "指定されたファイルを開けません\n\r" + r.folder + "/" + r.name +
                                     "\n\r（通常のファイルではありません）");
      EXPECT_EQ(Shown()[0].flags, 16);
      EXPECT_TRUE(windows_.form7.Visible()) << "the name is there to type over";
      EXPECT_EQ(RunState().RecordingActive, 0);
      EXPECT_FALSE(Main().Timer1.Enabled());
      EXPECT_FALSE(RunState().RecordFileNumber);
      // Closes the window, which a refusal leaves open, so that the next round starts from the
      // menu item again.
      windows_.form7.cmdCancel.Click();
    }
  }
}

TEST_F(Recording, CaptionsFollowTheMode) {
  Main().newfile.Click();
  EXPECT_EQ(windows_.form7.Caption(), "ROVANTIS [記録先ﾌｧｲﾙ設定]");
  windows_.form7.cmdCancel.Click();
  EXPECT_FALSE(windows_.form7.Loaded());

  Main().loadfile.Click();
  EXPECT_EQ(windows_.form7.Caption(), "ROVANTIS [読込みﾌｧｲﾙ設定]");
  windows_.form7.cmdCancel.Click();
  EXPECT_EQ(RunState().PlaybackActive, 1) << "a cancelled playback choice stays chosen";
  EXPECT_FALSE(Main().Timer1.Enabled());

  // PlaybackActive is still 1 from the cancelled choice, and the caption follows that flag and not
  // the item that was clicked.
  Main().newfile.Click();
  EXPECT_EQ(windows_.form7.Caption(), "ROVANTIS [読込みﾌｧｲﾙ設定]");
}

TEST_F(Recording, TheWindowStartsWithTheFirstPatternAndFollowsTheLists) {
  WriteBytes(dir_.File("A.IPS"), "x");
  WriteBytes(dir_.File("b.nme"), "x");
  WriteBytes(dir_.File("C.LGX"), "x");
  Main().newfile.Click();
  monitor::Form7& f = windows_.form7;
  ASSERT_EQ(f.cboFileType.ListCount(), 3);
  EXPECT_EQ(f.cboFileType.List(0), "*.IPS; *.NME");
  EXPECT_EQ(f.cboFileType.List(1), "*.LGX");
  EXPECT_EQ(f.cboFileType.List(2), "*.*");
  EXPECT_EQ(f.cboFileType.ListIndex(), 0);
  ASSERT_EQ(f.dirF.SetPath(dir_.Path()), forms::DirList::Result::Ok);
  EXPECT_EQ(f.lblDirName.Caption(), dir_.Path());
  // The first entry holds two patterns parted by a semicolon, and letter case does not count:
  // b.nme matches *.NME. C.LGX stays out until the second entry is chosen.
  ASSERT_EQ(f.filF.ListCount(), 2);
  EXPECT_EQ(f.filF.List(0), "A.IPS");
  EXPECT_EQ(f.filF.List(1), "b.nme");
  f.cboFileType.SetListIndex(1);
  ASSERT_EQ(f.filF.ListCount(), 1);
  EXPECT_EQ(f.filF.List(0), "C.LGX");
  // Selecting a file in the list copies its name to the name box, where OK takes it from.
  f.filF.SetListIndex(0);
  EXPECT_EQ(f.txtFileName.Text(), "C.LGX");
}

TEST_F(Recording, APatternAsTheNameFiltersTheListAndOpensNothing) {
  WriteBytes(dir_.File("A.IPS"), "x");
  WriteBytes(dir_.File("B.NME"), "x");
  WriteBytes(dir_.File("c.nme"), "x");
  // OK treats a name with a wildcard as a filter for the file list. No file is looked for or
  // created, and the window stays open for a choice.
  Choose(Main().newfile, dir_.Path(), "*.NME");
  monitor::Form7& f = windows_.form7;
  EXPECT_TRUE(f.Visible());
  ASSERT_EQ(f.filF.ListCount(), 2);
  EXPECT_EQ(f.filF.List(0), "B.NME");
  EXPECT_EQ(f.filF.List(1), "c.nme");
  EXPECT_EQ(RunState().RecordingActive, 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(Recording, TheNameBoxSelectsOnFocusAndHandsPatternsToTheFileList) {
  WriteBytes(dir_.File("A.IPS"), "x");
  WriteBytes(dir_.File("B.LGX"), "x");
  Main().newfile.Click();
  monitor::Form7& f = windows_.form7;
  QWidget* window = forms::inspect::WindowOf(f);
  // Qt gives widgets the keyboard focus only in an active window, and activation may take a while,
  // so the test waits for it before it relies on focus changes.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  ASSERT_EQ(f.dirF.SetPath(dir_.Path()), forms::DirList::Result::Ok);
  auto* box = static_cast<QLineEdit*>(forms::inspect::WidgetOf(f, "txtFileName"));

  f.txtFileName.SetText("TRIP.IPS");
  // The focus is taken away and given back, since it is the arrival of the focus that selects the
  // text.
  f.cboFileType.SetFocus();
  f.txtFileName.SetFocus();
  EXPECT_EQ(box->selectedText(), "TRIP.IPS");
  f.cboFileType.SetFocus();
  EXPECT_EQ(f.filF.Pattern(), "*.IPS; *.NME") << "a plain name is no pattern";

  f.txtFileName.SetFocus();
  f.txtFileName.SetText("*.lgx");
  // Leaving the box is what hands a pattern to the list. A plain name such as TRIP.IPS left the
  // old pattern in place above.
  f.cboFileType.SetFocus();
  EXPECT_EQ(f.filF.Pattern(), "*.lgx");
  ASSERT_EQ(f.filF.ListCount(), 1);
  EXPECT_EQ(f.filF.List(0), "B.LGX");
}

TEST_F(Recording, AnEmptyNameOpensNothing) {
  Choose(Main().newfile, dir_.Path(), "");
  EXPECT_TRUE(windows_.form7.Visible());
  EXPECT_EQ(RunState().RecordingActive, 0);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(Recording, AHighlightedFolderIsOpenedFirst) {
  std::filesystem::create_directory(dir_.File("sub"));
  Main().newfile.Click();
  monitor::Form7& f = windows_.form7;
  ASSERT_EQ(f.dirF.SetPath(dir_.Path()), forms::DirList::Result::Ok);
  ASSERT_EQ(f.dirF.ListCount(), 1);
  // This highlights the folder without entering it, so the list's path differs from the
  // highlighted entry and the first OK is spent on entering it.
  f.dirF.SetListIndex(0);
  f.txtFileName.SetText("TRIP.IPS");
  f.cmdOK.Click();
  EXPECT_EQ(f.dirF.Path(), dir_.File("sub"));
  EXPECT_EQ(f.lblDirName.Caption(), dir_.File("sub"));
  EXPECT_EQ(RunState().RecordingActive, 0) << "the OK of a folder opens only the folder";
  // The folder is now the current one, so the same button with the same name opens the file this
  // time.
  f.cmdOK.Click();
  EXPECT_EQ(RunState().RecordFilePath, dir_.File("sub") + "/TRIP.IPS");
  EXPECT_EQ(RunState().RecordingActive, 1);
}

TEST_F(Recording, ANewFileIsCreatedWithoutAQuestion) {
  Choose(Main().newfile, dir_.Path(), "NEW.IPS");
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(std::filesystem::exists(dir_.File("NEW.IPS")));
  EXPECT_EQ(RunState().RecordFilePath, dir_.File("NEW.IPS"));
  EXPECT_EQ(RunState().RecordingActive, 1);
  EXPECT_FALSE(windows_.form7.Loaded());
  // Opening the file does not write the caption; the first stored line does.
  EXPECT_EQ(Main().Label6.Caption(), "0");
  monitor::StoreReceivedLine("x\r\n");
  EXPECT_EQ(Main().Label6.Caption(), " 1");
}

TEST_F(Recording, TheAppendQuestionsThreeAnswers) {
  WriteBytes(dir_.File("OLD.IPS"), "old\r\n");
  // The answers are used in order: No for the first OK, Cancel for the second.
  services_.messageBox.Script({MessageBoxAnswer::No, MessageBoxAnswer::Cancel});
  Choose(Main().newfile, dir_.Path(), "OLD.IPS");
  monitor::Form7& f = windows_.form7;
  EXPECT_TRUE(f.Visible()) << "No: the name is there to type over";
  EXPECT_EQ(RunState().RecordingActive, 0);

  // The window was not closed by No, so OK can be pressed again with the name still in the box.
  f.cmdOK.Click();
  EXPECT_EQ(Shown().size(), 2u);
  EXPECT_TRUE(f.Loaded() && !f.Visible()) << "Cancel: hidden, still loaded";
  EXPECT_EQ(RunState().RecordingActive, 0);
  Main().newfile.Click();
  // Cancel hid the window without unloading it. A window loaded afresh would not have kept the
  // typed name.
  EXPECT_EQ(f.txtFileName.Text(), "OLD.IPS") << "shown again without its load steps";
  EXPECT_EQ(ReadBytes(dir_.File("OLD.IPS")), "old\r\n");
}

// The question takes the user's time: a link put at the name meanwhile
// (to a file the user never chose) is not followed by the Yes.
class SwapDuringQuestion final : public forms::MessageBoxService {
 public:
  explicit SwapDuringQuestion(std::function<void()> swap) : swap_(std::move(swap)) {}
  forms::MessageBoxAnswer Show(std::string_view text, int) override {
    shown.emplace_back(text);
    // The text is added to the list first, so a size of 1 means the first box; the action runs
    // once however many boxes follow.
    if (shown.size() == 1) swap_();
    return forms::MessageBoxAnswer::Yes;
  }
  std::vector<std::string> shown;

 private:
  std::function<void()> swap_;
};

TEST_F(Recording, TheAppendAnswerHoldsOnlyForTheFileAskedAbout) {
  WriteBytes(dir_.File("OLD.IPS"), "old\r\n");
  WriteBytes(dir_.File("VICTIM"), "victim\r\n");
  SwapDuringQuestion boxes([&] {
    // The name is freed before the link is made, because symlink fails when its target name
    // already exists.
    unlink(dir_.File("OLD.IPS").c_str());
    ASSERT_EQ(symlink(dir_.File("VICTIM").c_str(), dir_.File("OLD.IPS").c_str()), 0);
  });
  // The service is a plain pointer to an object of this test, so it is set back before the test
  // ends; otherwise it would point to a destroyed object.
  forms::GetServices().messageBox = &boxes;
  Choose(Main().newfile, dir_.Path(), "OLD.IPS");
  // Had the link been followed, this line would be at the end of VICTIM. As the recording was
  // never started, it goes nowhere.
  monitor::StoreReceivedLine("new\r\n");
  forms::GetServices().messageBox = &services_.messageBox;
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0], "指定されたファイルはすでに存在します。追加記録しますか？");
  EXPECT_EQ(boxes.shown[1], "指定されたファイルを開けません\n\r" + dir_.File("OLD.IPS") +
                                "\n\r（確かめた後でファイルが置き換えられました）");
  EXPECT_EQ(RunState().RecordingActive, 0);
  EXPECT_EQ(ReadBytes(dir_.File("VICTIM")), "victim\r\n");
}

TEST_F(Recording, AMissingFileCannotBePlayed) {
  Choose(Main().loadfile, dir_.Path(), "NONE.IPS");
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text, "指定されたファイルが見つかりません");
  EXPECT_EQ(Shown()[0].flags, 48);
  EXPECT_TRUE(windows_.form7.Visible());
  EXPECT_FALSE(Main().Timer1.Enabled());
  // The mode stays chosen although nothing plays; the timer, not this flag, shows whether a
  // playback runs.
  EXPECT_EQ(RunState().PlaybackActive, 1);
}

// A folder's name counts as no file for the length query, so the open
// itself is what fails.
TEST_F(Recording, AFileThatCannotBeOpenedIsToldAndRecordingStops) {
  // A recording is under way when the new choice fails, so the test can show that the old one is
  // not quietly continued.
  Record("TRIP.IPS");
  monitor::StoreReceivedLine("kept\r\n");
  Main().Label6.SetBackColor(monitor::shade::kYellow);
  std::filesystem::create_directory(dir_.File("FOLDER.IPS"));
  Choose(Main().newfile, dir_.Path(), "FOLDER.IPS");
  // A single box: the folder is taken for a new name, so no question about appending comes before
  // the failed open.
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text, "指定されたファイルを開けません\n\r" + dir_.File("FOLDER.IPS"));
  EXPECT_EQ(Shown()[0].flags, 16);
  EXPECT_EQ(RunState().RecordingActive, 0);
  EXPECT_EQ(Main().Label6.BackColor(), monitor::shade::kDarkOlive);
  // After a failed open the window is unloaded, whereas a refused file type or an unusable name
  // leaves it open for typing.
  EXPECT_FALSE(windows_.form7.Loaded());
  monitor::StoreReceivedLine("not stored\r\n");
  EXPECT_EQ(ReadBytes(dir_.File("TRIP.IPS")), "kept\r\n\r\n");
  EXPECT_EQ(Shown().size(), 1u);
}

// What the user types is the user's input: a name the file system cannot
// use is told and typed again, while reception and the recording go on.
TEST_F(Recording, ANameThatCannotBeUsedIsTypedAgain) {
  Record("TRIP.IPS");
  WriteBytes(dir_.File("plain"), "x");
  // The first name uses a plain file as a folder. The second has 304 characters, above the 255
  // that common Linux file systems allow for one name. The third has 5008, above the 4096 of a
  // Linux path, even though slashes divide its beginning.
  const std::string names[] = {"plain/TRIP.IPS", std::string(300, 'n') + ".IPS",
                               std::string(5000, 'd').insert(200, "/").insert(400, "/") + "/T.IPS"};
  // Recording comes first here too: clicking loadfile ends a running recording, and the mode would
  // stay on playback for a later newfile.
  for (forms::MenuItem* item : {&Main().newfile, &Main().loadfile}) {
    for (const std::string& name : names) {
      // Cuts the very long names down to 40 characters to keep the failure output readable.
      SCOPED_TRACE(name.substr(0, 40));
      services_.messageBox.Clear();
      Choose(*item, dir_.Path(), name);
      ASSERT_EQ(Shown().size(), 1u);
      EXPECT_EQ(Shown()[0].text, "指定されたファイル名は使えません\n\r" + dir_.File(name));
      EXPECT_EQ(Shown()[0].flags, 48);
      EXPECT_FALSE(forms::ProgramEnded());
      monitor::Form7& f = windows_.form7;
      EXPECT_TRUE(f.Visible());
      EXPECT_EQ(static_cast<QLineEdit*>(forms::inspect::WidgetOf(f, "txtFileName"))->selectedText().toStdString(), name)
          << "selected for typing over";
      f.cmdCancel.Click();
    }
    // Checked for the recording round alone, since choosing playback stops the recording before
    // any name is typed.
    if (item == &Main().newfile) {
      monitor::StoreReceivedLine("still recorded\r\n");
      EXPECT_EQ(ReadBytes(dir_.File("TRIP.IPS")), "still recorded\r\n\r\n");
    }
  }
}

class FailingLookUp final : public forms::testing::ForwardingFileTable {
 public:
  FailingLookUp(forms::FileTable& inner, int error) : ForwardingFileTable(inner), error_(error) {}
  forms::FileStatus LookUp(const std::string&, forms::FoundFile&) override {
    return forms::FileStatusFromErrno(error_);
  }

 private:
  int error_;
};

// A folder on the way that this user may not search (as a normal user, a
// name inside a root-only folder; root passes, so the answer is given),
// a link loop or a path through a file: told, and the name typed again,
// while the recording goes on.
TEST_F(Recording, ANameThatCannotBeReachedIsRefusedAndTheRecordingGoesOn) {
  const struct {
    int error;
    const char* text;
    int flags;
  } rows[] = {
      {EACCES, "指定されたファイルを開けません\n\r", 16},
      {ENOTDIR, "指定されたファイル名は使えません\n\r", 48},
      {ELOOP, "指定されたファイル名は使えません\n\r", 48},
  };
  Record("TRIP.IPS");
  for (forms::MenuItem* item : {&Main().newfile, &Main().loadfile}) {
    for (const auto& r : rows) {
      SCOPED_TRACE(std::strerror(r.error));
      services_.messageBox.Clear();
      FailingLookUp failing(services_.files, r.error);
      forms::GetServices().files = &failing;
      Choose(*item, dir_.Path(), "HIDDEN.IPS");
      forms::GetServices().files = &services_.files;
      ASSERT_EQ(Shown().size(), 1u);
      EXPECT_EQ(Shown()[0].text, r.text + dir_.File("HIDDEN.IPS"));
      EXPECT_EQ(Shown()[0].flags, r.flags);
      EXPECT_FALSE(forms::ProgramEnded());
      EXPECT_TRUE(windows_.form7.Visible());
      windows_.form7.cmdCancel.Click();
    }
    if (item == &Main().newfile) {
      monitor::StoreReceivedLine("still recorded\r\n");
      EXPECT_EQ(ReadBytes(dir_.File("TRIP.IPS")), "still recorded\r\n\r\n");
    }
  }
}

// A look-up that fails for another reason than the name (here EIO, as from
// a failing medium) still ends the program, with every file closed and an
// exit status that says so.
TEST_F(Recording, AFailingFileSystemEndsTheProgramWithTheFilesClosed) {
  Record("TRIP.IPS");
  monitor::StoreReceivedLine("kept\r\n");
  FailingLookUp failing(services_.files, EIO);
  forms::GetServices().files = &failing;
  Choose(Main().newfile, dir_.Path(), "OTHER.IPS");
  forms::GetServices().files = &services_.files;
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text, "予期しないエラーです。プログラムを終了します");
  EXPECT_EQ(Shown()[0].flags, 16);
  EXPECT_TRUE(forms::ProgramEnded());
  EXPECT_NE(forms::ProgramExitCode(), 0);
  EXPECT_EQ(services_.files.FreeFile(), 1) << "every file is closed";
  EXPECT_EQ(ReadBytes(dir_.File("TRIP.IPS")), "kept\r\n\r\n");
}

// Names typed as Linux users type them: from the root, or from the home
// folder, whatever folder the window shows.
TEST_F(Recording, AbsoluteAndHomeNamesAreTakenAsTheyAre) {
  const forms::testing::TempDir home;
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome != nullptr ? oldHome : "";
  setenv("HOME", home.Path().c_str(), 1);
  const forms::testing::TempDir elsewhere;
  struct Row {
    std::string typed, opened;
  };
  const Row rows[] = {
      {elsewhere.File("TRIP.IPS"), elsewhere.File("TRIP.IPS")},
      {"~/HOME.IPS", home.File("HOME.IPS")},
      {"~x.IPS", dir_.File("~x.IPS")},  // no home folder meant: a name like any other
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    Choose(Main().newfile, dir_.Path(), r.typed);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(RunState().RecordFilePath, r.opened);
    monitor::StoreReceivedLine("x\r\n");
    EXPECT_EQ(ReadBytes(r.opened), "x\r\n\r\n");
  }
  Main().fileclose.Click();
  Choose(Main().loadfile, dir_.Path(), "~/HOME.IPS");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(RunState().RecordFilePath, home.File("HOME.IPS"));
  EXPECT_TRUE(Main().Timer1.Enabled()) << "the playback started";
  if (oldHome != nullptr)
    setenv("HOME", keptHome.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
}  // namespace monitor_test

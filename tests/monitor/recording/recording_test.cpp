// Recording and the file selection window: which lines are stored, the
// file's bytes, appending, closing, a failing write, and every way through
// the window's OK button.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "monitor/receiver/line_store.h"
#include "platform/forms/widget_access.h"
#include "tests/monitor/recording/monitor_fixture.h"
#include "tests/monitor/state/ips_test_record.h"

namespace monitor_test {
namespace {

using forms::MessageBoxAnswer;
using forms::testing::readBytes;
using forms::testing::writeBytes;
using monitor::runState;
using monitor::settings;

constexpr char kRmc[] = "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A";

class Recording : public MonitorFixture {
 protected:
  void record(const std::string& name) { choose(main().newfile, dir.path(), name); }

  // The settings window confirmed with `skip` as the skip interval.
  void confirmSkipInterval(int skip) {
    main().setope.click();
    windows.form2.HScroll1.setValue(skip);
    windows.form2.Command1.click();
  }
};

std::string Numbered(int n) { return "line " + std::to_string(n) + "\r\n"; }

TEST_F(Recording, OneLineInSkipIntervalPlusOneAfterAConfirm) {
  struct Row {
    int skip;
    std::string expected;
    const char* label6;
  };
  const Row rows[] = {
      {0, Numbered(1) + "\r\n" + Numbered(2) + "\r\n" + Numbered(3) + "\r\n" + Numbered(4) + "\r\n" +
              Numbered(5) + "\r\n" + Numbered(6) + "\r\n" + Numbered(7) + "\r\n",
       " 7"},
      {2, Numbered(1) + "\r\n" + Numbered(4) + "\r\n" + Numbered(7) + "\r\n", " 3"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "SkipInterval " << r.skip);
    confirmSkipInterval(r.skip);
    const std::string name = "skip" + std::to_string(r.skip) + ".IPS";
    record(name);
    ASSERT_EQ(runState().RecordingActive, 1);
    for (int n = 1; n <= 7; ++n) monitor::StoreReceivedLine(Numbered(n));
    EXPECT_EQ(readBytes(dir.file(name)), r.expected);
    EXPECT_EQ(main().Label6.caption(), r.label6);
    main().fileclose.click();
  }
}

// The scroll bar changes the interval at once, also below the count made.
TEST_F(Recording, ALoweredIntervalStoresTheNextLine) {
  confirmSkipInterval(5);
  record("TRIP.IPS");
  for (int n = 1; n <= 5; ++n) monitor::StoreReceivedLine(Numbered(n));  // 1 stored, 4 skipped
  main().setope.click();
  windows.form2.HScroll1.setValue(2);
  windows.form2.Command2.click();
  monitor::StoreReceivedLine(Numbered(6));
  EXPECT_EQ(readBytes(dir.file("TRIP.IPS")), Numbered(1) + "\r\n" + Numbered(6) + "\r\n");
}

// Each entry is the line as cut from the block, line end included, then CR
// LF; bytes go through untranslated, and each is in the file at once.
TEST_F(Recording, EntriesAreTheLinesAsReceivedThenCrLf) {
  const std::string ips = monitor::testing::IpsRecord().str() + "\r\n";
  const std::string highBytes = "$GPRMC,\x82\xa0\xff,\0x\r\n";
  record("TRIP.IPS");
  std::string expected;
  for (const std::string& line : {ips, std::string(kRmc) + "\r\n", std::string("S"), highBytes}) {
    monitor::StoreReceivedLine(line);
    expected += line + "\r\n";
    EXPECT_EQ(readBytes(dir.file("TRIP.IPS")), expected);
  }
  EXPECT_EQ(ips.size() + 2, 112u);
  EXPECT_EQ(main().Label6.caption(), " 4");
}

TEST_F(Recording, NotRecordingStoresNothing) {
  monitor::StoreReceivedLine("line\r\n");
  EXPECT_EQ(runState().LineCounters, (std::array<std::int64_t, 3>{0, 0, 0}));
  EXPECT_EQ(main().Label6.caption(), "0");
}

TEST_F(Recording, AnExistingFileIsContinuedAndTheCounterStartsAgain) {
  writeBytes(dir.file("OLD.IPS"), "old entry\r\n\r\n");
  record("NEW.IPS");
  monitor::StoreReceivedLine("a\r\n");
  monitor::StoreReceivedLine("b\r\n");
  ASSERT_EQ(main().Label6.caption(), " 2");

  services.messageBox.script({MessageBoxAnswer::Yes});
  record("OLD.IPS");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, "指定されたファイルはすでに存在します。追加記録しますか？");
  EXPECT_EQ(shown()[0].flags, 563);
  EXPECT_EQ(runState().LineCounters[monitor::kLinesStored], 0);
  EXPECT_EQ(main().Label6.caption(), " 2") << "the old count stays until the first new entry";
  monitor::StoreReceivedLine("c\r\n");
  EXPECT_EQ(main().Label6.caption(), " 1");
  EXPECT_EQ(readBytes(dir.file("OLD.IPS")), "old entry\r\n\r\nc\r\n\r\n");
  EXPECT_EQ(readBytes(dir.file("NEW.IPS")), "a\r\n\r\nb\r\n\r\n") << "the first file was closed";
  EXPECT_FALSE(windows.form7.loaded());
}

TEST_F(Recording, FilecloseWithNothingOpen) {
  main().Label6.setBackColor(monitor::shade::kYellow);
  main().fileclose.click();
  EXPECT_FALSE(main().Timer1.enabled());
  EXPECT_EQ(runState().RecordingActive, 0);
  EXPECT_EQ(runState().PlaybackActive, 0);
  EXPECT_EQ(main().Label6.backColor(), monitor::shade::kDarkOlive);
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(requests().empty());
}

TEST_F(Recording, FilecloseEndsTheRecording) {
  record("TRIP.IPS");
  monitor::StoreReceivedLine("a\r\n");
  main().fileclose.click();
  monitor::StoreReceivedLine("b\r\n");
  EXPECT_EQ(readBytes(dir.file("TRIP.IPS")), "a\r\n\r\n");
  EXPECT_EQ(runState().RecordingActive, 0);
  EXPECT_EQ(main().Label6.backColor(), monitor::shade::kDarkOlive);
}

// A file size limit stands in for a full disk: the third entry does not fit.
TEST_F(Recording, AFailingWriteStopsTheRecordingAndKeepsEveryEarlierEntry) {
  record("TRIP.IPS");
  main().Label6.setBackColor(monitor::shade::kYellow);
  const std::string entry(20, 'x');  // 24 bytes in the file
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{60, before.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  for (int i = 0; i < 3; ++i) monitor::StoreReceivedLine(entry + "\r\n");
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);

  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, "記録ﾌｧｲﾙに書き込めません。記録を終了します。");
  EXPECT_EQ(shown()[0].flags, 16);
  EXPECT_EQ(readBytes(dir.file("TRIP.IPS")), entry + "\r\n\r\n" + entry + "\r\n\r\n");
  EXPECT_EQ(runState().RecordingActive, 0);
  EXPECT_EQ(main().Label6.caption(), " 2") << "counts only what is in the file";
  EXPECT_EQ(main().Label6.backColor(), monitor::shade::kDarkOlive);
  monitor::StoreReceivedLine("after\r\n");
  EXPECT_EQ(shown().size(), 1u) << "the program goes on without trying again";
}

TEST_F(Recording, AFullDeviceIsToldOnce) {
  choose(main().newfile, "/dev", "full");
  ASSERT_EQ(runState().RecordingActive, 1) << "an empty existing file is recorded into without a question";
  EXPECT_TRUE(shown().empty());
  monitor::StoreReceivedLine("a\r\n");
  monitor::StoreReceivedLine("b\r\n");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(runState().RecordingActive, 0);
}

TEST_F(Recording, CaptionsFollowTheMode) {
  main().newfile.click();
  EXPECT_EQ(windows.form7.caption(), "ROVANTIS [記録先ﾌｧｲﾙ設定]");
  windows.form7.cmdCancel.click();
  EXPECT_FALSE(windows.form7.loaded());

  main().loadfile.click();
  EXPECT_EQ(windows.form7.caption(), "ROVANTIS [読込みﾌｧｲﾙ設定]");
  windows.form7.cmdCancel.click();
  EXPECT_EQ(runState().PlaybackActive, 1) << "a cancelled playback choice stays chosen";
  EXPECT_FALSE(main().Timer1.enabled());

  main().newfile.click();
  EXPECT_EQ(windows.form7.caption(), "ROVANTIS [読込みﾌｧｲﾙ設定]");
}

TEST_F(Recording, TheWindowStartsWithTheFirstPatternAndFollowsTheLists) {
  writeBytes(dir.file("A.IPS"), "x");
  writeBytes(dir.file("b.nme"), "x");
  writeBytes(dir.file("C.LGX"), "x");
  main().newfile.click();
  monitor::Form7& f = windows.form7;
  ASSERT_EQ(f.cboFileType.listCount(), 3);
  EXPECT_EQ(f.cboFileType.list(0), "*.IPS; *.NME");
  EXPECT_EQ(f.cboFileType.list(1), "*.LGX");
  EXPECT_EQ(f.cboFileType.list(2), "*.*");
  EXPECT_EQ(f.cboFileType.listIndex(), 0);
  ASSERT_EQ(f.dirF.setPath(dir.path()), forms::DirList::Result::Ok);
  EXPECT_EQ(f.lblDirName.caption(), dir.path());
  ASSERT_EQ(f.filF.listCount(), 2);
  EXPECT_EQ(f.filF.list(0), "A.IPS");
  EXPECT_EQ(f.filF.list(1), "b.nme");
  f.cboFileType.setListIndex(1);
  ASSERT_EQ(f.filF.listCount(), 1);
  EXPECT_EQ(f.filF.list(0), "C.LGX");
  f.filF.setListIndex(0);
  EXPECT_EQ(f.txtFileName.text(), "C.LGX");
}

TEST_F(Recording, APatternAsTheNameFiltersTheListAndOpensNothing) {
  writeBytes(dir.file("A.IPS"), "x");
  writeBytes(dir.file("B.NME"), "x");
  writeBytes(dir.file("c.nme"), "x");
  choose(main().newfile, dir.path(), "*.NME");
  monitor::Form7& f = windows.form7;
  EXPECT_TRUE(f.visible());
  ASSERT_EQ(f.filF.listCount(), 2);
  EXPECT_EQ(f.filF.list(0), "B.NME");
  EXPECT_EQ(f.filF.list(1), "c.nme");
  EXPECT_EQ(runState().RecordingActive, 0);
  EXPECT_TRUE(shown().empty());
}

TEST_F(Recording, TheNameBoxSelectsOnFocusAndHandsPatternsToTheFileList) {
  writeBytes(dir.file("A.IPS"), "x");
  writeBytes(dir.file("B.LGX"), "x");
  main().newfile.click();
  monitor::Form7& f = windows.form7;
  QWidget* window = forms::inspect::windowOf(f);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  ASSERT_EQ(f.dirF.setPath(dir.path()), forms::DirList::Result::Ok);
  auto* box = static_cast<QLineEdit*>(forms::inspect::widgetOf(f, "txtFileName"));

  f.txtFileName.setText("TRIP.IPS");
  f.cboFileType.setFocus();
  f.txtFileName.setFocus();
  EXPECT_EQ(box->selectedText(), "TRIP.IPS");
  f.cboFileType.setFocus();
  EXPECT_EQ(f.filF.pattern(), "*.IPS; *.NME") << "a plain name is no pattern";

  f.txtFileName.setFocus();
  f.txtFileName.setText("*.lgx");
  f.cboFileType.setFocus();
  EXPECT_EQ(f.filF.pattern(), "*.lgx");
  ASSERT_EQ(f.filF.listCount(), 1);
  EXPECT_EQ(f.filF.list(0), "B.LGX");
}

TEST_F(Recording, AnEmptyNameOpensNothing) {
  choose(main().newfile, dir.path(), "");
  EXPECT_TRUE(windows.form7.visible());
  EXPECT_EQ(runState().RecordingActive, 0);
  EXPECT_TRUE(shown().empty());
}

TEST_F(Recording, AHighlightedFolderIsOpenedFirst) {
  std::filesystem::create_directory(dir.file("sub"));
  main().newfile.click();
  monitor::Form7& f = windows.form7;
  ASSERT_EQ(f.dirF.setPath(dir.path()), forms::DirList::Result::Ok);
  ASSERT_EQ(f.dirF.listCount(), 1);
  f.dirF.setListIndex(0);
  f.txtFileName.setText("TRIP.IPS");
  f.cmdOK.click();
  EXPECT_EQ(f.dirF.path(), dir.file("sub"));
  EXPECT_EQ(f.lblDirName.caption(), dir.file("sub"));
  EXPECT_EQ(runState().RecordingActive, 0) << "the OK of a folder opens only the folder";
  f.cmdOK.click();
  EXPECT_EQ(runState().RecordFilePath, dir.file("sub") + "/TRIP.IPS");
  EXPECT_EQ(runState().RecordingActive, 1);
}

TEST_F(Recording, ANewFileIsCreatedWithoutAQuestion) {
  choose(main().newfile, dir.path(), "NEW.IPS");
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(std::filesystem::exists(dir.file("NEW.IPS")));
  EXPECT_EQ(runState().RecordFilePath, dir.file("NEW.IPS"));
  EXPECT_EQ(runState().RecordingActive, 1);
  EXPECT_FALSE(windows.form7.loaded());
  EXPECT_EQ(main().Label6.caption(), "0");
  monitor::StoreReceivedLine("x\r\n");
  EXPECT_EQ(main().Label6.caption(), " 1");
}

TEST_F(Recording, TheAppendQuestionsThreeAnswers) {
  writeBytes(dir.file("OLD.IPS"), "old\r\n");
  services.messageBox.script({MessageBoxAnswer::No, MessageBoxAnswer::Cancel});
  choose(main().newfile, dir.path(), "OLD.IPS");
  monitor::Form7& f = windows.form7;
  EXPECT_TRUE(f.visible()) << "No: the name is there to type over";
  EXPECT_EQ(runState().RecordingActive, 0);

  f.cmdOK.click();
  EXPECT_EQ(shown().size(), 2u);
  EXPECT_TRUE(f.loaded() && !f.visible()) << "Cancel: hidden, still loaded";
  EXPECT_EQ(runState().RecordingActive, 0);
  main().newfile.click();
  EXPECT_EQ(f.txtFileName.text(), "OLD.IPS") << "shown again without its load steps";
  EXPECT_EQ(readBytes(dir.file("OLD.IPS")), "old\r\n");
}

TEST_F(Recording, AMissingFileCannotBePlayed) {
  choose(main().loadfile, dir.path(), "NONE.IPS");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, "指定されたファイルが見つかりません");
  EXPECT_EQ(shown()[0].flags, 48);
  EXPECT_TRUE(windows.form7.visible());
  EXPECT_FALSE(main().Timer1.enabled());
  EXPECT_EQ(runState().PlaybackActive, 1);
}

// A folder's name counts as no file for the length query, so the open
// itself is what fails.
TEST_F(Recording, AFileThatCannotBeOpenedIsToldAndRecordingStops) {
  record("TRIP.IPS");
  monitor::StoreReceivedLine("kept\r\n");
  main().Label6.setBackColor(monitor::shade::kYellow);
  std::filesystem::create_directory(dir.file("FOLDER.IPS"));
  choose(main().newfile, dir.path(), "FOLDER.IPS");
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, "指定されたファイルを開けません\n\r" + dir.file("FOLDER.IPS"));
  EXPECT_EQ(shown()[0].flags, 16);
  EXPECT_EQ(runState().RecordingActive, 0);
  EXPECT_EQ(main().Label6.backColor(), monitor::shade::kDarkOlive);
  EXPECT_FALSE(windows.form7.loaded());
  monitor::StoreReceivedLine("not stored\r\n");
  EXPECT_EQ(readBytes(dir.file("TRIP.IPS")), "kept\r\n\r\n");
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(Recording, AnUnexpectedFailureEndsTheProgramWithTheFilesClosed) {
  record("TRIP.IPS");
  monitor::StoreReceivedLine("kept\r\n");
  writeBytes(dir.file("plain"), "x");
  choose(main().newfile, dir.path(), "plain/TRIP.IPS");  // a path through a file
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, "予期しないエラーです。プログラムを終了します");
  EXPECT_EQ(shown()[0].flags, 16);
  EXPECT_TRUE(forms::programEnded());
  EXPECT_EQ(services.files.freeFile(), 1) << "every file is closed";
  EXPECT_EQ(readBytes(dir.file("TRIP.IPS")), "kept\r\n\r\n");
}

}  // namespace
}  // namespace monitor_test

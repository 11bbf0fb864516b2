// Recording and the file selection window: which lines are stored, the
// file's bytes, appending, closing, a failing write, and every way through
// the window's OK button.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "monitor/receiver/line_store.h"
#include "platform/forms/widget_access.h"
#include "tests/monitor/recording/monitor_fixture.h"
#include "tests/platform/forms/services/file_size_limit.h"
#include "tests/support/forwarding_file_table.h"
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
  {
    const forms::testing::FileSizeLimit full(60);
    for (int i = 0; i < 3; ++i) monitor::StoreReceivedLine(entry + "\r\n");
  }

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

// A FIFO would hold the window in its open until a reader came, a device
// is no record: both are refused at once, and the name is there to retype.
TEST_F(Recording, SomethingElseThanARegularFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(dir.file("PIPE.IPS").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", dir.file("ZERO.IPS").c_str()), 0);
  struct Row {
    std::string folder, name;
  };
  const Row rows[] = {{dir.path(), "PIPE.IPS"}, {dir.path(), "ZERO.IPS"}, {"/dev", "full"}};
  for (forms::MenuItem* item : {&main().newfile, &main().loadfile}) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name + (item == &main().newfile ? " for recording" : " for playback"));
      services.messageBox.clear();
      choose(*item, r.folder, r.name);
      ASSERT_EQ(shown().size(), 1u);
      EXPECT_EQ(shown()[0].text, "指定されたファイルを開けません\n\r" + r.folder + "/" + r.name +
                                     "\n\r（通常のファイルではありません）");
      EXPECT_EQ(shown()[0].flags, 16);
      EXPECT_TRUE(windows.form7.visible()) << "the name is there to type over";
      EXPECT_EQ(runState().RecordingActive, 0);
      EXPECT_FALSE(main().Timer1.enabled());
      EXPECT_FALSE(runState().RecordFileNumber);
      windows.form7.cmdCancel.click();
    }
  }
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

// The question takes the user's time: a link put at the name meanwhile
// (to a file the user never chose) is not followed by the Yes.
class SwapDuringQuestion final : public forms::MessageBoxService {
 public:
  explicit SwapDuringQuestion(std::function<void()> swap) : swap_(std::move(swap)) {}
  forms::MessageBoxAnswer show(std::string_view text, int) override {
    shown.emplace_back(text);
    if (shown.size() == 1) swap_();
    return forms::MessageBoxAnswer::Yes;
  }
  std::vector<std::string> shown;

 private:
  std::function<void()> swap_;
};

TEST_F(Recording, TheAppendAnswerHoldsOnlyForTheFileAskedAbout) {
  writeBytes(dir.file("OLD.IPS"), "old\r\n");
  writeBytes(dir.file("VICTIM"), "victim\r\n");
  SwapDuringQuestion boxes([&] {
    unlink(dir.file("OLD.IPS").c_str());
    ASSERT_EQ(symlink(dir.file("VICTIM").c_str(), dir.file("OLD.IPS").c_str()), 0);
  });
  forms::services().messageBox = &boxes;
  choose(main().newfile, dir.path(), "OLD.IPS");
  monitor::StoreReceivedLine("new\r\n");
  forms::services().messageBox = &services.messageBox;
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0], "指定されたファイルはすでに存在します。追加記録しますか？");
  EXPECT_EQ(boxes.shown[1], "指定されたファイルを開けません\n\r" + dir.file("OLD.IPS") +
                                "\n\r（確かめた後でファイルが置き換えられました）");
  EXPECT_EQ(runState().RecordingActive, 0);
  EXPECT_EQ(readBytes(dir.file("VICTIM")), "victim\r\n");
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

// What the user types is the user's input: a name the file system cannot
// use is told and typed again, while reception and the recording go on.
TEST_F(Recording, ANameThatCannotBeUsedIsTypedAgain) {
  record("TRIP.IPS");
  writeBytes(dir.file("plain"), "x");
  const std::string names[] = {"plain/TRIP.IPS", std::string(300, 'n') + ".IPS",
                               std::string(5000, 'd').insert(200, "/").insert(400, "/") + "/T.IPS"};
  for (forms::MenuItem* item : {&main().newfile, &main().loadfile}) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name.substr(0, 40));
      services.messageBox.clear();
      choose(*item, dir.path(), name);
      ASSERT_EQ(shown().size(), 1u);
      EXPECT_EQ(shown()[0].text, "指定されたファイル名は使えません\n\r" + dir.file(name));
      EXPECT_EQ(shown()[0].flags, 48);
      EXPECT_FALSE(forms::programEnded());
      monitor::Form7& f = windows.form7;
      EXPECT_TRUE(f.visible());
      EXPECT_EQ(static_cast<QLineEdit*>(forms::inspect::widgetOf(f, "txtFileName"))->selectedText().toStdString(), name)
          << "selected for typing over";
      f.cmdCancel.click();
    }
    if (item == &main().newfile) {
      monitor::StoreReceivedLine("still recorded\r\n");
      EXPECT_EQ(readBytes(dir.file("TRIP.IPS")), "still recorded\r\n\r\n");
    }
  }
}

// A look-up that fails for another reason than the name (here EIO, as from
// a failing medium) still ends the program, with every file closed and an
// exit status that says so.
class FailingLookUp final : public forms::testing::ForwardingFileTable {
 public:
  using ForwardingFileTable::ForwardingFileTable;
  forms::FileStatus lookUp(const std::string&, forms::FoundFile&) override { return forms::fileStatusFromErrno(EIO); }
};

TEST_F(Recording, AFailingFileSystemEndsTheProgramWithTheFilesClosed) {
  record("TRIP.IPS");
  monitor::StoreReceivedLine("kept\r\n");
  FailingLookUp failing(services.files);
  forms::services().files = &failing;
  choose(main().newfile, dir.path(), "OTHER.IPS");
  forms::services().files = &services.files;
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, "予期しないエラーです。プログラムを終了します");
  EXPECT_EQ(shown()[0].flags, 16);
  EXPECT_TRUE(forms::programEnded());
  EXPECT_NE(forms::programExitCode(), 0);
  EXPECT_EQ(services.files.freeFile(), 1) << "every file is closed";
  EXPECT_EQ(readBytes(dir.file("TRIP.IPS")), "kept\r\n\r\n");
}

// Names typed as Linux users type them: from the root, or from the home
// folder, whatever folder the window shows.
TEST_F(Recording, AbsoluteAndHomeNamesAreTakenAsTheyAre) {
  const forms::testing::TempDir home;
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome != nullptr ? oldHome : "";
  setenv("HOME", home.path().c_str(), 1);
  const forms::testing::TempDir elsewhere;
  struct Row {
    std::string typed, opened;
  };
  const Row rows[] = {
      {elsewhere.file("TRIP.IPS"), elsewhere.file("TRIP.IPS")},
      {"~/HOME.IPS", home.file("HOME.IPS")},
      {"~x.IPS", dir.file("~x.IPS")},  // no home folder meant: a name like any other
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    choose(main().newfile, dir.path(), r.typed);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(runState().RecordFilePath, r.opened);
    monitor::StoreReceivedLine("x\r\n");
    EXPECT_EQ(readBytes(r.opened), "x\r\n\r\n");
  }
  main().fileclose.click();
  choose(main().loadfile, dir.path(), "~/HOME.IPS");
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(runState().RecordFilePath, home.file("HOME.IPS"));
  EXPECT_TRUE(main().Timer1.enabled()) << "the playback started";
  if (oldHome != nullptr) setenv("HOME", keptHome.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
}  // namespace monitor_test

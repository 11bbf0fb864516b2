// The file, directory and drive lists on a scratch folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/folder_listing.h"
#include "platform/forms/widget_access.h"

namespace {

namespace fs = std::filesystem;

const forms::FormDesign& listsDesign() {
  static const forms::FormDesign d{
      .name = "Lists",
      .client = {0, 0, 6000, 4000},
      .controls =
          {
              {.kind = forms::ControlKind::FileList, .name = "files", .at = {120, 120, 2700, 2000}},
              {.kind = forms::ControlKind::DirList, .name = "dirs", .at = {3000, 120, 2700, 2000}},
              {.kind = forms::ControlKind::DriveList, .name = "drives", .at = {3000, 2300, 2700, 400}},
          },
  };
  return d;
}

class ListsForm : public forms::Form {
 public:
  ListsForm() : Form(listsDesign()) {}
  forms::FileList files{*this, "files"};
  forms::DirList dirs{*this, "dirs"};
  forms::DriveList drives{*this, "drives"};
};

// A scratch folder made the current directory, since lists start there.
class Lists : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rovantis-lists-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = fs::canonical(pattern).string();
    for (const char* name : {"TRIP.IPS", "b.nme", "c.LGX", "notes.txt", ".hidden.ips"}) std::ofstream(fs::path(root) / name) << "x";
    fs::create_directories(fs::path(root) / "GPS" / "deep");
    fs::create_directories(fs::path(root) / "alpha");
    fs::create_directories(fs::path(root) / ".cache");
    previous = fs::current_path();
    fs::current_path(root);
  }
  void TearDown() override {
    fs::current_path(previous);
    fs::remove_all(root);
  }
  std::vector<std::string> shown(forms::FileList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.listCount(); ++i) names.push_back(list.list(i));
    return names;
  }
  std::string root;
  fs::path previous;
};

TEST_F(Lists, FileListShowsTheMatchingFilesOfItsFolder) {
  ListsForm form;
  EXPECT_EQ(form.files.path(), root);
  EXPECT_EQ(shown(form.files), (std::vector<std::string>{"b.nme", "c.LGX", "notes.txt", "TRIP.IPS"}));
  form.files.setPattern("*.IPS; *.NME");
  EXPECT_EQ(shown(form.files), (std::vector<std::string>{"b.nme", "TRIP.IPS"}));

  int clicks = 0;
  form.files.onClick([&] { ++clicks; });
  EXPECT_EQ(form.files.fileName(), "");
  form.files.setListIndex(1);
  EXPECT_EQ(form.files.fileName(), "TRIP.IPS");
  EXPECT_EQ(clicks, 1);
  form.files.setPattern("*.LGX");
  EXPECT_EQ(clicks, 1) << "a refresh is no click";
  EXPECT_EQ(form.files.listIndex(), -1);
}

TEST_F(Lists, TakingTheFocusChoosesNoFile) {
  ListsForm form;
  int clicks = 0;
  form.files.onClick([&] { ++clicks; });
  form.show();
  QWidget* window = forms::inspect::windowOf(form);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  form.files.setFocus();
  ASSERT_TRUE(forms::inspect::widgetOf(form, "files")->hasFocus());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(form.files.fileName(), "");

  QTest::keyClick(forms::inspect::widgetOf(form, "files"), Qt::Key_Down);
  EXPECT_EQ(clicks, 1) << "a keyboard move is a choice";
}

TEST_F(Lists, DirListHighlightsWithoutOpeningAndOpensWithChange) {
  ListsForm form;
  int changes = 0;
  form.dirs.onChange([&] { ++changes; });
  EXPECT_EQ(form.dirs.path(), root);
  EXPECT_EQ(form.dirs.listIndex(), -1) << "the current folder";
  ASSERT_EQ(form.dirs.listCount(), 2);
  EXPECT_EQ(form.dirs.list(0), root + "/alpha");
  EXPECT_EQ(form.dirs.list(1), root + "/GPS");
  EXPECT_EQ(form.dirs.list(-1), root);
  EXPECT_EQ(form.dirs.list(-2), fs::path(root).parent_path().string());

  form.dirs.setListIndex(1);
  EXPECT_EQ(form.dirs.listIndex(), 1);
  EXPECT_EQ(form.dirs.path(), root);
  EXPECT_EQ(changes, 0);

  EXPECT_EQ(form.dirs.setPath(form.dirs.list(form.dirs.listIndex())), forms::DirList::Result::Ok);
  EXPECT_EQ(form.dirs.path(), root + "/GPS");
  EXPECT_EQ(form.dirs.listCount(), 1);
  EXPECT_EQ(form.dirs.listIndex(), -1);
  EXPECT_EQ(changes, 1);

  EXPECT_EQ(form.dirs.setPath(root + "/GPS"), forms::DirList::Result::Ok);
  EXPECT_EQ(changes, 1) << "the same folder again is no change";
  EXPECT_EQ(form.dirs.setPath(root + "/missing"), forms::DirList::Result::NotFound);
  EXPECT_EQ(form.dirs.path(), root + "/GPS");
}

TEST_F(Lists, DriveListStartsAtTheDriveOfTheCurrentFolder) {
  ListsForm form;
  ASSERT_GE(form.drives.listCount(), 1);
  EXPECT_EQ(form.drives.list(0), "/");
  EXPECT_EQ(form.drives.drive(), forms::driveOf(forms::currentDrives(), root));
}

}  // namespace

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
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The control names here must match the ones ListsForm passes to its handles, since a handle finds
// its control by name.
const forms::FormDesign& ListsDesign() {
  static const forms::FormDesign kDesign{
      .name = "Lists",
      .client = {0, 0, 6000, 4000},
      .controls =
          {
              {.kind = forms::ControlKind::FileList, .name = "files", .at = {120, 120, 2700, 2000}},
              {.kind = forms::ControlKind::DirList, .name = "dirs", .at = {3000, 120, 2700, 2000}},
              {.kind = forms::ControlKind::DriveList, .name = "drives", .at = {3000, 2300, 2700, 400}},
          },
  };
  return kDesign;
}

class ListsForm : public forms::Form {
 public:
  ListsForm() : Form(ListsDesign()) {}
  forms::FileList files{*this, "files"};
  forms::DirList dirs{*this, "dirs"};
  forms::DriveList drives{*this, "drives"};
};

// A scratch folder made the current directory, since lists start there.
class Lists : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.Path().empty());
    // The path is made canonical because the lists report the current folder with links resolved;
    // a linked temporary folder would otherwise never compare equal.
    root_ = fs::canonical(dir_.Path()).string();
    for (const char* name : {"TRIP.IPS", "b.nme", "c.LGX", "notes.txt", ".hidden.ips"})
      std::ofstream(fs::path(root_) / name) << "x";
    fs::create_directories(fs::path(root_) / "GPS" / "deep");
    fs::create_directories(fs::path(root_) / "alpha");
    fs::create_directories(fs::path(root_) / ".cache");
    // Remembered before the switch, so that TearDown can put the process back before dir_ is
    // destroyed.
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override { fs::current_path(previous_); }
  std::vector<std::string> Shown(forms::FileList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.ListCount(); ++i) names.push_back(list.List(i));
    return names;
  }
  forms::testing::TempDir dir_;
  std::string root_;
  fs::path previous_;
};

TEST_F(Lists, FileListShowsTheMatchingFilesOfItsFolder) {
  ListsForm form;
  EXPECT_EQ(form.files.Path(), root_);
  // The order ignores case, or TRIP.IPS would come first. Folders and the hidden file are left
  // out.
  EXPECT_EQ(Shown(form.files), (std::vector<std::string>{"b.nme", "c.LGX", "notes.txt", "TRIP.IPS"}));
  // Patterns are split at semicolons, the blank after one is ignored, and case does not matter:
  // *.NME finds b.nme.
  form.files.SetPattern("*.IPS; *.NME");
  EXPECT_EQ(Shown(form.files), (std::vector<std::string>{"b.nme", "TRIP.IPS"}));

  int clicks = 0;
  form.files.OnClick([&] { ++clicks; });
  EXPECT_EQ(form.files.FileName(), "");
  // The index counts within the filtered list, so 1 is TRIP.IPS. Choosing from code raises a click
  // as a user's choice does.
  form.files.SetListIndex(1);
  EXPECT_EQ(form.files.FileName(), "TRIP.IPS");
  EXPECT_EQ(clicks, 1);
  form.files.SetPattern("*.LGX");
  EXPECT_EQ(clicks, 1) << "a refresh is no click";
  EXPECT_EQ(form.files.ListIndex(), -1);
}

TEST_F(Lists, TakingTheFocusChoosesNoFile) {
  ListsForm form;
  int clicks = 0;
  form.files.OnClick([&] { ++clicks; });
  form.Show();
  QWidget* window = forms::inspect::WindowOf(form);
  // Qt gives a widget the keyboard focus only in an active window, so the test waits for
  // activation before it calls SetFocus.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  form.files.SetFocus();
  ASSERT_TRUE(forms::inspect::WidgetOf(form, "files")->hasFocus());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(form.files.FileName(), "");

  QTest::keyClick(forms::inspect::WidgetOf(form, "files"), Qt::Key_Down);
  EXPECT_EQ(clicks, 1) << "a keyboard move is a choice";
}

TEST_F(Lists, DirListHighlightsWithoutOpeningAndOpensWithChange) {
  ListsForm form;
  int changes = 0;
  form.dirs.OnChange([&] { ++changes; });
  EXPECT_EQ(form.dirs.Path(), root_);
  EXPECT_EQ(form.dirs.ListIndex(), -1) << "the current folder";
  // alpha and GPS count, while .cache is hidden and deep lies one level further down.
  ASSERT_EQ(form.dirs.ListCount(), 2);
  EXPECT_EQ(form.dirs.List(0), root_ + "/alpha");
  EXPECT_EQ(form.dirs.List(1), root_ + "/GPS");
  // Negative indexes climb: -1 is the open folder and -2 its parent, while 0 and up are the
  // subfolders. All are full paths.
  EXPECT_EQ(form.dirs.List(-1), root_);
  EXPECT_EQ(form.dirs.List(-2), fs::path(root_).parent_path().string());

  form.dirs.SetListIndex(1);
  EXPECT_EQ(form.dirs.ListIndex(), 1);
  EXPECT_EQ(form.dirs.Path(), root_);
  EXPECT_EQ(changes, 0);

  // Opening the highlighted folder refills the list with its one subfolder, deep, and puts the
  // index back to -1.
  EXPECT_EQ(form.dirs.SetPath(form.dirs.List(form.dirs.ListIndex())), forms::DirList::Result::Ok);
  EXPECT_EQ(form.dirs.Path(), root_ + "/GPS");
  EXPECT_EQ(form.dirs.ListCount(), 1);
  EXPECT_EQ(form.dirs.ListIndex(), -1);
  EXPECT_EQ(changes, 1);

  EXPECT_EQ(form.dirs.SetPath(root_ + "/GPS"), forms::DirList::Result::Ok);
  EXPECT_EQ(changes, 1) << "the same folder again is no change";
  // A failed SetPath leaves the list in the folder it had.
  EXPECT_EQ(form.dirs.SetPath(root_ + "/missing"), forms::DirList::Result::NotFound);
  EXPECT_EQ(form.dirs.Path(), root_ + "/GPS");
}

TEST_F(Lists, DriveListStartsAtTheDriveOfTheCurrentFolder) {
  ListsForm form;
  ASSERT_GE(form.drives.ListCount(), 1);
  EXPECT_EQ(form.drives.List(0), "/");
  // The expected drive is worked out from the machine's own drives, because the scratch folder may
  // lie on a mount other than "/".
  EXPECT_EQ(form.drives.Drive(), forms::DriveOf(forms::CurrentDrives(), root_));
}

}  // namespace

/*
 * Exercises the settings file on a real file system: where it lives, that values survive a round
 * trip, and what is left behind when reading or writing fails. The fixture gives each test a
 * folder of its own and a path below it. Tests either write through IniSettingsStore or plant raw
 * bytes, folders and links at that path. Then they check the returned problem text, the values,
 * and the folder for leftover temporary files.
 */
#include "platform/forms/services/system/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class SettingsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rovantis folder is only named here, not made, so a test may start with neither folder
    // nor file.
    folder_ = dir_.Path();
    path_ = (folder_ / "rovantis" / "rovantis.conf").string();
  }

  // Writes raw bytes past the store, for content the store would not produce itself. The unnamed
  // stream closes at the end of its statement, so the file is complete on return.
  void Put(const std::string& bytes) {
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  // Lists the names beside the settings file, so a forgotten temporary file shows up as an extra
  // entry.
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(path_).parent_path())) names.push_back(e.path().filename());
    return names;
  }

  forms::testing::TempDir dir_;
  fs::path folder_;
  std::string path_;
};

TEST_F(SettingsStore, PathFollowsXdgConfigHomeElseHome) {
  EXPECT_EQ(forms::KeptSettingsPath("/x/config", "/home/u"), "/x/config/rovantis/rovantis.conf");
  EXPECT_EQ(forms::KeptSettingsPath("", "/home/u"), "/home/u/.config/rovantis/rovantis.conf");
  // A relative XDG_CONFIG_HOME counts as unset, or the file would depend on the current folder.
  EXPECT_EQ(forms::KeptSettingsPath("relative", "/home/u"), "/home/u/.config/rovantis/rovantis.conf");
  // With neither variable there is no place for the file, and the empty path says so.
  EXPECT_EQ(forms::KeptSettingsPath(nullptr, nullptr), "");
}

TEST_F(SettingsStore, WhatIsWrittenIsReadBackAndReplacesTheFileWhole) {
  forms::IniSettingsStore store(path_);
  EXPECT_EQ(store.Read().values.size(), 0u) << "no file yet: nothing kept, no problem";
  EXPECT_EQ(store.Read().problem, "");
  // Written without escaping, the odd value would open a second receiver section and change the
  // port to COM3:.
  const forms::KeptValues first = {{"receiver/port", "COM2:"}, {"recording/skip_interval", "12"},
                                   {"odd/value", "a=b;c\n[receiver]\nport=COM3:"}};
  ASSERT_EQ(store.Write(first), "");
  forms::KeptRead read = store.Read();
  EXPECT_EQ(read.problem, "");
  EXPECT_EQ(read.values, first) << "a value that looks like INI stays one value";
  // The second set lacks two of the first keys, so a write that merged with the old file would be
  // noticed.
  const forms::KeptValues second = {{"receiver/port", "COM1:"}};
  ASSERT_EQ(store.Write(second), "");
  EXPECT_EQ(store.Read().values, second) << "the old keys are gone";
  EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"rovantis.conf"}) << "no temporary file left";
  struct stat st{};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  // The mask 077 covers group and others: 0600 passes, 0640 would leave 040.
  EXPECT_EQ(st.st_mode & 077, 0u) << "for this user only";
}

constexpr char kBinary[] = "\x00\x01[receiver]\nport=COM1:\n";

TEST_F(SettingsStore, AFileThatCannotBeReadGivesAProblemAndNoValues) {
  struct Row {
    const char* what;
    std::string bytes;
  };
  // The rows each contain a port entry that looks usable, so an empty result shows that a faulty
  // file is refused whole, not read in part.
  const Row rows[] = {
      {"larger than a settings file", "[receiver]\nport=COM1:\n" + std::string(100 * 1024, '#')},
      {"a list, not a text", "[receiver]\nport=COM1:, COM2:\n"},
      {"binary bytes", std::string(kBinary, sizeof kBinary - 1)},
      {"not UTF-8", "[receiver]\nport=COM1:\xff\xfe\n"},
  };
  for (const Row& r : rows) {
    Put(r.bytes);
    const forms::KeptRead read = forms::IniSettingsStore(path_).Read();
    EXPECT_NE(read.problem, "") << r.what;
    EXPECT_TRUE(read.values.empty()) << r.what;
    // The problem has to fit on one line.
    EXPECT_EQ(read.problem.find('\n'), std::string::npos) << read.problem;
  }
  fs::remove(path_);
  fs::create_directories(path_);  // a folder where the file should be
  const forms::KeptRead folderRead = forms::IniSettingsStore(path_).Read();
  EXPECT_NE(folderRead.problem, "");
  EXPECT_TRUE(folderRead.values.empty());
}

TEST_F(SettingsStore, AFolderThatCannotBeMadeLosesTheSavingOnly) {
  fs::create_directories(folder_);
  // A plain file takes the name of the settings folder, so creating the folder fails for root as
  // well, which a permission bit would not ensure.
  std::ofstream(folder_ / "rovantis") << "a file where the folder should be";
  forms::IniSettingsStore store(path_);
  const std::string problem = store.Write({{"receiver/port", "COM2:"}});
  EXPECT_NE(problem, "");
  EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  EXPECT_TRUE(store.Read().values.empty()) << "nothing readable was made";
}

TEST_F(SettingsStore, ARenameThatFailsLeavesTheOldFileAndNoTemporary) {
  forms::IniSettingsStore store(path_);
  ASSERT_EQ(store.Write({{"receiver/port", "COM2:"}}), "");
  // A file cannot be renamed over a non-empty folder: the old file is
  // replaced by such a folder, then the write must fail whole.
  fs::remove(path_);
  // The inner folder matters: it makes the target non-empty, so no rename can replace it.
  fs::create_directories(fs::path(path_) / "inside");
  EXPECT_NE(store.Write({{"receiver/port", "COM3:"}}), "");
  std::vector<std::string> names = FilesInFolder();
  // The one name left is the blocking folder itself, so whatever the failed write made beside it
  // is gone.
  EXPECT_EQ(names, std::vector<std::string>{"rovantis.conf"}) << "the temporary file is removed";
}

// Settings kept with the dotfiles: rovantis.conf is a link. The write goes
// to the link's final target, atomically in the target's folder; the link
// stays as it is. A link to nothing is left alone and nothing is kept.
TEST_F(SettingsStore, ALinkIsWrittenThroughToItsTargetAndADanglingOneIsLeft) {
  struct Row {
    const char* what;
    const char* linkText;  // relative to the settings folder, or absolute
    const char* written;   // the file that gets the values, below folder_; "" for none
  } const rows[] = {
      {"absolute link", "@/dotfiles/rovantis.conf", "dotfiles/rovantis.conf"},
      {"relative link", "../dotfiles/rovantis.conf", "dotfiles/rovantis.conf"},
      {"link to a link", "../dotfiles/current.conf", "dotfiles/rovantis.conf"},
      {"dangling link", "../dotfiles/missing.conf", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The rows share one folder, so it is built afresh for each; a link or file from the row
    // before would spoil the next.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "dotfiles");
    fs::create_directories(fs::path(path_).parent_path());
    std::ofstream(folder_ / "dotfiles/rovantis.conf") << "[receiver]\nport=COM1:\n";
    // This second link is the middle step of the link-to-a-link row: rovantis.conf points to
    // current.conf, which points to the real file.
    fs::create_symlink("rovantis.conf", folder_ / "dotfiles/current.conf");
    std::string linkText = row.linkText;
    // The temporary folder is known only at run time, so a leading @ stands for it:
    // @/dotfiles/rovantis.conf becomes that folder followed by /dotfiles/rovantis.conf.
    if (linkText[0] == '@') linkText = folder_.string() + linkText.substr(1);
    fs::create_symlink(linkText, path_);

    forms::IniSettingsStore store(path_);
    const std::string problem = store.Write({{"receiver/port", "COM3:"}});
    ASSERT_TRUE(fs::is_symlink(path_)) << "the link stays a link";
    // The link text must be the same as before, so a relative link is not turned into an absolute
    // one.
    EXPECT_EQ(fs::read_symlink(path_).string(), linkText);
    std::vector<std::string> dotfiles;
    for (const auto& e : fs::directory_iterator(folder_ / "dotfiles")) dotfiles.push_back(e.path().filename());
    std::sort(dotfiles.begin(), dotfiles.end());
    // In the dangling row this also proves that missing.conf was not created.
    EXPECT_EQ(dotfiles, (std::vector<std::string>{"current.conf", "rovantis.conf"})) << "no temporary left, nothing made";
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"rovantis.conf"});
    if (*row.written == '\0') {
      EXPECT_NE(problem, "");
      EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
      // The user has to learn which file is meant, so the message names the link's path.
      EXPECT_NE(problem.find(path_), std::string::npos) << problem;
      continue;
    }
    EXPECT_EQ(problem, "");
    // Reading goes through the link too, so the new port is seen at the usual path.
    EXPECT_EQ(store.Read().values, (forms::KeptValues{{"receiver/port", "COM3:"}}));
    // For the link to a link, this is the end of the chain, which is replaced; current.conf in the
    // middle is not the one written.
    EXPECT_FALSE(fs::is_symlink(folder_ / row.written)) << "the target is replaced by a file";
  }
}

}  // namespace

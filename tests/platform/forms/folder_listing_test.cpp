// Pattern lists, folder chains and drives, decided without widgets.
#include "platform/forms/folder_listing.h"

#include <gtest/gtest.h>

namespace {

// Blanks around a pattern are trimmed and empty pieces are skipped, so ";; *.* ;" gives one
// pattern.
TEST(Patterns, SplitAtSemicolonsWithoutBlanks) {
  EXPECT_EQ(forms::SplitPatterns("*.IPS; *.NME"), (std::vector<std::string>{"*.IPS", "*.NME"}));
  EXPECT_EQ(forms::SplitPatterns(" *.LGX "), (std::vector<std::string>{"*.LGX"}));
  EXPECT_EQ(forms::SplitPatterns(";; *.* ;"), (std::vector<std::string>{"*.*"}));
  EXPECT_TRUE(forms::SplitPatterns("").empty());
}

// A pattern must cover the whole name, without regard to case: "*.IPS" does not match
// "TRIP.IPS.BAK". A closing ".*" also accepts a name with no dot, so "*.*" matches "README". An
// empty list matches nothing.
TEST(Patterns, MatchTable) {
  struct Case {
    const char* name;
    const char* patterns;
    bool matches;
  };
  const Case cases[] = {
      {"TRIP.IPS", "*.IPS; *.NME", true},
      {"trip.ips", "*.IPS; *.NME", true},
      {"TRIP.NME", "*.IPS; *.NME", true},
      {"TRIP.LGX", "*.IPS; *.NME", false},
      {"TRIP.IPS.BAK", "*.IPS", false},
      {"README", "*.*", true},
      {"a.b.c", "*.*", true},
      {"TRIP", "TRIP.*", true},
      {"TRIP1.IPS", "TRIP?.IPS", true},
      {"TRIP12.IPS", "TRIP?.IPS", false},
      {"記録.IPS", "??.IPS", true},  // "?" is one character, not one byte
      {"記録.IPS", "?.IPS", false},
      {"x.ips", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::MatchesAnyPattern(c.name, c.patterns), c.matches) << c.name << " against " << c.patterns;
  }
}

TEST(Folders, OpenChainFromTheRoot) {
  EXPECT_EQ(forms::OpenFolders("/"), std::vector<std::string>{"/"});
  EXPECT_EQ(forms::OpenFolders("/home/gps"), (std::vector<std::string>{"/", "/home", "/home/gps"}));
  // The ".." takes "gps" away and the closing slash is dropped. The root alone keeps its slash.
  EXPECT_EQ(forms::NormalFolder("/home/gps/../x/"), "/home/x");
  EXPECT_EQ(forms::NormalFolder("/"), "/");
}

// Only the root and mounts below the removable media folders count as drives, so /proc and /run
// are left out. The table writes a blank as the octal escape \040, which is turned back. A mount
// listed twice appears once, and an empty table still gives the root.
TEST(Drives, RootThenRemovableMountPoints) {
  const char* table =
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /media/user/GPS\\040CARD vfat rw 0 0\n"
      "/dev/sdc1 /mnt/usb vfat rw 0 0\n"
      "/dev/sdd1 /run/media/user/STICK vfat rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sdc1 /mnt/usb vfat rw 0 0\n";
  EXPECT_EQ(forms::DrivesFromMountTable(table),
            (std::vector<std::string>{"/", "/media/user/GPS CARD", "/mnt/usb", "/run/media/user/STICK"}));
  EXPECT_EQ(forms::DrivesFromMountTable(""), std::vector<std::string>{"/"});
}

// A drive holds a path only up to a whole folder name: "/mnt/usbx" begins with "/mnt/usb" but
// belongs to the root.
TEST(Drives, DriveOfAPathIsTheLongestHoldingDrive) {
  std::vector<std::string> drives{"/", "/mnt/usb", "/mnt/usb2"};
  EXPECT_EQ(forms::DriveOf(drives, "/mnt/usb/logs"), "/mnt/usb");
  EXPECT_EQ(forms::DriveOf(drives, "/mnt/usb2"), "/mnt/usb2");
  EXPECT_EQ(forms::DriveOf(drives, "/mnt/usbx"), "/");
  EXPECT_EQ(forms::DriveOf(drives, "/home"), "/");
}

}  // namespace

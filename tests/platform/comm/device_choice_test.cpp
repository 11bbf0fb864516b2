/*
 * Exercises the choice of a serial device and the storing of that choice as a symbolic link, with
 * a scratch directory in place of the real file system. The scan tests build dev and sys entries
 * below a root and compare the offered rows, order included. The link tests store a target for a
 * port number, then read it back both raw with ReadDeviceLink and as a port would with
 * ResolvePortPath. WriteDeviceLink answers with an empty string on success, so a refusal is
 * checked as a non-empty answer.
 */
#include "platform/comm/device_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/comm/port_path.h"

#include "tests/support/temp_dir.h"

namespace comm {
namespace {

namespace fs = std::filesystem;

class FakeTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // With an empty root, "/dev/..." below it would name the machine's real devices. A fatal
    // failure in SetUp keeps the test body from running.
    ASSERT_FALSE(temp_.Path().empty());
    root_ = temp_.Path();
  }
  void Node(const std::string& relative) {
    fs::create_directories(fs::path(root_ + "/" + relative).parent_path());
    // A plain one-byte file stands in for a device node. The temporary stream closes at the end of
    // the statement, so the file is complete when Node returns.
    std::ofstream(root_ + "/" + relative).put('\0');
  }
  void Link(const std::string& relative, const std::string& target) {
    fs::create_directories(fs::path(root_ + "/" + relative).parent_path());
    // The target is stored as text and not checked, so a link may dangle. A relative one is
    // resolved from the link's own folder: "../../ttyACM1" in dev/serial/by-id leads to
    // dev/ttyACM1.
    fs::create_symlink(target, root_ + "/" + relative);
  }
  forms::testing::TempDir temp_;  // made 0700
  std::string root_;
};

TEST_F(FakeTree, ScanPutsByIdFirstThenUsbAcmRealSerialPortsAndGpsd) {
  Node("dev/ttyACM0");
  Node("dev/ttyUSB10");
  Node("dev/ttyUSB2");
  Node("dev/ttyACM1");
  Node("dev/ttyS0");
  Node("dev/ttyS1");
  Node("dev/ttyS10");
  Node("dev/tty1");
  Node("dev/ttyUSB");                                      // no number: not a port
  fs::create_directories(root_ + "/sys/class/tty/ttyS3");  // in sys only: no node, not listed
  Link("dev/serial/by-id/usb-Maker_GPS_Receiver-if00", "../../ttyACM1");
  Link("dev/serial/by-id/usb-Gone_Device-if00", "../../ttyACM9");  // dangling
  // ttyS0 has a node but is left out here, so the probe denies it and it must not be listed.
  const std::set<std::string> real = {root_ + "/dev/ttyS1", root_ + "/dev/ttyS10"};
  std::set<std::string> asked;
  const auto probe = [&](const std::string& path) {
    asked.insert(path);
    return real.contains(path);
  };

  // Numbers sort by value: ttyUSB2 comes before ttyUSB10, which plain text order would reverse.
  const std::vector<DeviceEntry> want = {
      {root_ + "/dev/serial/by-id/usb-Maker_GPS_Receiver-if00", "Maker GPS Receiver (ttyACM1)"},
      {root_ + "/dev/ttyUSB2", "/dev/ttyUSB2"},
      {root_ + "/dev/ttyUSB10", "/dev/ttyUSB10"},
      {root_ + "/dev/ttyACM0", "/dev/ttyACM0"},  // ttyACM1 is listed by its by-id name
      {root_ + "/dev/ttyS1", "/dev/ttyS1"},
      {root_ + "/dev/ttyS10", "/dev/ttyS10"},
      {"gpsd:", "gpsd:"},
  };
  const std::vector<DeviceEntry> got = ScanSerialDevices(root_, probe);
  // Fatal, because the loop below indexes got by the length of want.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i], want[i]) << "row " << i << ": " << got[i].target << " / " << got[i].shown;
  }
  // Only the ttyS ports are asked: USB and ACM devices are ports by their kind.
  EXPECT_EQ(asked, (std::set<std::string>{root_ + "/dev/ttyS0", root_ + "/dev/ttyS1", root_ + "/dev/ttyS10"}));
}

TEST_F(FakeTree, ScanOfAnEmptyTreeOffersTheLocalGpsd) {
  // This probe agrees to anything, so a ttyS row could only come from a port without a node.
  const auto got = ScanSerialDevices(root_, [](const std::string&) { return true; });
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].target, "gpsd:");
}

TEST(FriendlyDeviceName, DropsBusAndInterface) {
  const struct {
    const char* id;
    const char* shown;
  } rows[] = {
      {"usb-Maker_GPS_Receiver-if00", "Maker GPS Receiver"},
      {"usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "FTDI FT232R USB UART A1B2C3"},
      {"pci-Board_Serial", "Board Serial"},
      {"plain", "plain"},
  };
  // In the second row "usb-" and "-if00-port0" go and underscores turn into spaces; a name with
  // none of these comes back unchanged.
  for (const auto& row : rows) EXPECT_EQ(FriendlyDeviceName(row.id), row.shown) << row.id;
}

TEST_F(FakeTree, WritesANewLinkInAFolderItMakesForThisUserOnly) {
  const std::string folder = root_ + "/config/rovantis/devices";
  ASSERT_EQ(WriteDeviceLink(folder, 2, "/dev/ttyACM0"), "");
  struct stat st {};
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(ReadDeviceLink(folder, 2), "/dev/ttyACM0");
  EXPECT_EQ(ResolvePortPath(2, folder).path, "/dev/ttyACM0");
  // Nothing else is left in the folder (no temporary name).
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(FakeTree, ReplacesTheLinkItselfNeverWhatItPointsAt) {
  const std::string folder = root_ + "/devices";
  fs::create_directory(folder);
  // Set explicitly, since the mode create_directory gives depends on the umask.
  chmod(folder.c_str(), 0700);
  Node("victim");
  fs::create_symlink(root_ + "/victim", folder + "/com1");
  ASSERT_EQ(WriteDeviceLink(folder, 1, "gpsd:"), "");
  EXPECT_EQ(ReadDeviceLink(folder, 1), "gpsd:");
  EXPECT_EQ(ResolvePortPath(1, folder).path, "gpsd:");
  EXPECT_TRUE(fs::is_regular_file(root_ + "/victim"));
  // is_regular_file follows links, so this second check is needed to tell the file from a link to
  // one.
  EXPECT_FALSE(fs::is_symlink(root_ + "/victim"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(FakeTree, RefusesUnsafeFoldersAndEntriesThatAreNotLinks) {
  const std::string open = root_ + "/open";
  fs::create_directory(open);
  chmod(open.c_str(), 0777);  // others may write, not sticky
  EXPECT_NE(WriteDeviceLink(open + "/devices", 1, "/dev/ttyS0"), "");
  // symlink_status does not follow the link, so a com1 whose target is missing on this machine
  // would still be noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(open + "/devices/com1")));

  const std::string folder = root_ + "/devices";
  fs::create_directory(folder);
  chmod(folder.c_str(), 0700);
  Node("devices/com3");  // a file a user put there: kept
  EXPECT_NE(WriteDeviceLink(folder, 3, "/dev/ttyS0"), "");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder + "/com3")));

  EXPECT_NE(WriteDeviceLink("relative/devices", 1, "/dev/ttyS0"), "");
  // com1 is still free in this folder, so the refusal comes from the empty target alone.
  EXPECT_NE(WriteDeviceLink(folder, 1, ""), "");
}

}  // namespace
}  // namespace comm

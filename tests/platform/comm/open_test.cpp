// Which device a name opens, and why an open is refused.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "platform/comm/comm.h"
#include "platform/comm/open_error.h"
#include "platform/comm/port_path.h"
#include "tests/support/test_line.h"

namespace comm {
namespace {

using test::ConfigHome;
using test::PtyLine;

TEST(ComPortNumber, TakesCom1ToCom9Only) {
  const struct {
    const char* name;
    std::optional<int> number;
  } rows[] = {
      {"COM1", 1},
      {"COM3", 3},
      {"COM9", 9},
      {"com2", 2},
      {"Com4", 4},
      {"COM0", std::nullopt},
      {"COM10", std::nullopt},
      {"COM", std::nullopt},
      {"COM1:", std::nullopt},
      {"LPT1", std::nullopt},
      {"", std::nullopt},
      {" COM1", std::nullopt},
      {"COMa", std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(ComPortNumber(row.name), row.number) << '"' << row.name << '"';
}

// A configuration folder that is unset, empty or relative is passed over for .config under the
// home folder. If the home folder is no absolute path either, the result is empty, which
// ResolvePortPath takes as having no links.
TEST(DeviceLinkFolder, FollowsTheXdgRules) {
  EXPECT_EQ(DeviceLinkFolder("/x/cfg", "/home/u"), "/x/cfg/rovantis/devices");
  EXPECT_EQ(DeviceLinkFolder(nullptr, "/home/u"), "/home/u/.config/rovantis/devices");
  EXPECT_EQ(DeviceLinkFolder("", "/home/u"), "/home/u/.config/rovantis/devices");
  EXPECT_EQ(DeviceLinkFolder("relative/cfg", "/home/u"), "/home/u/.config/rovantis/devices");
  EXPECT_EQ(DeviceLinkFolder(nullptr, nullptr), "");
  EXPECT_EQ(DeviceLinkFolder(nullptr, "not/absolute"), "");
}

TEST(OpenErrorFromErrno, GivesEachCauseItsCode) {
  const struct {
    int error;
    CommOpenError code;
  } rows[] = {
      {ENOENT, kCommErrNoDevice},     {ENXIO, kCommErrNoDevice},
      {ENODEV, kCommErrNoDevice},     {EIO, kCommErrNoDevice},
      {ELOOP, kCommErrNoDevice},      {EACCES, kCommErrPermission},
      {EPERM, kCommErrPermission},    {EROFS, kCommErrPermission},
      {EBUSY, kCommErrBusy},          {EWOULDBLOCK, kCommErrAlreadyOpen},
      {ENOTTY, kCommErrNotSerial},    {EMFILE, kCommErrTooManyPorts},
      {ENFILE, kCommErrTooManyPorts}, {ENOMEM, kCommErrSystem},
      {EINTR, kCommErrSystem},
  };
  for (const auto& row : rows)
    EXPECT_EQ(OpenErrorFromErrno(row.error), row.code)
        << "errno " << row.error << " (" << std::strerror(row.error) << ")";
}

TEST(ResolvePortPath, UsesTheLinkElseTheSerialPort) {
  ConfigHome home;
  // Without a link, COM n falls back to /dev/ttyS(n-1), so 1 gives ttyS0 and 9 gives ttyS8. A
  // missing folder or an empty folder name has the same effect.
  EXPECT_EQ(ResolvePortPath(1, home.Devices()).path, "/dev/ttyS0");
  EXPECT_EQ(ResolvePortPath(9, home.Devices()).path, "/dev/ttyS8");
  EXPECT_EQ(ResolvePortPath(2, "").path, "/dev/ttyS1");
  EXPECT_EQ(ResolvePortPath(2, home.Devices() + "/missing").path, "/dev/ttyS1");

  home.Link(2, "/dev/ttyUSB0");
  EXPECT_EQ(ResolvePortPath(2, home.Devices()).path, "/dev/ttyUSB0");
  home.Link(3, "by-id/adapter");  // relative to the link's folder
  // The expected path is built on the folder with its own links resolved. Only the folder goes
  // through realpath, as by-id/adapter does not exist and would make the call fail. The returned
  // string is allocated and has to be freed.
  char* real = realpath(home.Devices().c_str(), nullptr);
  EXPECT_EQ(ResolvePortPath(3, home.Devices()).path, std::string(real) + "/by-id/adapter");
  std::free(real);
}

// --device for this run stands in for COM1's link only, and also for a link
// that would be refused.
TEST(PortPathForRun, TheRunsDeviceIsCom1Only) {
  ConfigHome home;
  home.Link(1, "/dev/ttyUSB0");
  home.Link(2, "/dev/ttyUSB1");
  struct Row {
    int port;
    const char* runDevice;
    const char* expected;
  } const rows[] = {
      {1, "/dev/ttyACM0", "/dev/ttyACM0"},
      {1, "gpsd://host:2947", "gpsd://host:2947"},
      {1, "", "/dev/ttyUSB0"},
      {1, nullptr, "/dev/ttyUSB0"},
      {2, "/dev/ttyACM0", "/dev/ttyUSB1"},
      {3, "/dev/ttyACM0", "/dev/ttyS2"},
  };
  for (const Row& row : rows) {
    const PortPath path = PortPathForRun(row.port, row.runDevice, home.Devices());
    EXPECT_EQ(path.path, row.expected) << "COM" << row.port << " with " << (row.runDevice ? row.runDevice : "(unset)");
    EXPECT_EQ(path.error, 0);
  }
  ASSERT_EQ(chmod(home.Devices().c_str(), 0770), 0);
  EXPECT_EQ(PortPathForRun(1, "/dev/ttyACM0", home.Devices()).path, "/dev/ttyACM0");
  EXPECT_EQ(PortPathForRun(1, nullptr, home.Devices()).error, kCommErrUnsafeLink);
  ASSERT_EQ(chmod(home.Devices().c_str(), 0700), 0);
}

TEST(ResolvePortPath, RefusesALinkAnotherUserCouldHavePlaced) {
  ConfigHome home;
  home.Link(1, "/dev/ttyUSB0");
  ASSERT_EQ(ResolvePortPath(1, home.Devices()).error, 0);

  // Each mode is put back before the next one is tried, so every refusal has just one possible
  // cause.
  ASSERT_EQ(chmod(home.Devices().c_str(), 0770), 0);  // group may write
  EXPECT_EQ(ResolvePortPath(1, home.Devices()).error, kCommErrUnsafeLink);
  ASSERT_EQ(chmod(home.Devices().c_str(), 01777), 0);  // sticky, as /tmp: nobody else can swap our link
  EXPECT_EQ(ResolvePortPath(1, home.Devices()).error, 0);
  ASSERT_EQ(chmod(home.Devices().c_str(), 0700), 0);

  // The devices folder is private again at this point. The refusal shows that folders further up
  // count too, since whoever can write there could replace the whole folder below.
  const std::string parent = home.Devices() + "/..";
  ASSERT_EQ(chmod(parent.c_str(), 0777), 0);  // a folder above
  EXPECT_EQ(ResolvePortPath(1, home.Devices()).error, kCommErrUnsafeLink);
  ASSERT_EQ(chmod(parent.c_str(), 0700), 0);

  if (geteuid() == 0) {
    const std::string link = home.Devices() + "/com1";
    // lchown changes the owner of the link itself, where chown would follow it to the device.
    // Giving a file away needs root, hence the condition.
    ASSERT_EQ(lchown(link.c_str(), 65534, 65534), 0);  // the link is another user's
    EXPECT_EQ(ResolvePortPath(1, home.Devices()).error, kCommErrUnsafeLink);
  }
}

// Runs the open probe in a process of its own; returns its exit status.
int ProbeOpen(const char* port, bool asNobody = false, std::string ownTerminal = "") {
  char program[] = COMM_OPEN_PROBE;
  std::string name = port;
  char nobody[] = "--as-nobody";
  char terminal[] = "--own-terminal";
  // Unused places stay null and end the list, so the probe sees two, three or four arguments. A
  // terminal path takes the place of "--as-nobody"; the two cannot be combined.
  char* argv[] = {program, name.data(), asNobody ? nobody : nullptr, nullptr, nullptr};
  if (!ownTerminal.empty()) {
    argv[2] = terminal;
    argv[3] = ownTerminal.data();
  }
  pid_t pid = 0;
  if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  // A probe that could not start or was killed by a signal gives -1, which no exit status can be.
  // Refusals come back as the negated error code, so callers compare with -kCommErr..., while 100
  // to 102 mean the probe's own preparation failed.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// OpenComm's refusals.
class OpenRefusal : public testing::Test {
 protected:
  // Closes whatever a test left open, so that one failed assertion does not leave a port taken for
  // the next test.
  void TearDown() override {
    for (control_abi::Int16 id = 0; id < 9; ++id) CloseComm(id);
  }
  ConfigHome home_;
  PtyLine line_;
};

TEST_F(OpenRefusal, EachCauseHasItsCode) {
  const std::string file = home_.Devices() + "/../plain-file";
  std::ofstream(file) << "not a device";
  const struct {
    const char* name;
    std::function<void()> setUp;
    const char* port;
    control_abi::UInt16 receive;
    control_abi::UInt16 transmit;
    control_abi::Int16 result;
  } rows[] = {
      {"no such port name", [] {}, "COM10", 256, 256, kCommErrNoDevice},
      {"another kind of port", [] {}, "LPT1", 256, 256, kCommErrNoDevice},
      {"no name", [] {}, nullptr, 256, 256, kCommErrNoDevice},
      {"dangling link", [&] { home_.Link(1, "/dev/rovantis-no-such-device"); }, "COM1", 256, 256, kCommErrNoDevice},
      {"link to a file", [&] { home_.Link(1, file); }, "COM1", 256, 256, kCommErrNotSerial},
      {"link to a device that is no terminal", [&] { home_.Link(1, "/dev/null"); }, "COM1", 256, 256,
       kCommErrNotSerial},
      {"the pseudo-terminal multiplexer", [&] { home_.Link(1, "/dev/ptmx"); }, "COM1", 256, 256, kCommErrNotSerial},
      {"an entry that is no link",
       [&] {
         unlink((home_.Devices() + "/com1").c_str());
         std::ofstream(home_.Devices() + "/com1");
       },
       "COM1", 256, 256, kCommErrNoDevice},
      {"receive queue of 0", [&] { home_.Link(1, line_.SlavePath()); }, "COM1", 0, 256, kCommErrQueueSize},
      {"transmit queue of 0", [&] { home_.Link(1, line_.SlavePath()); }, "COM1", 256, 0, kCommErrQueueSize},
      {"link in a folder others may write",
       [&] {
         home_.Link(1, line_.SlavePath());
         chmod(home_.Devices().c_str(), 0777);
       },
       "COM1", 256, 256, kCommErrUnsafeLink},
      {"the pty, named in lower case",
       [&] {
         chmod(home_.Devices().c_str(), 0700);
         home_.Link(1, line_.SlavePath());
       },
       "com1", 256, 256, 0},
  };
  for (const auto& row : rows) {
    row.setUp();
    const control_abi::Int16 result = OpenComm(row.port, row.receive, row.transmit);
    EXPECT_EQ(result, row.result) << row.name;
    if (result >= 0) CloseComm(result);
  }
}

TEST_F(OpenRefusal, APortOpenElsewhereIsRefused) {
  home_.Link(1, line_.SlavePath());
  // Both names lead to one terminal, so the refusal of COM2 has to come from the device and not
  // from the port number.
  home_.Link(2, line_.SlavePath());  // the same device under a second name
  const control_abi::Int16 id = OpenComm("COM1", 256, 256);
  ASSERT_EQ(id, 0);
  EXPECT_EQ(OpenComm("COM1", 256, 256), kCommErrAlreadyOpen);
  EXPECT_EQ(OpenComm("COM2", 256, 256), kCommErrAlreadyOpen);

  // Another process: root passes exclusive mode, the lock holds it off.
  EXPECT_EQ(ProbeOpen("COM1"), -kCommErrAlreadyOpen);

  // The probe and COM2 can only succeed after this close. COM2 then gives id 1, one below its port
  // number, although COM1 is free again.
  ASSERT_EQ(CloseComm(id), 0);
  EXPECT_EQ(ProbeOpen("COM1"), 0) << "closing released the device";
  EXPECT_EQ(OpenComm("COM2", 256, 256), 1);
}

TEST_F(OpenRefusal, TheProgramsOwnTerminalIsNoLine) {
  home_.Link(1, line_.SlavePath());
  // The probe starts a new session and opens the terminal first, which makes it the controlling
  // one. The terminal is refused by its own path and also as /dev/tty, which means the controlling
  // terminal of whichever process opens it.
  EXPECT_EQ(ProbeOpen("COM1", false, line_.SlavePath()), -kCommErrNotSerial);
  home_.Link(1, "/dev/tty");  // the same terminal by its other name
  EXPECT_EQ(ProbeOpen("COM1", false, line_.SlavePath()), -kCommErrNotSerial);
  home_.Link(1, line_.SlavePath());
  EXPECT_EQ(ProbeOpen("COM1"), 0) << "the same terminal is a line for a program it does not control";
}

TEST_F(OpenRefusal, AConfigurationFolderThisUserMayNotReadHasItsOwnCode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the probe as another user";
  home_.Link(1, line_.SlavePath());
  // The terminal is opened to everyone, so the only obstacle left for the probe is the folder it
  // may not search.
  ASSERT_EQ(chmod(line_.SlavePath().c_str(), 0666), 0);
  // The folder above rovantis/ is the test's 0700 root-owned XDG_CONFIG_HOME.
  EXPECT_EQ(ProbeOpen("COM1", true), -kCommErrConfigUnreadable) << "not -3, the device's permission error";
}

TEST_F(OpenRefusal, ADeviceThisUserMayNotOpenIsAPermissionError) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run the probe as another user";
  home_.Link(1, line_.SlavePath());
  // Others may now search and read the three folders, from the configuration home down, but not
  // write to them. The link can be found and still passes the ownership and mode checks.
  for (const std::string& folder : {home_.Devices() + "/../..", home_.Devices() + "/..", home_.Devices()})
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  ASSERT_EQ(chmod(line_.SlavePath().c_str(), 0600), 0);  // as a serial port outside the user's groups
  EXPECT_EQ(ProbeOpen("COM1", true), -kCommErrPermission);
  // Only the device's mode changes between the two probes, so the success that follows ties the
  // earlier refusal to that mode.
  ASSERT_EQ(chmod(line_.SlavePath().c_str(), 0666), 0);
  EXPECT_EQ(ProbeOpen("COM1", true), 0);
}

}  // namespace
}  // namespace comm

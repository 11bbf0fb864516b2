// A port that cannot be opened, met by the monitor at start-up: one stop box
// with the driver's code, and a README row that explains that code. Each case
// runs the monitor in its own process as an ordinary user (root passes the
// permission and exclusive-mode checks).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "platform/comm/gpsd_link.h"
#include "tests/support/private_gpsd.h"
#include "tests/support/test_line.h"
#include "whole_program.h"

namespace faults {
namespace {

// The monitor's lines: "box <flags> <text>" ..., then "status <n>".
struct ProbeSaid {
  std::vector<std::string> boxes;
  std::optional<int> status;
};

ProbeSaid Parse(const std::string& output) {
  ProbeSaid said;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("box ", 0) == 0) said.boxes.push_back(line.substr(4));
    if (line.rfind("status ", 0) == 0) said.status = std::stoi(line.substr(7));
  }
  return said;
}

// The README's troubleshooting row for an open error code.
bool ReadmeExplains(int code) {
  const std::string readme = ReadWholeFile(ROVANTIS_README);
  return std::regex_search(readme, std::regex("\n\\| " + std::to_string(code) + " \\| [^|\n]{10,}\\|"));
}

// The open refusal's box; the busy one also names gpsd and its two ways out,
// and one for a gpsd link names gpsd and what it lacks (`gpsdSays`).
void ExpectOpenRefusal(const std::string& box, int code, const std::string& gpsdSays = "") {
  const std::string told = "16 設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\\n\\rｴﾗｰｺｰﾄﾞ: " + std::to_string(code);
  if (!gpsdSays.empty()) {
    EXPECT_EQ(box.substr(0, told.size() + 2), told + "\\n") << box;
    EXPECT_NE(box.find("gpsd: gpsd://"), std::string::npos) << box;
    EXPECT_NE(box.find(gpsdSays), std::string::npos) << box;
    return;
  }
  if (code != -4) {
    EXPECT_EQ(box, told);
    return;
  }
  EXPECT_EQ(box.substr(0, told.size()), told);
  EXPECT_NE(box.find("gpsd://"), std::string::npos) << box;
  EXPECT_NE(box.find("gpsd を止めて"), std::string::npos) << box;
}

class OpenRefusal : public testing::Test {
 protected:
  // As nobody under root; as ourselves otherwise.
  std::optional<RunAs> user_ = geteuid() == 0 ? std::optional<RunAs>(kNobody) : std::nullopt;
  uid_t uid_ = user_ ? user_->uid : geteuid();
  gid_t gid_ = user_ ? user_->gid : getegid();
};

TEST_F(OpenRefusal, EachCauseIsToldOnceWithACodeTheReadmeExplains) {
  struct Row {
    const char* cause;
    int code;
    // Sets the line up for the monitor; returns a descriptor the test holds
    // during the run (or -1).
    std::function<int(WholeProgram&, comm::test::PtyLine&)> setUp;
    std::string gpsdSays = "";
  };
  // A gpsd of the test's own with another receiver than the link names.
  comm::test::PtyLine other;
  termios raw{};
  tcgetattr(other.Master(), &raw);
  cfmakeraw(&raw);
  tcsetattr(other.Master(), TCSANOW, &raw);
  const int gpsdPort = comm::test::FreePort();
  comm::test::PrivateGpsd gpsd(other.SlavePath(), gpsdPort);
  ASSERT_TRUE(gpsd.Ready(other.SlavePath()));
  const Row rows[] = {
      {"no device behind the link", -1,
       [](WholeProgram& p, comm::test::PtyLine&) {
         p.LinkCom1("/dev/rovantis-unplugged");
         return -1;
       }},
      {"no permission", -3,
       [](WholeProgram& p, comm::test::PtyLine& line) {
         p.LinkCom1(line.SlavePath());
         // A serial port outside the user's groups.
         if (geteuid() == 0) (void)!chown(line.SlavePath().c_str(), 0, 0);
         chmod(line.SlavePath().c_str(), geteuid() == 0 ? 0600 : 0);
         return -1;
       }},
      {"held exclusively by another program", -4,
       [this](WholeProgram& p, comm::test::PtyLine& line) {
         p.LinkCom1(line.SlavePath());
         (void)!chown(line.SlavePath().c_str(), uid_, gid_);
         const int fd = open(line.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
         if (fd >= 0) ioctl(fd, TIOCEXCL);
         return fd;
       }},
      {"locked by another program", -2,
       [this](WholeProgram& p, comm::test::PtyLine& line) {
         p.LinkCom1(line.SlavePath());
         (void)!chown(line.SlavePath().c_str(), uid_, gid_);
         const int fd = open(line.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
         if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
         return fd;
       }},
      {"not a serial device", -5,
       [](WholeProgram& p, comm::test::PtyLine&) {
         p.LinkCom1("/dev/null");
         return -1;
       }},
      {"a gpsd:// link to a port nobody listens on", -1,
       [](WholeProgram& p, comm::test::PtyLine&) {
         p.LinkCom1("gpsd://localhost:" + std::to_string(comm::test::FreePort()));
         return -1;
       },
       "gpsd が応答しません"},
      {"a gpsd:// link to a device that gpsd does not have", -11,
       [gpsdPort](WholeProgram& p, comm::test::PtyLine& line) {
         p.LinkCom1("gpsd://localhost:" + std::to_string(gpsdPort) + line.SlavePath());
         return -1;
       },
       "gpsd に装置 /dev/pts/"},
      {"a link another user could have placed", -9,
       [](WholeProgram& p, comm::test::PtyLine& line) {
         p.LinkCom1(line.SlavePath());
         chmod(p.DevicesDir().c_str(), 0777);
         return -1;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cause);
    comm::test::PtyLine line;
    WholeProgram program(MONITOR_PROBE, user_, {"start"});
    const int held = row.setUp(program, line);
    program.Start();
    const std::optional<int> status = program.Run().Wait(20s);
    if (held >= 0) close(held);
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.Run().Errors();
    const ProbeSaid said = Parse(program.Run().Output());
    ASSERT_EQ(said.boxes.size(), 1u) << program.Run().Output();
    ExpectOpenRefusal(said.boxes[0], row.code, row.gpsdSays);
    EXPECT_EQ(said.status, 1) << "the port stays closed";
    EXPECT_TRUE(ReadmeExplains(row.code)) << "README has no row for " << row.code;
  }
}

// gpsd is asked on its own port, 2947; shown only when no other gpsd has it.
TEST_F(OpenRefusal, TheDeviceGpsdHoldsIsRefusedWithBothWaysOut) {
  if (comm::test::Listening(comm::kGpsdPort)) GTEST_SKIP() << "another gpsd has port 2947";
  comm::test::PtyLine line;
  comm::test::PrivateGpsd gpsd(line.SlavePath(), comm::kGpsdPort);
  if (!gpsd.Ready(line.SlavePath())) {
    // Another test's gpsd may have taken the port in the meantime.
    if (comm::test::Listening(comm::kGpsdPort)) GTEST_SKIP() << "another gpsd took port 2947";
    FAIL() << "gpsd did not come up on port 2947";
  }
  WholeProgram program(MONITOR_PROBE, user_, {"start"});
  program.LinkCom1(line.SlavePath());
  (void)!chown(line.SlavePath().c_str(), uid_, gid_);
  program.Start();
  const std::optional<int> status = program.Run().Wait(20s);
  ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.Run().Errors();
  const ProbeSaid said = Parse(program.Run().Output());
  ASSERT_EQ(said.boxes.size(), 1u) << program.Run().Output();
  ExpectOpenRefusal(said.boxes[0], -4);
  EXPECT_EQ(said.status, 1) << "gpsd keeps its device";
  EXPECT_TRUE(comm::GpsdHoldsDevice(line.SlavePath(), comm::kGpsdPort, 200ms));
  const std::string readme = ReadWholeFile(ROVANTIS_README);
  EXPECT_NE(readme.find("## With gpsd"), std::string::npos);
}

}  // namespace
}  // namespace faults

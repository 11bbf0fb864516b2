// The simulator program on its pseudo-terminal, opened through its link the
// way the monitor's comm driver opens a port: raw, at a speed, flushed.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sim_process.h"
#include "tools/sim/ips_record_builder.h"

#include "tests/support/temp_dir.h"

namespace {

using sim::test::Clock;
using sim::test::kDeadline;
using sim::test::SimProcess;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Only 4800 is told apart; every other rate becomes B9600, so a test at a third speed needs its
// own case here.
speed_t SpeedCode(int bps) { return bps == 4800 ? B4800 : B9600; }

// A failed ASSERT leaves only this helper: the failure is recorded, yet the caller carries on.
// Nothing is flushed here, so bytes queued at the old speed stay readable until the caller drops
// them.
void SetSpeed(int fd, int bps) {
  termios t{};
  ASSERT_EQ(::tcgetattr(fd, &t), 0);
  ::cfmakeraw(&t);
  ::cfsetspeed(&t, SpeedCode(bps));
  ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
}

// Opens the port as the monitor's driver does; -1 on failure.
int OpenPort(const std::string& path, int bps) {
  // O_NONBLOCK keeps the read in ReadUntil from hanging, and O_NOCTTY keeps the terminal from
  // becoming the test's controlling one.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  // Speed first, then the flush, so that input queued before the new setting is thrown away. The
  // first bytes read may still lie in the middle of a record.
  SetSpeed(fd, bps);
  ::tcflush(fd, TCIOFLUSH);
  return fd;
}

// What arrived, with the time each read brought it.
struct Received {
  std::string bytes;
  // Sizes grow strictly, as only reads that brought bytes are entered. Reads of 60 and 50 bytes
  // leave 60 and 110: byte 59 came with the first, byte 60 with the second.
  std::vector<std::pair<Clock::time_point, std::size_t>> reads;  // time, total size after the read

  Clock::time_point Arrival(std::size_t index) const {
    for (const auto& [t, size] : reads) {
      if (size > index) return t;
    }
    // A byte that has not arrived counts as infinitely late.
    return Clock::time_point::max();
  }
};

// Reads until `done` holds or the deadline passes.
bool ReadUntil(int fd, Received& r, const std::function<bool(const std::string&)>& done,
               Clock::duration within = kDeadline) {
  // `r` is added to, never cleared, so a second call with the same object also sees the earlier
  // bytes, and a condition they already meet returns true without reading.
  const auto end = Clock::now() + within;
  while (!done(r.bytes)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    // A timeout or an interrupted wait goes round again; the deadline check above ends the loop.
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      r.bytes.append(buf, static_cast<std::size_t>(n));
      r.reads.emplace_back(Clock::now(), r.bytes.size());
    }
  }
  return true;
}

// Offsets of the complete IPS-3000 records in `s`.
std::vector<std::size_t> Records(const std::string& s) {
  std::vector<std::size_t> at;
  for (std::size_t p = s.find("SONY"); p != std::string::npos; p = s.find("SONY", p + 1)) {
    const std::size_t end = s.find("\r\n", p);
    // The first CR LF must lie exactly one record length after the "SONY". A record cut short or
    // run into another fails this, and so does one whose end has not arrived, since npos never
    // matches.
    if (end == p + sim::ips::kRecordLength) at.push_back(p);
  }
  return at;
}

// Sentences from '$' up to and including CR LF; an unfinished last one is left out. A '$' inside a
// damaged line starts an entry of its own, so entries can overlap.
std::vector<std::string> NmeaLines(const std::string& s) {
  std::vector<std::string> out;
  for (std::size_t p = s.find('$'); p != std::string::npos; p = s.find('$', p + 1)) {
    const std::size_t end = s.find("\r\n", p);
    if (end == std::string::npos) break;
    out.push_back(s.substr(p, end + 2 - p));
  }
  return out;
}

bool HasRecord(const std::string& s) { return !Records(s).empty(); }

// The star must be followed by exactly two digits, CR and LF, hence star + 5. In "$AB*03\r\n" the
// star is at 3 and the size is 8; 0x41 ^ 0x42 = 0x03 matches.
bool ChecksumRight(const std::string& s) {
  const std::size_t star = s.rfind('*');
  if (star == std::string::npos || star + 5 != s.size()) return false;
  unsigned x = 0;
  for (std::size_t i = 1; i < star; ++i) x ^= static_cast<unsigned char>(s[i]);
  return std::stoul(s.substr(star + 1, 2), nullptr, 16) == x;
}

// `record` is an offset from Records; field positions count from 1, hence the - 1.
char ModeOf(const std::string& s, std::size_t record) { return s[record + monitor::ips::kDisplayMode.pos - 1]; }

TEST(SimOnPty, SendsPacedIpsRecordsAt9600) {
  SimProcess sim({"--start-time", "1995-06-12T03:04:05Z", "--rate", "20"});
  ASSERT_EQ(sim.SlavePath().rfind("/dev/pts/", 0), 0u);
  const int fd = OpenPort(sim.Link(), 9600);
  ASSERT_GE(fd, 0);
  Received r;
  ASSERT_TRUE(ReadUntil(fd, r, HasRecord)) << r.bytes;
  const std::size_t at = Records(r.bytes).front();
  // The date stands six bytes into the record as yymmdd, here that of --start-time.
  EXPECT_EQ(r.bytes.substr(at + 6, 6), "950612");
  // 110 bytes at 9600 bit/s take 115 ms on the wire.
  const auto wire = r.Arrival(at + 109) - r.Arrival(at);
  // Bytes of one read share one time, so the measured span can be shorter than the true one; 80 ms
  // leaves room for that.
  EXPECT_GE(wire, 80ms) << "record delivered at once, not at the line speed";
  ::close(fd);
}

TEST(SimOnPty, FollowsTheLineSpeedBetweenRecordsAndSentences) {
  SimProcess sim({"--rate", "20"});
  ASSERT_FALSE(sim.SlavePath().empty());
  const int fd = OpenPort(sim.Link(), 9600);
  ASSERT_GE(fd, 0);
  Received ips;
  ASSERT_TRUE(ReadUntil(fd, ips, HasRecord));

  // The port stays open and is not flushed, so the rest of a 9600 record may come before the first
  // sentence. That is why records are looked for only from the first $GPRMC on.
  SetSpeed(fd, 4800);
  Received nmea;
  const auto allKinds = [](const std::string& s) {
    std::set<std::string> seen;
    for (const auto& l : NmeaLines(s)) {
      if (ChecksumRight(l)) seen.insert(l.substr(0, 6));
    }
    // The sets must be equal: all five kinds have to come with a right checksum, and a sixth kind
    // would keep this false until the deadline.
    return seen == std::set<std::string>{"$GPRMC", "$GPGGA", "$GPGSA", "$GPGSV", "$GPVTG"};
  };
  ASSERT_TRUE(ReadUntil(fd, nmea, allKinds)) << nmea.bytes;
  const std::size_t rmc = nmea.bytes.find("$GPRMC");
  EXPECT_TRUE(Records(nmea.bytes.substr(rmc)).empty()) << "no IPS-3000 record after the first $GPRMC";

  SetSpeed(fd, 9600);
  ::tcflush(fd, TCIFLUSH);
  // A fresh buffer, as the record in `ips` would satisfy HasRecord at once.
  Received back;
  EXPECT_TRUE(ReadUntil(fd, back, HasRecord));
  ::close(fd);
}

TEST(SimOnPty, DmsCommandSwitchesTheDisplayMode) {
  SimProcess sim({"--rate", "20"});
  ASSERT_FALSE(sim.SlavePath().empty());
  const int fd = OpenPort(sim.Link(), 9600);
  ASSERT_GE(fd, 0);
  Received r;
  ASSERT_TRUE(ReadUntil(fd, r, HasRecord));
  EXPECT_EQ(ModeOf(r.bytes, Records(r.bytes).front()), sim::ips::kModeDecimalMinutes);

  ASSERT_EQ(::write(fd, "@DMS\n\r", 6), 6);
  // Looks at the last complete record, because `r` still holds those sent before the command.
  const auto switched = [](const std::string& s) {
    const auto at = Records(s);
    return !at.empty() && ModeOf(s, at.back()) == sim::ips::kModeSeconds;
  };
  ASSERT_TRUE(ReadUntil(fd, r, switched)) << r.bytes;
  // Later records stay switched.
  const std::size_t seen = Records(r.bytes).size();
  // The record that showed the switch is already counted in `seen`. With seen = 3 this waits for
  // five records and the loop checks from index 3 on.
  ASSERT_TRUE(ReadUntil(fd, r, [&](const std::string& s) { return Records(s).size() >= seen + 2; }));
  for (std::size_t i = seen; i < Records(r.bytes).size(); ++i) {
    EXPECT_EQ(ModeOf(r.bytes, Records(r.bytes)[i]), sim::ips::kModeSeconds);
  }
  ::close(fd);
}

TEST(SimOnPty, KeepsGoingWhileThePortIsClosedAndReopened) {
  SimProcess sim({"--rate", "20"});
  ASSERT_FALSE(sim.SlavePath().empty());
  // One byte is enough to end a cycle, so the port can close in the middle of a record.
  for (int cycle = 0; cycle < 100; ++cycle) {
    const int fd = OpenPort(sim.Link(), 9600);
    ASSERT_GE(fd, 0) << "cycle " << cycle;
    Received r;
    ASSERT_TRUE(ReadUntil(fd, r, [](const std::string& s) { return !s.empty(); })) << "cycle " << cycle;
    ::close(fd);
  }
  const int fd = OpenPort(sim.Link(), 9600);
  ASSERT_GE(fd, 0);
  Received r;
  EXPECT_TRUE(ReadUntil(fd, r, HasRecord));
  ::close(fd);
  EXPECT_TRUE(sim.Running());
  // Waiting for a closed port to open again must not become a busy loop.
  EXPECT_LT(sim.CpuShare(), 0.3) << "the simulator spins";
  EXPECT_EQ(sim.Errors().find("cannot"), std::string::npos) << sim.Errors();
  // Stop gives -1 for a program killed by the signal, so 0 means it handled SIGTERM and exited by
  // itself.
  EXPECT_EQ(sim.Stop(SIGTERM), 0);
  // symlink_status does not follow the link; a plain exists would miss one whose terminal is gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(sim.Link()))) << "link left behind";
}

TEST(SimOnPty, MonitorStyleReopenAroundEveryRecord) {
  // The monitor closes the port for every line it handles and opens it again.
  SimProcess sim({"--rate", "100", "--no-pace"});
  ASSERT_FALSE(sim.SlavePath().empty());
  // Each opening flushes and starts an empty buffer, so every cycle needs a whole record sent
  // after it.
  for (int cycle = 0; cycle < 100; ++cycle) {
    const int fd = OpenPort(sim.Link(), 9600);
    ASSERT_GE(fd, 0);
    Received r;
    ASSERT_TRUE(ReadUntil(fd, r, HasRecord)) << "cycle " << cycle;
    ::close(fd);
  }
  EXPECT_TRUE(sim.Running());
  EXPECT_EQ(sim.Errors().find("cannot"), std::string::npos) << sim.Errors();
}

TEST(SimOnPty, SplitRecordPausesInsideTheRecord) {
  SimProcess sim({"--rate", "20", "--split-every", "1", "--split-pause", "400"});
  ASSERT_FALSE(sim.SlavePath().empty());
  const int fd = OpenPort(sim.Link(), 9600);
  ASSERT_GE(fd, 0);
  Received r;
  ASSERT_TRUE(ReadUntil(fd, r, [](const std::string& s) { return Records(s).size() >= 2; })) << r.bytes;
  // The second complete record began after the port was open: its longest gap is the pause.
  const std::size_t at = Records(r.bytes)[1];
  Clock::duration longest{};
  // Neighbours from the same read have a gap of zero; only the 109 gaps inside the record count,
  // not the rest between records.
  for (std::size_t i = at + 1; i < at + 110; ++i) longest = std::max(longest, r.Arrival(i) - r.Arrival(i - 1));
  EXPECT_GE(longest, 350ms);
  ::close(fd);
}

TEST(SimOnPty, CountEndsTheRunQuietlyWithoutReader) {
  SimProcess sim({"--rate", "20", "--count", "20"});
  ASSERT_FALSE(sim.SlavePath().empty());
  // The port is never opened here. Stop with 0 sends no signal and waits for --count to end the
  // run.
  rusage usage{};
  EXPECT_EQ(sim.Stop(0, &usage), 0);
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // 20 records take 2.3 s at 9600 bit/s, paced even with no one listening.
  EXPECT_LT(cpu, 0.4);
  EXPECT_FALSE(fs::exists(fs::symlink_status(sim.Link())));
}

TEST(SimOnPty, LinkReplacesAStaleLinkButNoFile) {
  {
    const forms::testing::TempDir temp;
    const std::string dir = temp.Path();
    ASSERT_FALSE(dir.empty());
    const std::string link = dir + "/com1";
    // A link to a missing target, as a simulator that was killed would leave it.
    fs::create_symlink("/dev/pts/no-such-terminal", link);
    SimProcess sim({"--link", link}, false);
    const std::string slave = sim.SlavePath();
    ASSERT_FALSE(slave.empty());
    EXPECT_EQ(fs::read_symlink(link), slave);
    EXPECT_EQ(sim.Stop(SIGINT), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));

    // The first simulator has removed its link, so this creates a regular file under that name.
    std::ofstream(link) << "not a link";
    SimProcess refused({"--link", link}, false);
    EXPECT_EQ(refused.SlavePath(), "");
    EXPECT_EQ(refused.Stop(0), 1);
    // Refusing must also leave the file's content alone.
    std::ifstream in(link);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "not a link");
  }
}

}  // namespace

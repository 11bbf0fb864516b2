// Playback of files that are not what the monitor wrote, and of files that
// go away or fail while they are played: it plays to an end, tells it once
// and resumes live reception.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "monitor/recording/playback_decisions.h"
#include "playback_fixture.h"
#include "tests/support/forwarding_file_table.h"

namespace faults {
namespace {

using Playback = PlaybackFixture;

TEST_F(Playback, BinaryFilesPlayToTheirEnd) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    m_.services.messageBox.Clear();
    WriteWholeFile(dir_.File("NOISE.IPS"), BinaryLines(256 * 1024, seed));
    Play("NOISE.IPS");
    TickToTheEnd(1000000);
    ExpectEndedWith(kPlaybackEnded);
  }
}

// Counts what the playback reads from the file.
class CountedReads final : public forms::testing::ForwardingFileTable {
 public:
  using ForwardingFileTable::ForwardingFileTable;
  forms::FileStatus LineInputWithin(int n, std::string& line, std::size_t& budget) override {
    const std::size_t before = budget;
    const forms::FileStatus status = inner_.LineInputWithin(n, line, budget);
    bytes += before - budget;
    return status;
  }
  std::size_t bytes = 0;
};

// A line without an end is read on across ticks, each tick reading no more
// than its share, so the window answers between them: a picture or a file
// of noise plays to its end, and a sparse file of many gigabytes (here its
// first part) can be stopped at any tick.
TEST_F(Playback, ALongLineIsReadAcrossTicksInBoundedShares) {
  std::string noise = BinaryLines(3 * 1024 * 1024, 7);
  for (char& c : noise)
    if (c == '\r' || c == '\n') c = ' ';
  WriteWholeFile(dir_.File("ONE.LGX"), noise + "\r\n" + kRecord + "\r\n");
  const std::string sparse = dir_.File("SPARSE.DAT");
  WriteWholeFile(sparse, "");
  ASSERT_EQ(truncate(sparse.c_str(), off_t{20} << 30), 0);  // 20 GiB of zeros, nothing on the disk

  CountedReads counted(m_.services.files);
  forms::GetServices().files = &counted;
  Play("ONE.LGX");
  int ticks = 0;
  while (Playing() && ticks < 100) {
    counted.bytes = 0;
    m_.Form1().Timer1_Timer();
    ++ticks;
    ASSERT_LE(counted.bytes, monitor::kTickReadBytes) << "tick " << ticks;
    if (Playing() && m_.Form1().Text1.Text().starts_with("SONY")) break;
  }
  EXPECT_GE(ticks, 4) << "3 MiB take three shares or more";
  EXPECT_LE(ticks, 5);
  EXPECT_TRUE(m_.Form1().Text1.Text().starts_with("SONY")) << "the record after the long line is played";
  TickToTheEnd(3);
  ExpectEndedWith(kPlaybackEnded);

  m_.services.messageBox.Clear();
  Play("SPARSE.DAT");
  for (int tick = 1; tick <= 30; ++tick) {
    counted.bytes = 0;
    m_.Form1().Timer1_Timer();
    ASSERT_EQ(counted.bytes, monitor::kTickReadBytes) << "tick " << tick;
  }
  EXPECT_TRUE(Playing());
  m_.Form1().fileclose.Click();
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(m_.services.messageBox.Log().empty());
  forms::GetServices().files = &m_.services.files;
}

// The file is removed, made unreadable or cut short while it is played.
TEST_F(Playback, AFileThatChangesUnderThePlayback) {
  struct Row {
    const char* change;
    void (*apply)(const std::string& path);
    int records;  // still played after the change; -1: fewer than all
  };
  const Row rows[] = {
      {"removed", [](const std::string& p) { unlink(p.c_str()); }, 1997},
      {"made unreadable", [](const std::string& p) { chmod(p.c_str(), 0); }, 1997},
      // What was read ahead before the cut is still played; then the end.
      {"cut short", [](const std::string& p) { (void)!truncate(p.c_str(), 0); }, -1},
  };
  std::string file;
  for (int i = 0; i < 2000; ++i) file += kRecord + "\r\n";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    m_.services.messageBox.Clear();
    WriteWholeFile(dir_.File("TRIP.IPS"), file);
    Play("TRIP.IPS");
    for (int i = 0; i < 3; ++i) m_.Form1().Timer1_Timer();
    ASSERT_TRUE(Playing());
    row.apply(dir_.File("TRIP.IPS"));
    const int ticks = TickToTheEnd(3000);
    if (row.records >= 0) {
      EXPECT_EQ(ticks, row.records + 1);
    } else {
      EXPECT_LT(ticks, 1997);
    }
    ExpectEndedWith(kPlaybackEnded);
  }
}

// A medium taken out cannot be had here: the file table fails its reads
// after a few lines, as it does for EIO.
class FailingReads final : public forms::testing::ForwardingFileTable {
 public:
  FailingReads(forms::FileTable& inner, int goodLines) : ForwardingFileTable(inner), left_(goodLines) {}
  forms::FileStatus LineInputWithin(int n, std::string& line, std::size_t& budget) override {
    if (left_-- <= 0) return forms::FileStatusFromErrno(EIO);
    return inner_.LineInputWithin(n, line, budget);
  }

 private:
  int left_;
};

TEST_F(Playback, AReadErrorEndsThePlaybackWithItsOwnMessage) {
  std::string file;
  for (int i = 0; i < 10; ++i) file += kRecord + "\r\n";
  WriteWholeFile(dir_.File("TRIP.IPS"), file);
  FailingReads failing(m_.services.files, 4);
  forms::GetServices().files = &failing;
  Play("TRIP.IPS");
  EXPECT_EQ(TickToTheEnd(100), 5);
  ExpectEndedWith(kReadFailed);
  EXPECT_EQ(m_.services.files.FreeFile(), 1) << "the file is closed";
}

}  // namespace
}  // namespace faults

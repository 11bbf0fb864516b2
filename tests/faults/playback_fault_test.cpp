// Playback of files that are not what the monitor wrote, and of files that
// go away or fail while they are played: it plays to an end, tells it once
// and resumes live reception.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "playback_fixture.h"
#include "tests/support/forwarding_file_table.h"

namespace faults {
namespace {

using Playback = PlaybackFixture;

TEST_F(Playback, BinaryFilesPlayToTheirEnd) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    m.services.messageBox.clear();
    WriteWholeFile(dir.file("NOISE.IPS"), BinaryLines(256 * 1024, seed));
    Play("NOISE.IPS");
    TickToTheEnd(1000000);
    ExpectEndedWith(kPlaybackEnded);
  }
}

TEST_F(Playback, ALongFileWithoutLineEndsIsOneLine) {
  std::string noise = BinaryLines(3 * 1024 * 1024, 7);
  for (char& c : noise)
    if (c == '\r' || c == '\n') c = ' ';
  WriteWholeFile(dir.file("ONE.LGX"), noise);
  Play("ONE.LGX");
  EXPECT_EQ(TickToTheEnd(10), 2) << "one tick reads it, the next meets the end";
  ExpectEndedWith(kPlaybackEnded);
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
    m.services.messageBox.clear();
    WriteWholeFile(dir.file("TRIP.IPS"), file);
    Play("TRIP.IPS");
    for (int i = 0; i < 3; ++i) m.form1().Timer1_Timer();
    ASSERT_TRUE(Playing());
    row.apply(dir.file("TRIP.IPS"));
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
  forms::FileStatus lineInput(int n, std::string& line) override {
    if (left_-- <= 0) return forms::fileStatusFromErrno(EIO);
    return inner_.lineInput(n, line);
  }

 private:
  int left_;
};

TEST_F(Playback, AReadErrorEndsThePlaybackWithItsOwnMessage) {
  std::string file;
  for (int i = 0; i < 10; ++i) file += kRecord + "\r\n";
  WriteWholeFile(dir.file("TRIP.IPS"), file);
  FailingReads failing(m.services.files, 4);
  forms::services().files = &failing;
  Play("TRIP.IPS");
  EXPECT_EQ(TickToTheEnd(100), 5);
  ExpectEndedWith(kReadFailed);
  EXPECT_EQ(m.services.files.freeFile(), 1) << "the file is closed";
}

}  // namespace
}  // namespace faults

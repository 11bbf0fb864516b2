// Recording live from the line into a file whose writes fail or whose
// folder is removed: told once, recording stops, reception goes on, and the
// file holds every entry stored before.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "monitor/run_state/run_state.h"
#include "monitor/state/shades.h"
#include "process_probe.h"
#include "tests/monitor/receiver/live_monitor.h"
#include "tests/platform/forms/services/file_size_limit.h"

namespace faults {
namespace {

using monitor_test::LiveMonitor;

const std::string kRecordLine =
    "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0\r\n";
const std::string kWriteFailed = "記録ﾌｧｲﾙに書き込めません。記録を終了します。";

class RecordWrite : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_.LoadError().empty()) << m_.LoadError();
    m_.Start();
  }
  // Starts recording through the file window.
  void Record(const std::string& folder, const std::string& name) {
    m_.Form1().newfile.Click();
    monitor::Form7& f = m_.windows->form7;
    ASSERT_EQ(f.dirF.SetPath(folder), forms::DirList::Result::Ok);
    f.txtFileName.SetText(name);
    f.cmdOK.Click();
    ASSERT_EQ(monitor::RunState().RecordingActive, 1)
        << (m_.services.messageBox.Log().empty() ? "" : m_.services.messageBox.Log()[0].text);
  }
  std::int64_t Stored() { return monitor::RunState().LineCounters[monitor::kLinesStored]; }
  std::string Entries(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += kRecordLine + "\r\n";
    return text;
  }
  // After the failure: one message, no recording, and lines still counted.
  void ExpectStoppedAndGoingOn() {
    ASSERT_EQ(m_.services.messageBox.Log().size(), 1u);
    EXPECT_EQ(m_.services.messageBox.Log()[0].text, kWriteFailed);
    EXPECT_EQ(monitor::RunState().RecordingActive, 0);
    EXPECT_EQ(m_.Form1().Label6.BackColor(), monitor::shade::kDarkOlive);
    const std::int64_t stored = Stored();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m_.Receive(kRecordLine)) << "reception goes on";
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(m_.services.messageBox.Log().size(), 1u) << "told once";
  }

  LiveMonitor m_;
  ScratchDir dir_;
};

TEST_F(RecordWrite, AFullDisk) {
  Record(dir_.Path(), "TRIP.IPS");
  {
    const forms::testing::FileSizeLimit full(0);
    ASSERT_TRUE(m_.Receive(kRecordLine));
  }
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(m_.Form1().Label6.Caption(), "0") << "nothing counted that is not in the file";
  EXPECT_EQ(ReadWholeFile(dir_.File("TRIP.IPS")), "");
  ExpectStoppedAndGoingOn();
}

// Writes into a removed folder succeed on a file that no longer exists:
// they must not count as stored.
TEST_F(RecordWrite, TheFoldersRemovalStopsTheRecording) {
  const std::string folder = dir_.File("trip");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  Record(folder, "TRIP.IPS");
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(m_.Receive(kRecordLine));
  ASSERT_EQ(Stored(), 3);
  EXPECT_EQ(ReadWholeFile(folder + "/TRIP.IPS"), Entries(3)) << "every entry is in the file as it is stored";

  std::filesystem::remove_all(folder);
  ASSERT_TRUE(m_.Receive(kRecordLine));
  EXPECT_EQ(Stored(), 3);
  ExpectStoppedAndGoingOn();
}

}  // namespace
}  // namespace faults

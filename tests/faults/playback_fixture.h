#pragma once
// The live monitor playing a record file chosen in the file window, its
// ticks driven straight through Timer1's handler.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "monitor/run_state/run_state.h"
#include "process_probe.h"
#include "tests/monitor/receiver/live_monitor.h"

namespace faults {

inline const std::string kRecord =
    "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0";
inline const std::string kPlaybackEnded = "記録ﾌｧｲﾙ再生が終了しました";
inline const std::string kReadFailed = "記録ﾌｧｲﾙを読み込めません。再生を終了します。";

class PlaybackFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_.LoadError().empty()) << m_.LoadError();
    m_.Start();
  }
  // Chooses `name` in the scratch folder for playback.
  void Play(const std::string& name) {
    m_.Form1().loadfile.Click();
    monitor::Form7& f = m_.windows->form7;
    ASSERT_EQ(f.dirF.SetPath(dir_.Path()), forms::DirList::Result::Ok);
    f.txtFileName.SetText(name);
    f.cmdOK.Click();
    ASSERT_TRUE(m_.Form1().Timer1.Enabled()) << "playback started";
  }
  bool Playing() { return monitor::RunState().PlaybackActive == 1; }
  // Ticks until the playback ends (or `limit` ticks); the ticks taken.
  int TickToTheEnd(int limit) {
    int ticks = 0;
    while (Playing() && ticks < limit) {
      m_.Form1().Timer1_Timer();
      ++ticks;
    }
    return ticks;
  }
  // The playback is over: the one message, the timer off, the port open.
  void ExpectEndedWith(const std::string& message) {
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(m_.Form1().Timer1.Enabled());
    ASSERT_EQ(m_.services.messageBox.Log().size(), 1u);
    EXPECT_EQ(m_.services.messageBox.Log()[0].text, message);
    EXPECT_EQ(m_.Form1().Rs232c1.Property("Status"), 0) << "live reception resumes";
  }

  monitor_test::LiveMonitor m_;
  ScratchDir dir_;
};

// About `bytes` bytes of lines of every kind a file may bring: records and sentences with
// garbage after their start, raw bytes of every value, empty lines.
std::string BinaryLines(std::size_t bytes, unsigned seed);

}  // namespace faults

// Playback: what each tick reads and hands to the line handlers, the end of
// the file, stopping it, and its speed. Ticks are run by calling the timer's
// handler, so no test waits on the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/shared/line_handlers.h"
#include "tests/monitor/recording/monitor_fixture.h"
#include "tests/monitor/state/ips_test_record.h"

namespace monitor_test {
namespace {

using forms::testing::writeBytes;
using monitor::runState;
using monitor::settings;

constexpr char kRmc[] = "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A";
constexpr char kEnded[] = "記録ﾌｧｲﾙ再生が終了しました";

// Three records told apart by their altitude.
std::string Record(int n) {
  return monitor::testing::IpsRecord().Set(monitor::ips::kAltitude, "0000" + std::to_string(n)).str();
}

class Playback : public MonitorFixture {
 protected:
  // Writes `content` to a file and starts playing it.
  void play(const std::string& content) {
    writeBytes(dir.file("PLAY.IPS"), content);
    choose(main().loadfile, dir.path(), "PLAY.IPS");
    ASSERT_TRUE(main().Timer1.enabled());
    requests().clear();
  }
  // Runs one tick; returns what Text1 shows after it.
  std::string tick() {
    main().Timer1_Timer();
    return main().Text1.text();
  }
  bool ended() const { return !services.messageBox.shown().empty() && services.messageBox.shown().back().text == kEnded; }
};

TEST_F(Playback, OneRecordATickThenTheEnd) {
  play(Record(1) + "\r\n" + Record(2) + "\r\n" + Record(3) + "\r\n");
  EXPECT_EQ(main().Timer1.interval(), 1000);
  EXPECT_EQ(tick(), Record(1));
  EXPECT_EQ(requests(), Requests{"REQ_CLOSE"});
  EXPECT_EQ(main().Label3.backColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(main().Label6.backColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(tick(), Record(2));
  EXPECT_EQ(tick(), Record(3));
  EXPECT_FALSE(ended());
  EXPECT_EQ(tick(), Record(3));
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, kEnded);
  EXPECT_EQ(shown()[0].flags, 64);
  EXPECT_EQ(runState().PlaybackActive, 0);
  EXPECT_FALSE(main().Timer1.enabled());
  EXPECT_EQ(requests().back(), "REQ_RX_QUIET");
  EXPECT_EQ(requests()[requests().size() - 2], "REQ_OPEN");
  EXPECT_EQ(main().Label3.backColor(), monitor::shade::kYellow);
  EXPECT_EQ(services.files.freeFile(), 1) << "the file is closed";
  EXPECT_EQ(runState().LineCounters, (std::array<std::int64_t, 3>{0, 0, 0})) << "no counter moves";
}

TEST_F(Playback, SkipIntervalOneHandlesEverySecondLine) {
  settings().SkipInterval = 1;
  play(Record(1) + "\r\n" + Record(2) + "\r\n" + Record(3) + "\r\n");
  EXPECT_EQ(tick(), Record(2));
  EXPECT_EQ(tick(), Record(2)) << "record 3 is read, then the end is met: it is never shown";
  EXPECT_TRUE(ended());
}

// The monitor's own files hold an empty line after every entry.
TEST_F(Playback, AFileWrittenByTheMonitorShowsAnEntryEveryOtherTick) {
  const std::string file = Record(1) + "\r\n\r\n" + Record(2) + "\r\n\r\n";
  play(file);
  std::vector<std::string> shownPerTick;
  for (int i = 0; i < 4; ++i) shownPerTick.push_back(tick());
  EXPECT_EQ(shownPerTick, (std::vector<std::string>{Record(1), Record(1), Record(2), Record(2)}));
  EXPECT_FALSE(ended());
  tick();
  EXPECT_TRUE(ended());
}

TEST_F(Playback, LineEndsCrLfCrOrLfPlayTheSame) {
  for (const char* end : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(testing::Message() << "line end " << static_cast<int>(end[0]) << (end[1] ? "+" : ""));
    runState() = monitor::MonitorState{};
    services.messageBox.clear();
    play(Record(1) + end + Record(2) + end + end + Record(3));
    EXPECT_EQ(tick(), Record(1));
    EXPECT_EQ(tick(), Record(2));
    EXPECT_EQ(tick(), Record(2));
    EXPECT_EQ(tick(), Record(3)) << "a last line without its end is a line";
    tick();
    EXPECT_TRUE(ended());
  }
}

TEST_F(Playback, OtherLinesAreReadAndDropped) {
  play("$GPGGA,123519,3539.491,N\r\n" + Record(1).substr(0, 107) + "\r\n");
  main().Text1.setText("before");
  tick();
  tick();
  EXPECT_EQ(main().Text1.text(), "before");
  EXPECT_TRUE(services.clipboard.history().empty());
  tick();
  EXPECT_TRUE(ended());
}

TEST_F(Playback, ARecordEnablesTheIpsItemsAndAGprmcLineUnloadsTheirWindows) {
  main().ips3000disp.setEnabled(false);
  main().satdisp.setEnabled(false);
  play(Record(1) + "\r\n" + kRmc + "\r\n");
  tick();
  EXPECT_TRUE(main().ips3000disp.enabled());
  EXPECT_TRUE(main().satdisp.enabled());
  windows.form5.show();
  windows.form3.show();
  const std::size_t commands = services.clipboard.history().size();
  EXPECT_EQ(tick(), kRmc);
  EXPECT_FALSE(main().ips3000disp.enabled());
  EXPECT_FALSE(main().satdisp.enabled());
  EXPECT_FALSE(windows.form5.visible());
  EXPECT_FALSE(windows.form3.visible());
  EXPECT_GT(services.clipboard.history().size(), commands) << "the sentence's fix went to the map";
}

TEST_F(Playback, SpeedChangesActOnARunningPlayback) {
  main().setope.click();
  windows.form2.HScroll2.setValue(4);
  windows.form2.Command1.click();
  play(Record(1) + "\r\n");
  EXPECT_EQ(main().Timer1.interval(), 250);

  const int port = serialProperty("PortName");
  main().setope.click();
  windows.form2.HScroll2.setValue(2);
  windows.form2.Option4.setValue(true);
  windows.form2.Command1.click();
  EXPECT_EQ(main().Timer1.interval(), 500);
  EXPECT_TRUE(main().Timer1.enabled());
  EXPECT_EQ(requests(), Requests{"REQ_CLOSE"}) << "the port stays closed during playback";
  EXPECT_EQ(serialProperty("PortName"), port);
  EXPECT_EQ(settings().SelectedPort, "COM2:");
}

TEST_F(Playback, FilecloseStopsItWithoutTheEndMessage) {
  play(Record(1) + "\r\n" + Record(2) + "\r\n");
  tick();
  main().fileclose.click();
  EXPECT_FALSE(main().Timer1.enabled());
  EXPECT_EQ(runState().PlaybackActive, 0);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(requests(), Requests{"REQ_CLOSE"}) << "the port stays closed";
  EXPECT_EQ(main().Label3.backColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(services.files.freeFile(), 1);
}

TEST_F(Playback, AnotherFileChosenDuringPlaybackPlaysFromItsStart) {
  play(Record(1) + "\r\n" + Record(2) + "\r\n");
  tick();
  writeBytes(dir.file("NEXT.IPS"), Record(3) + "\r\n");
  choose(main().loadfile, dir.path(), "NEXT.IPS");
  EXPECT_TRUE(main().Timer1.enabled());
  EXPECT_EQ(tick(), Record(3));
  tick();
  EXPECT_TRUE(ended());
}

// An empty existing file is taken: its playback ends at the first tick.
TEST_F(Playback, AnEmptyFileEndsAtOnce) {
  play("");
  tick();
  EXPECT_TRUE(ended());
  EXPECT_EQ(requests(), (Requests{"REQ_CLOSE", "REQ_OPEN", "REQ_RX_QUIET"}));
}

TEST_F(Playback, ChoosingPlaybackStopsARecording) {
  writeBytes(dir.file("PLAY.IPS"), Record(1) + "\r\n");
  choose(main().newfile, dir.path(), "REC.IPS");
  ASSERT_EQ(runState().RecordingActive, 1);
  main().loadfile.click();
  EXPECT_EQ(runState().RecordingActive, 0);
  EXPECT_EQ(runState().PlaybackActive, 1);
  EXPECT_EQ(windows.form7.caption(), "ROVANTIS [読込みﾌｧｲﾙ設定]");
}

TEST_F(Playback, TheClockIsNotSetDuringPlayback) {
  settings().JstDisplay = 1;
  settings().SetPcClock = 1;
  // On the hour, so that live reception would set the clock.
  const std::string onTheHour = monitor::testing::IpsRecord().Set(monitor::ips::kFixTime, "950612b030000").str();
  play(onTheHour + "\r\n");
  tick();
  EXPECT_TRUE(services.clockSetter.calls().empty());
  runState().PlaybackActive = 0;
  monitor::IpsLineHandler(onTheHour + "\r\n");
  EXPECT_EQ(services.clockSetter.calls().size(), 1u) << "live, the same record sets the clock";
}

// What a line leaves on the screen and on the clipboard.
struct Seen {
  std::string clipboard;
  std::string text1;  // without the line end that only live lines carry
  std::vector<std::string> values;
  friend bool operator==(const Seen&, const Seen&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
    os << "clipboard '" << s.clipboard << "' text '" << s.text1 << "' values";
    for (const std::string& v : s.values) os << " '" << v << "'";
    return os;
  }
};

TEST_F(Playback, LinesRecordedLivePlayBackTheSame) {
  const auto seen = [&] {
    Seen s{services.clipboard.text(), main().Text1.text(), {}};
    if (s.text1.ends_with("\r\n")) s.text1.resize(s.text1.size() - 2);
    for (int i = 0; i <= 5; ++i) {
      const forms::Color c = main().Label15(i).backColor();
      s.values.push_back(main().Label15(i).caption() + (c == monitor::shade::kGreen ? " green" : " other"));
    }
    for (int i = 6; i <= 12; ++i) s.values.push_back(windows.form5.Label15(i).caption());
    return s;
  };
  const std::string lines[] = {
      Record(1) + "\r\n",
      std::string(kRmc) + "\r\n",
      monitor::testing::IpsRecord().Set(monitor::ips::kLatitudeSeconds, "41").str() + "\r\n",
  };
  choose(main().newfile, dir.path(), "TRIP.IPS");
  std::vector<Seen> live;
  for (const std::string& line : lines) {
    std::string block = line;
    main().Rs232c1_Receive(block);
    live.push_back(seen());
  }
  main().fileclose.click();
  services.clipboard.setText("");

  choose(main().loadfile, dir.path(), "TRIP.IPS");
  std::vector<Seen> played;
  for (int i = 0; i < 3; ++i) {
    tick();
    played.push_back(seen());
    tick();  // the empty line after each entry
  }
  EXPECT_EQ(played, live);
  EXPECT_NE(live[0].clipboard, live[2].clipboard) << "the lines differ";
  tick();
  EXPECT_TRUE(ended());
}

}  // namespace
}  // namespace monitor_test

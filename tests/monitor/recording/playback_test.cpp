// Playback: what each tick reads and hands to the line handlers, the end of
// the file, stopping it, and its speed. Ticks are run by calling the timer's
// handler, so no test waits on the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/line_handlers/line_handlers.h"
#include "tests/monitor/recording/monitor_fixture.h"
#include "tests/monitor/state/ips_test_record.h"
#include "tests/monitor/state/nmea_test_sentence.h"

namespace monitor_test {
namespace {

using forms::testing::WriteBytes;
using monitor::RunSettings;
using monitor::RunState;

// Kept without a line end, so that it compares equal to Text1 directly and each test adds the end
// it needs.
constexpr char kRmc[] = "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A";
constexpr char kEnded[] = "記録ﾌｧｲﾙ再生が終了しました";

// Three records told apart by their altitude.
std::string Record(int n) {
  // A one-digit n gives a five-character altitude, 1 becoming "00001". A larger n would make the
  // field longer.
  return monitor::testing::IpsRecord().Set(monitor::ips::kAltitude, "0000" + std::to_string(n)).Str();
}

// Tests call Play() once per file and then Tick() for each timer event, so the number of calls
// says exactly how many lines were reached.
class Playback : public MonitorFixture {
 protected:
  // Writes `content` to a file and starts playing it.
  void Play(const std::string& content) {
    WriteBytes(dir_.File("PLAY.IPS"), content);
    Choose(Main().loadfile, dir_.Path(), "PLAY.IPS");
    // A fatal assertion in a helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(Main().Timer1.Enabled());
    // Drops the requests made while choosing the file, so that tests see only those sent from the
    // first tick on.
    GetRequests().clear();
  }
  // Runs one tick; returns what Text1 shows after it.
  std::string Tick() {
    Main().Timer1_Timer();
    // Text1 keeps its old text when a tick shows nothing, so an unchanged result can mean an empty
    // line, a dropped line or the end of the file.
    return Main().Text1.Text();
  }
  // Looks at the latest message only. A test that plays several files must clear the log between
  // them, or an earlier end message would still count.
  bool Ended() const { return !services_.messageBox.Log().empty() && services_.messageBox.Log().back().text == kEnded; }
};

TEST_F(Playback, OneRecordATickThenTheEnd) {
  Play(Record(1) + "\r\n" + Record(2) + "\r\n" + Record(3) + "\r\n");
  EXPECT_EQ(Main().Timer1.Interval(), 1000);
  EXPECT_EQ(Tick(), Record(1));
  EXPECT_EQ(GetRequests(), Requests{"REQ_CLOSE"});
  EXPECT_EQ(Main().Label3.BackColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(Main().Label6.BackColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(Tick(), Record(2));
  EXPECT_EQ(Tick(), Record(3));
  EXPECT_FALSE(Ended());
  // The end is noticed by the tick after the last record, not by the one that shows it; Text1
  // still holds record 3.
  EXPECT_EQ(Tick(), Record(3));
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].text, kEnded);
  EXPECT_EQ(Shown()[0].flags, 64);
  EXPECT_EQ(RunState().PlaybackActive, 0);
  EXPECT_FALSE(Main().Timer1.Enabled());
  // The port is opened again first and REQ_RX_QUIET follows as the very last request.
  EXPECT_EQ(GetRequests().back(), "REQ_RX_QUIET");
  EXPECT_EQ(GetRequests()[GetRequests().size() - 2], "REQ_OPEN");
  EXPECT_EQ(Main().Label3.BackColor(), monitor::shade::kYellow);
  EXPECT_EQ(services_.files.FreeFile(), 1) << "the file is closed";
  EXPECT_EQ(RunState().LineCounters, (std::array<std::int64_t, 3>{0, 0, 0})) << "no counter moves";
}

TEST_F(Playback, SkipIntervalOneHandlesEverySecondLine) {
  RunSettings().SkipInterval = 1;
  // Each tick passes over one line and handles the next: the first reads 1 and 2 and shows 2, the
  // second reads 3 and finds nothing after it.
  Play(Record(1) + "\r\n" + Record(2) + "\r\n" + Record(3) + "\r\n");
  EXPECT_EQ(Tick(), Record(2));
  EXPECT_EQ(Tick(), Record(2)) << "record 3 is read, then the end is met: it is never shown";
  EXPECT_TRUE(Ended());
}

// The monitor's own files hold an empty line after every entry.
TEST_F(Playback, AFileWrittenByTheMonitorShowsAnEntryEveryOtherTick) {
  const std::string file = Record(1) + "\r\n\r\n" + Record(2) + "\r\n\r\n";
  Play(file);
  std::vector<std::string> shownPerTick;
  for (int i = 0; i < 4; ++i) shownPerTick.push_back(Tick());
  // An empty line uses up a tick and leaves Text1 as it was, so each record is seen twice. The
  // fifth tick meets the end.
  EXPECT_EQ(shownPerTick, (std::vector<std::string>{Record(1), Record(1), Record(2), Record(2)}));
  EXPECT_FALSE(Ended());
  Tick();
  EXPECT_TRUE(Ended());
}

TEST_F(Playback, LineEndsCrLfCrOrLfPlayTheSame) {
  for (const char* end : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(testing::Message() << "line end " << static_cast<int>(end[0]) << (end[1] ? "+" : ""));
    // The fixture resets the state once per test, not once per pass, so each line end needs its
    // own fresh state and message log.
    RunState() = monitor::MonitorState{};
    services_.messageBox.Clear();
    // The doubled end makes exactly one empty line, which costs the third tick. CR LF must count
    // as one end: taken as two, it would add empty lines and shift the later ticks.
    Play(Record(1) + end + Record(2) + end + end + Record(3));
    EXPECT_EQ(Tick(), Record(1));
    EXPECT_EQ(Tick(), Record(2));
    EXPECT_EQ(Tick(), Record(2));
    EXPECT_EQ(Tick(), Record(3)) << "a last line without its end is a line";
    Tick();
    EXPECT_TRUE(Ended());
  }
}

TEST_F(Playback, OtherLinesAreReadAndDropped) {
  // A GGA without a checksum and a record cut to 107 characters: neither may reach the screen or
  // the clipboard, but each still takes a tick.
  Play("$GPGGA,123519,3539.491,N\r\n" + Record(1).substr(0, 107) + "\r\n");
  // A marker that neither line could produce, so any write to Text1 would show.
  Main().Text1.SetText("before");
  Tick();
  Tick();
  EXPECT_EQ(Main().Text1.Text(), "before");
  EXPECT_TRUE(services_.clipboard.Log().empty());
  Tick();
  EXPECT_TRUE(Ended());
}

TEST_F(Playback, ARecordEnablesTheIpsItemsAndAGprmcLineUnloadsTheirWindows) {
  // Disabled beforehand, so that the enabled state seen after the first tick can only come from
  // the record.
  Main().ips3000disp.SetEnabled(false);
  Main().satdisp.SetEnabled(false);
  Play(Record(1) + "\r\n" + kRmc + "\r\n");
  Tick();
  EXPECT_TRUE(Main().ips3000disp.Enabled());
  EXPECT_TRUE(Main().satdisp.Enabled());
  // The windows must be open before the RMC is played, or their being hidden afterwards would
  // prove nothing.
  windows_.form5.Show();
  windows_.form3.Show();
  const std::size_t commands = services_.clipboard.Log().size();
  EXPECT_EQ(Tick(), kRmc);
  EXPECT_FALSE(Main().ips3000disp.Enabled());
  EXPECT_FALSE(Main().satdisp.Enabled());
  EXPECT_FALSE(windows_.form5.Visible());
  EXPECT_FALSE(windows_.form3.Visible());
  EXPECT_GT(services_.clipboard.Log().size(), commands) << "the sentence's fix went to the map";
}

using monitor::testing::NmeaSentence;

// As live: a receiver's GGA, GSA and GSV fill the windows, its RMC keeps them.
TEST_F(Playback, AFullNmeaReceiverFillsTheWindowsAsLive) {
  // The five lines take one tick each: RMC, GGA, GSA, GSV, RMC. The GGA's altitude of -3.0 checks
  // that the sign takes one place of the padded number, giving " -0003m".
  Play(std::string(kRmc) + "\r\n" + NmeaSentence("GPGGA,123519,3539.491,N,13944.47,E,1,01,2.6,-3.0,M,,,,") + "\r\n" +
       NmeaSentence("GPGSA,A,3,09,,,,,,,,,,,,3.0,2.6,1.5") + "\r\n" + NmeaSentence("GPGSV,1,1,01,09,88,089,31") +
       "\r\n" + kRmc + "\r\n");
  Tick();
  EXPECT_FALSE(Main().satdisp.Enabled()) << "an RMC alone";
  Tick();
  EXPECT_TRUE(Main().ips3000disp.Enabled() && Main().satdisp.Enabled());
  EXPECT_EQ(Main().Label15(3).Caption(), " -0003m");
  Tick();
  Tick();
  // Opened after the GSV and before the closing RMC, so that the RMC has a visible window to keep.
  windows_.form3.Show();
  EXPECT_EQ(Tick(), kRmc);
  EXPECT_TRUE(windows_.form3.Visible()) << "the RMC keeps the window";
  EXPECT_EQ(windows_.form3.Label6(0).Caption(), "SV  9");
  EXPECT_EQ(windows_.form3.Label9(0).BackColor(), monitor::shade::kGreen);
  EXPECT_EQ(windows_.form5.Label15(7).Caption(), "3 ");
  EXPECT_EQ(Main().Label15(3).BackColor(), monitor::shade::kGreen);
}

TEST_F(Playback, SpeedChangesActOnARunningPlayback) {
  Main().setope.Click();
  // The interval is 1000 ms divided by the chosen speed: 4 gives 250 here, and 2 gives 500 below.
  windows_.form2.HScroll2.SetValue(4);
  windows_.form2.Command1.Click();
  Play(Record(1) + "\r\n");
  EXPECT_EQ(Main().Timer1.Interval(), 250);

  const int port = SerialProperty("PortName");
  Main().setope.Click();
  windows_.form2.HScroll2.SetValue(2);
  windows_.form2.Option4.SetValue(true);
  windows_.form2.Command1.Click();
  EXPECT_EQ(Main().Timer1.Interval(), 500);
  EXPECT_TRUE(Main().Timer1.Enabled());
  // No tick has run since Play() cleared the list, so this request comes from applying the
  // settings. No REQ_OPEN may follow it.
  EXPECT_EQ(GetRequests(), Requests{"REQ_CLOSE"}) << "the port stays closed during playback";
  EXPECT_EQ(SerialProperty("PortName"), port);
  // The new port is stored in the settings, while the serial control keeps its old PortName during
  // playback.
  EXPECT_EQ(RunSettings().SelectedPort, "COM2:");
}

// Unlike reaching the end of the file, which reports it and sends REQ_OPEN, stopping by hand shows
// no message and leaves the port closed.
TEST_F(Playback, FilecloseStopsItWithoutTheEndMessage) {
  Play(Record(1) + "\r\n" + Record(2) + "\r\n");
  Tick();
  Main().fileclose.Click();
  EXPECT_FALSE(Main().Timer1.Enabled());
  EXPECT_EQ(RunState().PlaybackActive, 0);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(GetRequests(), Requests{"REQ_CLOSE"}) << "the port stays closed";
  EXPECT_EQ(Main().Label3.BackColor(), monitor::shade::kDarkOlive);
  EXPECT_EQ(services_.files.FreeFile(), 1);
}

TEST_F(Playback, AnotherFileChosenDuringPlaybackPlaysFromItsStart) {
  Play(Record(1) + "\r\n" + Record(2) + "\r\n");
  Tick();
  // Record 2 of the first file is still unread at this point. It must never appear: the next tick
  // shows record 3 from the new file.
  WriteBytes(dir_.File("NEXT.IPS"), Record(3) + "\r\n");
  Choose(Main().loadfile, dir_.Path(), "NEXT.IPS");
  EXPECT_TRUE(Main().Timer1.Enabled());
  EXPECT_EQ(Tick(), Record(3));
  Tick();
  EXPECT_TRUE(Ended());
}

// An empty existing file is taken: its playback ends at the first tick.
TEST_F(Playback, AnEmptyFileEndsAtOnce) {
  Play("");
  Tick();
  EXPECT_TRUE(Ended());
  // One tick does the work of both the first and the last: it closes the port, then meets the end
  // and opens it again.
  EXPECT_EQ(GetRequests(), (Requests{"REQ_CLOSE", "REQ_OPEN", "REQ_RX_QUIET"}));
}

TEST_F(Playback, ChoosingPlaybackStopsARecording) {
  WriteBytes(dir_.File("PLAY.IPS"), Record(1) + "\r\n");
  Choose(Main().newfile, dir_.Path(), "REC.IPS");
  ASSERT_EQ(RunState().RecordingActive, 1);
  // The click alone stops the recording and marks playback as active, before a file has been
  // chosen or OK pressed.
  Main().loadfile.Click();
  EXPECT_EQ(RunState().RecordingActive, 0);
  EXPECT_EQ(RunState().PlaybackActive, 1);
  EXPECT_EQ(windows_.form7.Caption(), "ROVANTIS [読込みﾌｧｲﾙ設定]");
}

TEST_F(Playback, TheClockIsNotSetDuringPlayback) {
  RunSettings().JstDisplay = 1;
  RunSettings().SetPcClock = 1;
  // On the hour, so that live reception would set the clock.
  const std::string onTheHour = monitor::testing::IpsRecord().Set(monitor::ips::kFixTime, "950612b030000").Str();
  Play(onTheHour + "\r\n");
  Tick();
  EXPECT_TRUE(services_.clockSetter.Log().empty());
  // Clearing the flag makes the handler treat the same record as live. This proves that the record
  // and settings would set the clock, so the empty log above is due to playback and not to
  // unsuitable input.
  RunState().PlaybackActive = 0;
  monitor::IpsLineHandler(onTheHour + "\r\n");
  EXPECT_EQ(services_.clockSetter.Log().size(), 1u) << "live, the same record sets the clock";
}

// What a line leaves on the screen and on the clipboard.
struct Seen {
  std::string clipboard;
  std::string text1;  // without the line end that only live lines carry
  std::vector<std::string> values;
  friend bool operator==(const Seen&, const Seen&) = default;
  // Lets gtest print readable values when two lists of Seen differ.
  friend std::ostream& operator<<(std::ostream& os, const Seen& s) {
    os << "clipboard '" << s.clipboard << "' text '" << s.text1 << "' values";
    for (const std::string& v : s.values) os << " '" << v << "'";
    return os;
  }
};

TEST_F(Playback, LinesRecordedLivePlayBackTheSame) {
  const auto seen = [&] {
    Seen s{services_.clipboard.Text(), Main().Text1.Text(), {}};
    // Live text ends in CR LF and played text does not; without this cut the two could never
    // compare equal.
    if (s.text1.ends_with("\r\n")) s.text1.resize(s.text1.size() - 2);
    // Label15 is split over two windows: 0 to 5 are read from the main window, 6 to 12 from form5.
    for (int i = 0; i <= 5; ++i) {
      const forms::Color c = Main().Label15(i).BackColor();
      s.values.push_back(Main().Label15(i).Caption() + (c == monitor::shade::kGreen ? " green" : " other"));
    }
    for (int i = 6; i <= 12; ++i) s.values.push_back(windows_.form5.Label15(i).Caption());
    return s;
  };
  // Record, RMC, record: both changes between the two kinds of line are covered. The third line
  // has other latitude seconds, so its position differs from the first.
  const std::string lines[] = {
      Record(1) + "\r\n",
      std::string(kRmc) + "\r\n",
      monitor::testing::IpsRecord().Set(monitor::ips::kLatitudeSeconds, "41").Str() + "\r\n",
  };
  Choose(Main().newfile, dir_.Path(), "TRIP.IPS");
  std::vector<Seen> live;
  for (const std::string& line : lines) {
    std::string block = line;
    Main().Rs232c1_Receive(block);
    live.push_back(seen());
  }
  // Ends the recording before the same file is opened for playback.
  Main().fileclose.Click();
  // Empties the clipboard so that the last live command cannot pass for a played one.
  services_.clipboard.SetText("");

  Choose(Main().loadfile, dir_.Path(), "TRIP.IPS");
  std::vector<Seen> played;
  for (int i = 0; i < 3; ++i) {
    Tick();
    // Taken before the extra tick, so each snapshot belongs to its entry. Three entries and their
    // empty lines use six ticks, and the seventh, below, meets the end.
    played.push_back(seen());
    Tick();  // the empty line after each entry
  }
  EXPECT_EQ(played, live);
  // Guards the comparison above: had every line left the same clipboard text, equal lists would
  // say little.
  EXPECT_NE(live[0].clipboard, live[2].clipboard) << "the lines differ";
  Tick();
  EXPECT_TRUE(Ended());
}

}  // namespace
}  // namespace monitor_test

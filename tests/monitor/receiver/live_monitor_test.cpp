// The monitor running live on a pseudo-terminal: start-up, every whole line
// of the receiver's output handled in turn, both line handlers applied to
// every window, port errors, the receiver command and shut-down.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAccessible>
#include <QDeadlineTimer>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "monitor/display/line_decisions.h"
#include "monitor/line_handlers/line_handlers.h"
#include "monitor/reception_gate/speed_caption.h"
#include "monitor/run_state/run_state.h"
#include "monitor/run_state/serial_requests.h"
#include "platform/forms/services/system/clock.h"
#include "platform/forms/widget_access.h"
#include "tests/monitor/receiver/live_monitor.h"
#include "tests/platform/forms/services/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

using monitor_test::LiveMonitor;

// A record as a receiver sends it, with eight different channel states.
const std::string kRecord =
    "SONY01950612b030405N3539295E1394428300123045090950612b030406E5BAAAFAhjrEZJBBABXbaBCaJRCDAKSDEYksAAiAAAAC00A0";
const std::string kRecordLine = kRecord + "\r\n";
// The same fix without a valid position.
const std::string kInvalidLine = kRecord.substr(0, 19) + "n" + kRecord.substr(20) + "\r\n";
const std::string kRmc = "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A";
constexpr int kTestClockYear = 1995;  // the TestClock's date

forms::Color Form(forms::Color c) { return forms::Rgb(c.red, c.green, c.blue); }

// What the decoding core makes of the line for a monitor that starts with
// the windows' design colours (or `colours`).
monitor::LineResult Expected(const std::string& line, bool rmc,
                             monitor::LabelColours colours = monitor::kDesignLabelColours) {
  monitor::DecodeContext context(kTestClockYear);
  context.colours = colours;
  return rmc ? monitor::DecodeRmcLine(monitor::ParseReceivedLine(line), monitor::RunSettings(), context)
             : monitor::DecodeIpsLine(line, monitor::RunSettings(), context);
}

class LiveMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_.LoadError().empty()) << m_.LoadError();
    m_.Start();
    ASSERT_EQ(Control().Property("Status"), 0) << "ErrorCode " << Control().Property("ErrorCode");
  }

  forms::CustomControl& Control() { return m_.Form1().Rs232c1; }
  monitor::Form1& F1() { return m_.windows->form1; }
  monitor::Form3& F3() { return m_.windows->form3; }
  monitor::Form5& F5() { return m_.windows->form5; }

  // Every caption and colour that a line writes, against the core's result.
  void ExpectShown(const monitor::LineResult& want, const std::string& context) {
    SCOPED_TRACE(context);
    EXPECT_EQ(F1().Text1.Text(), want.lineText);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(F1().Label15(i).Caption(), want.items[i]) << "Label15(" << i << ")";
      EXPECT_EQ(F1().Label15(i).BackColor(), Form(want.colours.fix[i])) << "Label15(" << i << ")";
    }
    for (int i = 6; i <= 12; ++i) EXPECT_EQ(F5().Label15(i).Caption(), want.items[i]) << "Form5 Label15(" << i << ")";
    forms::ControlArray<forms::Label>* rows[] = {&F3().Label6, &F3().Label7, &F3().Label8, &F3().Label9, &F3().Label10};
    for (int k = 0; k < 8; ++k) {
      for (int row = 0; row < 5; ++row) {
        EXPECT_EQ((*rows[row])(k).Caption(), want.satellites[k][row]) << "channel " << k << " row " << row;
        EXPECT_EQ((*rows[row])(k).BackColor(), Form(want.colours.channels[k])) << "channel " << k << " row " << row;
      }
    }
  }

  std::int64_t Received() { return monitor::RunState().LineCounters[monitor::kLinesReceived]; }

  LiveMonitor m_;
};

TEST_F(LiveMonitorTest, StartUpOpensThePortAfterThePictureAndTheWait) {
  EXPECT_NEAR(m_.services.clock.Paused(), 2.0, 1e-6) << "the title picture's wait, on the run time's clock";
  EXPECT_FALSE(m_.windows->form4.Loaded()) << "the picture is unloaded after the wait";
  EXPECT_EQ(m_.log->requests, (std::vector<std::string>{"REQ_OPEN", "REQ_RX_QUIET"}));
  EXPECT_EQ(F1().Label3.BackColor(), Form(monitor::shade::kYellow));
  EXPECT_EQ(F1().Label3.Caption(), "0");
  EXPECT_TRUE(m_.services.messageBox.Log().empty());
  EXPECT_EQ(m_.services.secondCopy.asked, 1);
}

TEST_F(LiveMonitorTest, AnIpsRecordReachesEveryWindowTheClipboardAndTheCounter) {
  F1().ips3000disp.SetEnabled(false);
  F1().satdisp.SetEnabled(false);
  ASSERT_TRUE(m_.Receive(kRecordLine));

  const monitor::LineResult want = Expected(kRecordLine, false);
  ASSERT_EQ(want.valid, 1);
  ExpectShown(want, "one record");
  // A few texts as a person reads them off the record.
  EXPECT_EQ(F1().Label15(0).Caption(), " N 035ﾟ39'29.5\"");
  EXPECT_EQ(F1().Label15(3).Caption(), " 00123m");
  EXPECT_EQ(F5().Label15(9).Caption(), " TOKYO");
  EXPECT_EQ(F3().Label6(0).Caption(), "SV  1");
  EXPECT_EQ(F3().Label6(1).Caption(), "SV 32");
  EXPECT_EQ(F3().Label9(0).Caption(), "衛星使用中");
  EXPECT_EQ(F3().Label9(1).Caption(), "衛星不健康");
  EXPECT_EQ(F3().Label6(1).BackColor(), forms::Rgb(255, 0, 0));
  EXPECT_EQ(F1().Label15(5).BackColor(), Form(monitor::shade::kGreen));
  EXPECT_EQ(m_.windows->form6.Label8.Caption(), " PM95UP");
  EXPECT_EQ(m_.services.clipboard.Text(), "ORD=CLS\r\nORD=POI/ido=35'39'29'5/kei=139'44'28'3/col=14\r\n");
  EXPECT_EQ(m_.services.clipboard.Log().size(), 1u);
  EXPECT_TRUE(F1().ips3000disp.Enabled() && F1().satdisp.Enabled()) << "a valid record enables them";
  EXPECT_FALSE(F3().Visible() || F5().Visible()) << "written hidden";
  EXPECT_EQ(F1().Label3.Caption(), " 1");
  EXPECT_EQ(F1().Label3.BackColor(), Form(monitor::shade::kYellow));
  EXPECT_EQ(m_.log->requests, (std::vector<std::string>{"REQ_OPEN", "REQ_RX_QUIET"})) << "the port stays open";

  // The next record's first 40 characters in the same block wait for the rest.
  ASSERT_TRUE(m_.Receive(kRecordLine + kRecord.substr(0, 40)));
  EXPECT_EQ(F1().Text1.Text(), kRecordLine);
  EXPECT_EQ(m_.services.clipboard.Log().size(), 2u);
  EXPECT_EQ(F1().Label3.Caption(), " 2");
  ASSERT_TRUE(m_.Receive(kRecord.substr(40) + "\r\n"));
  EXPECT_EQ(m_.services.clipboard.Log().size(), 3u);
  EXPECT_EQ(F1().Label3.Caption(), " 3");
  EXPECT_TRUE(m_.services.messageBox.Log().empty());
}

TEST_F(LiveMonitorTest, AnInvalidRecordKeepsOrDarkensTheValuesByShowErrorData) {
  ASSERT_TRUE(m_.Receive(kRecordLine));
  const monitor::LabelColours afterValid = Expected(kRecordLine, false).colours;

  monitor::RunSettings().ShowErrorData = 1;
  ASSERT_TRUE(m_.Receive(kInvalidLine));
  monitor::LineResult want = Expected(kInvalidLine, false, afterValid);
  ASSERT_EQ(want.valid, 0);
  ExpectShown(want, "ShowErrorData 1");
  EXPECT_EQ(F1().Label15(0).BackColor(), Form(monitor::shade::kGreen)) << "kept from the valid fix";
  EXPECT_EQ(m_.services.clipboard.Text(), "ORD=CLS\r\nORD=POI/ido=35'39'29'5/kei=139'44'28'3/col=12\r\n");

  monitor::RunSettings().ShowErrorData = 0;
  ASSERT_TRUE(m_.Receive(kInvalidLine));
  want = Expected(kInvalidLine, false, afterValid);
  ExpectShown(want, "ShowErrorData 0");
  EXPECT_EQ(F1().Label15(0).BackColor(), Form(monitor::shade::kDarkGreen));
  EXPECT_EQ(m_.services.clipboard.Text(), "ORD=CLS\r\n/col=12\r\n");
  EXPECT_EQ(m_.windows->form6.Label8.Caption(), " PM95UP") << "the locator stays";
  EXPECT_EQ(m_.services.clipboard.Log().size(), 3u) << "an invalid record still sends a command";
}

TEST_F(LiveMonitorTest, AnRmcSentenceAfterRecordsUnloadsTheIpsWindowsAndEmptiesThem) {
  ASSERT_TRUE(m_.Receive(kRecordLine));
  F1().satdisp.Click();
  F1().ips3000disp.Click();
  ASSERT_TRUE(F3().Visible() && F5().Visible());

  // A sentence, another, and the start of a third.
  const std::string block = kRmc + "\r\n$GPGGA,123519,3539.491,N,13944.47,E,1,05,1.5,12.0,M,,,,*00\r\n$GPGSA";
  ASSERT_TRUE(m_.Receive(block, 2));
  EXPECT_EQ(Received(), 3);
  const monitor::LineResult want = Expected(kRmc + "\r\n", true, Expected(kRecordLine, false).colours);
  ASSERT_EQ(want.valid, 1);
  EXPECT_EQ(F1().Text1.Text(), kRmc + "\r\n");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(F1().Label15(i).Caption(), want.items[i]) << i;
  EXPECT_EQ(F1().Label15(4).Caption(), " 000.5N");
  EXPECT_EQ(F1().Label15(3).BackColor(), Form(monitor::shade::kDarkGreen)) << "NMEA gives no altitude";
  EXPECT_EQ(F1().Label15(0).BackColor(), Form(monitor::shade::kGreen));
  EXPECT_FALSE(F3().Visible() || F5().Visible()) << "unloaded, then loaded hidden by the writes";
  EXPECT_TRUE(F3().Loaded() && F5().Loaded());
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(F3().Label6(k).Caption(), "") << k;
    EXPECT_EQ(F3().Label10(k).Caption(), "") << k;
    EXPECT_EQ(F3().Label9(k).BackColor(), Form(monitor::kDesignLabelColours.channels[k])) << "from the design again";
  }
  for (int i = 6; i <= 12; ++i) EXPECT_EQ(F5().Label15(i).Caption(), "") << i;
  EXPECT_FALSE(F1().ips3000disp.Enabled() || F1().satdisp.Enabled());
  EXPECT_EQ(m_.services.clipboard.Text(), "ORD=CLS\r\nORD=POI/ido=35'39'29'0/kei=139'44'28'0/col=14\r\n");
  EXPECT_EQ(m_.windows->form6.Label8.Caption(), " PM95UP");

  // A valid record enables the IPS-3000 items again.
  ASSERT_TRUE(m_.Receive(",A,3,,,,,,,,,,,,,,,*00\r\n" + kRecordLine, 2));
  EXPECT_TRUE(F1().ips3000disp.Enabled() && F1().satdisp.Enabled());
}

// Where the blocks are cut, and which line end the receiver uses, does not
// matter: every whole line is handled once, as soon as its end has come;
// bytes that came before a line without a line end are no line.
TEST_F(LiveMonitorTest, EveryWholeLineOfEveryBlockIsHandledInOrder) {
  const std::string gga = "$GPGGA,123519,3539.491,N,13944.47,E,1,05,1.5,12.0,M,,,,*00\r\n";
  std::string ten;
  for (int i = 0; i < 9; ++i) ten += gga;
  ten += kRmc + "\r\n";
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
    std::vector<std::int64_t> lines;  // counted after each block
    std::string shown;                // Text1 afterwards
  };
  const Case cases[] = {
      {"two lines in one block", {kRecordLine + kRmc + "\r\n"}, {2}, kRmc + "\r\n"},
      {"ten lines in one block", {ten}, {10}, kRmc + "\r\n"},
      {"a record split across two blocks", {kRecord.substr(0, 50), kRecord.substr(50) + "\r\n"}, {0, 1}, kRecordLine},
      {"a line ends at its CR, before the LF", {kRmc + "\r", "\n" + kRecordLine}, {1, 2}, kRecordLine},
      {"a line without CR waits for its end", {std::string(120, 'x'), "\r\n"}, {0, 1}, kRecordLine},
      {"lines ended by LF only", {kRecord + "\n" + kRmc + "\n"}, {2}, kRmc + "\r\n"},
      {"lines ended by CR only", {kRmc + "\r", kRecord + "\r"}, {1, 2}, kRecordLine},
      {"a noise byte before a sentence", {"\x01" + kRmc + "\r\n"}, {1}, kRmc + "\r\n"},
      {"a cut sentence before a record", {"$GPGSV,3,1,1", kRecordLine}, {0, 1}, kRecordLine},
  };
  for (const Case& c : cases) {
    const auto before = Received();
    const auto sent = m_.services.clipboard.Log().size();
    for (std::size_t i = 0; i + 1 < c.blocks.size(); ++i) {
      m_.line.Write(c.blocks[i]);
      // Nothing whole yet: a while without a line; else the line, without more bytes.
      m_.RunUntil([&] { return c.lines[i] > 0 && Received() >= before + c.lines[i]; },
                  std::chrono::milliseconds(c.lines[i] > 0 ? 2000 : 50));
      EXPECT_EQ(Received(), before + c.lines[i]) << c.name << ": after block " << i;
    }
    const std::int64_t lines = c.lines.back();
    const std::int64_t earlier = c.blocks.size() > 1 ? c.lines[c.blocks.size() - 2] : 0;
    ASSERT_TRUE(m_.Receive(c.blocks.back(), lines - earlier)) << c.name;
    m_.RunUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(Received(), before + lines) << c.name;
    EXPECT_EQ(F1().Label3.Caption(), " " + std::to_string(before + lines)) << c.name;
    EXPECT_EQ(F1().Text1.Text(), c.shown) << c.name;
    std::string all;
    for (const std::string& b : c.blocks) all += b;
    std::size_t fixes = 0;
    for (const char* mark : {"SONY", "$GPRMC"}) {
      for (std::size_t at = all.find(mark); at != std::string::npos; at = all.find(mark, at + 1)) ++fixes;
    }
    EXPECT_EQ(m_.services.clipboard.Log().size(), sent + fixes) << c.name;
  }
  EXPECT_TRUE(m_.services.messageBox.Log().empty());
}

// A line that arrives while one is handled (the handler lets window
// messages run) waits its turn: handlers never run inside one another.
class NestingClipboard final : public forms::Clipboard {
 public:
  explicit NestingClipboard(comm::test::PtyLine& line) : line_(line) {}
  void SetText(std::string_view utf8) override {
    ++depth_;
    deepest = std::max(deepest, depth_);
    texts.emplace_back(utf8);
    if (texts.size() == 1) {
      line_.Write(kRecord.substr(0, 19) + "n" + kRecord.substr(20) + "\r\n");
      // As the handler's own window messages would deliver it.
      const QDeadlineTimer until(200);
      while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    --depth_;
  }
  std::string Text() override { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;
  int deepest = 0;

 private:
  comm::test::PtyLine& line_;
  int depth_ = 0;
};

TEST_F(LiveMonitorTest, ALineDuringWindowMessagesWaitsItsTurn) {
  NestingClipboard clipboard(m_.line);
  forms::GetServices().clipboard = &clipboard;
  ASSERT_TRUE(m_.Receive(kRecordLine, 2));
  EXPECT_EQ(clipboard.deepest, 1) << "no handler inside another";
  ASSERT_EQ(clipboard.texts.size(), 2u);
  EXPECT_TRUE(clipboard.texts[0].ends_with("/col=14\r\n")) << "the valid record first";
  EXPECT_TRUE(clipboard.texts[1].ends_with("/col=12\r\n")) << "then the one that came meanwhile";
  EXPECT_EQ(F1().Text1.Text(), kInvalidLine);
  EXPECT_EQ(F1().Label3.Caption(), " 2");
}

// The counter's colour after every line, whatever turned it dark meanwhile.
TEST_F(LiveMonitorTest, EveryLineShowsTheCounterRunning) {
  F1().Label3.SetBackColor(Form(monitor::shade::kDarkOlive));
  ASSERT_TRUE(m_.Receive("$GPGSV,1,1,00*79\r\n"));
  EXPECT_EQ(F1().Label3.BackColor(), Form(monitor::shade::kYellow));
  EXPECT_EQ(F1().Label6.BackColor(), Form(monitor::shade::kDarkOlive)) << "not recording";
}

// Past six digits the counter still fits its label without losing digits
// in front; a screen reader gets the whole figure.
TEST_F(LiveMonitorTest, ACounterPastSixDigitsShowsAShortFormThatFits) {
  const struct {
    std::int64_t before;
    const char* shown;
    const char* value;
  } rows[] = {
      {0, " 1", " 1"},
      {999998, " 999999", " 999999"},
      {999999, " 1000k", "1000000"},
      {1025059, " 1025k", "1025060"},
      {99999998, " 99999k", "99999999"},
      {99999999, " 100M", "100000000"},
      {9223372036854775806, " 9223P", "9223372036854775807"},
  };
  QWidget* label = forms::inspect::WidgetOf(F1(), "Label3");
  for (const auto& r : rows) {
    monitor::RunState().LineCounters[monitor::kLinesReceived] = r.before;
    ASSERT_TRUE(m_.Receive("$GPGSV,1,1,00*79\r\n")) << r.before;
    EXPECT_EQ(F1().Label3.Caption(), r.shown) << r.before;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), r.value) << r.before;
  }
}

// Notes what the widgets of one window paint, in the window's coordinates.
class PaintSpy final : public QObject {
 public:
  explicit PaintSpy(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~PaintSpy() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(object);
    if (event->type() == QEvent::Paint && w && w->window() == window_) {
      const QRect r = static_cast<QPaintEvent*>(event)->rect();
      painted.emplace_back(w, QRect(w->mapTo(window_, r.topLeft()), r.size()));
    }
    return false;
  }
  std::vector<std::pair<QWidget*, QRect>> painted;

 private:
  QWidget* window_;
};

// A line that is not RMC (nor a record) repaints the receive counter only.
TEST_F(LiveMonitorTest, AnOtherLineRepaintsOnlyTheCounter) {
  ASSERT_TRUE(m_.Receive(kRmc + "\r\n"));
  F1().Show();
  QWidget* window = forms::inspect::WindowOf(F1());
  ASSERT_TRUE(window && window->isVisible());
  m_.RunUntil([] { return false; }, std::chrono::milliseconds(100));
  PaintSpy spy(window);
  ASSERT_TRUE(m_.Receive("$GPGGA,123519,3539.491,N,13944.47,E,1,05,1.5,12.0,M,,,,*00\r\n"));
  m_.RunUntil([] { return false; }, std::chrono::milliseconds(100));
  QWidget* counter = forms::inspect::WidgetOf(F1(), "Label3");
  ASSERT_NE(counter, nullptr);
  // The counter with its bevel around it.
  const QRect area = QRect(counter->mapTo(window, QPoint(0, 0)), counter->size()).adjusted(-6, -6, 6, 6);
  bool counterPainted = false;
  for (const auto& [w, r] : spy.painted) {
    counterPainted = counterPainted || w == counter;
    EXPECT_TRUE(area.contains(r)) << w->metaObject()->className() << " painted " << r.x() << "," << r.y() << " "
                                  << r.width() << "x" << r.height() << " outside the counter";
  }
  EXPECT_TRUE(counterPainted) << "the counter shows the line";
}

// Only a 110-character "SONY" line is a record; the menu items follow only
// a valid one.
TEST_F(LiveMonitorTest, OnlyAWholeValidRecordIsTakenAsOne) {
  F1().ips3000disp.SetEnabled(false);
  F1().satdisp.SetEnabled(false);
  for (const std::string& line : {kRecord + "0\r\n", kRecord.substr(1) + "\r\n", kInvalidLine}) {
    ASSERT_TRUE(m_.Receive(line));
    EXPECT_FALSE(F1().ips3000disp.Enabled() || F1().satdisp.Enabled()) << line.size();
  }
  EXPECT_EQ(F1().Text1.Text(), kInvalidLine) << "the longer and shorter lines are not shown";
  EXPECT_EQ(m_.services.clipboard.Log().size(), 1u) << "only the invalid record's command";
}

TEST_F(LiveMonitorTest, RecordingStoresOneLineInSkipIntervalPlusOne) {
  const forms::testing::TempDir temp;
  const std::string folder = temp.Path();
  ASSERT_FALSE(folder.empty());
  const std::string path = std::string(folder) + "/TRACK.IPS";
  monitor::MonitorState& state = monitor::RunState();
  state.RecordFileNumber = m_.services.files.FreeFile();
  ASSERT_EQ(m_.services.files.Open(path, forms::FileMode::Append, *state.RecordFileNumber), forms::FileStatus::Ok);
  state.RecordingActive = 1;
  monitor::RunSettings().SkipInterval = 1;
  state.LineCounters[monitor::kLinesSkipped] = 1;  // as confirming the settings leaves it

  // Lines 1, 3 and 5 are stored, each whole, however the blocks cut them.
  ASSERT_TRUE(m_.Receive(kRecordLine));
  ASSERT_TRUE(m_.Receive(kRmc + "\r\n" + kRmc + "\r\n", 2));
  ASSERT_TRUE(m_.Receive("zz\r\n" + kRecord.substr(0, 30)));
  ASSERT_TRUE(m_.Receive(kRecord.substr(30) + "\r\n"));
  EXPECT_EQ(F1().Label6.Caption(), " 3");
  EXPECT_EQ(F1().Label6.BackColor(), Form(monitor::shade::kYellow));
  EXPECT_EQ(F1().Label3.Caption(), " 5");

  // A write that fails ends the recording rather than counting lost lines.
  state.LineCounters[monitor::kLinesSkipped] = 1;
  {
    const forms::testing::FileSizeLimit full(std::filesystem::file_size(path));
    ASSERT_TRUE(m_.Receive(kRecordLine));
  }
  EXPECT_EQ(state.RecordingActive, 0);
  EXPECT_EQ(F1().Label6.Caption(), " 3");
  EXPECT_EQ(F1().Label6.BackColor(), Form(monitor::shade::kDarkOlive));
  ASSERT_EQ(m_.services.messageBox.Log().size(), 1u);
  EXPECT_EQ(m_.services.messageBox.Log()[0].flags, 16);

  std::string stored;
  forms::PosixFileTable reader;
  ASSERT_EQ(reader.Open(path, forms::FileMode::Input, 1), forms::FileStatus::Ok);
  for (std::string line; reader.LineInput(1, line) == forms::FileStatus::Ok;) stored += line + "|";
  EXPECT_EQ(stored, kRecord + "||" + kRmc + "||" + kRecord + "||");
  reader.CloseAll();
  std::filesystem::remove_all(folder);
}

TEST_F(LiveMonitorTest, AFixOnTheHourSetsTheClockAndTheJapanTimeIsKept) {
  monitor::RunSettings().JstDisplay = 1;
  monitor::RunSettings().SetPcClock = 1;
  const std::string onTheHour = kRecord.substr(0, 6) + "950612b030000" + kRecord.substr(19) + "\r\n";
  const monitor::LineResult want = Expected(onTheHour, false);
  ASSERT_TRUE(want.clockSetting && want.LastJstTime);
  ASSERT_TRUE(m_.Receive(onTheHour));
  // 12:00 Japan time is 03:00 UTC.
  EXPECT_EQ(m_.services.clockSetter.Log(), (std::vector<forms::DateTime>{{1995, 6, 12, 3, 0, 0}}));
  EXPECT_EQ(monitor::RunState().LastJstTime, want.LastJstTime);

  monitor::RunState().PlaybackActive = 1;  // a played-back line never sets the clock
  EXPECT_EQ(monitor::IpsLineHandler(onTheHour), 1);
  EXPECT_EQ(m_.services.clockSetter.Log().size(), 1u);
}

// With every line handled, the sentence of the whole hour is never missed:
// the clock is set once an hour, however many sentences a second come and
// however the blocks cut the stream, to the first one's instant with its
// fraction; a first second lost leaves the second one to set it.
TEST_F(LiveMonitorTest, TheClockIsSetOnceOnTheWholeHourFromAStreamOfSentences) {
  monitor::RunSettings().JstDisplay = 1;
  monitor::RunSettings().SetPcClock = 1;
  struct Case {
    const char* name;
    int hour;         // UTC
    int perSecond;    // sentences a second
    double from, to;  // seconds from the whole hour
    int setMs;        // the instant set, in ms after the whole hour
  };
  const Case cases[] = {
      {"one a second", 3, 1, -2, 2, 0},
      {"ten a second", 4, 10, -1, 1.95, 0},
      {"five a second, the first lost", 5, 5, 0.2, 1.9, 200},
      {"one a second, the whole second lost", 6, 1, 1, 3, 1000},
  };
  for (const Case& c : cases) {
    std::string stream;
    std::int64_t lines = 0;
    for (int tick = static_cast<int>(c.from * c.perSecond); tick <= static_cast<int>(c.to * c.perSecond); ++tick) {
      const int tenths = (tick * 10 / c.perSecond + 36000) % 36000;  // from hh-1:00:00
      const int hour = tick < 0 ? c.hour - 1 : c.hour;
      char utc[16];
      std::snprintf(utc, sizeof utc, "%02d%02d%02d.%d", hour, tenths / 600 % 60, tenths / 10 % 60, tenths % 10);
      stream += std::string("$GPGGA,") + utc + ",3539.491,N,13944.47,E,1,05,1.5,12.0,M,,,,*00\r\n";
      stream += std::string("$GPRMC,") + utc + ",A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A\r\n";
      lines += 2;
    }
    const std::size_t setBefore = m_.services.clockSetter.Instants().size();
    const auto receivedBefore = Received();
    for (std::size_t at = 0, n = 7; at < stream.size(); at += n, n = n * 3 % 97 + 5)
      m_.line.Write(stream.substr(at, n));
    ASSERT_TRUE(m_.RunUntil([&] { return Received() == receivedBefore + lines; })) << c.name << " " << Received();
    const auto& set = m_.services.clockSetter.Instants();
    ASSERT_EQ(set.size(), setBefore + 1) << c.name;
    const auto wholeHour = std::chrono::sys_seconds{forms::ToSysSeconds({1995, 6, 12, c.hour, 0, 0})};
    EXPECT_EQ(set.back() - wholeHour, std::chrono::milliseconds{c.setMs}) << c.name;
  }
}

TEST_F(LiveMonitorTest, TransmitSendsTheInitialisationOnce) {
  monitor::RunSettings().InitPending = 1;
  Control().Method(monitor::REQ_TX_EVENT);
  EXPECT_EQ(monitor::RunSettings().InitPending, 0);
  const comm::test::Bytes command = {'@', 'D', 'M', 'S', '\n', '\r'};
  EXPECT_EQ(m_.line.Read(6), command) << "LF before CR";

  Control().Method(monitor::REQ_TX_EVENT);
  EXPECT_EQ(monitor::RunSettings().InitPending, 0);
  EXPECT_TRUE(m_.line.Read(1, std::chrono::milliseconds(300)).empty()) << "nothing more, and nothing without a command";
}

// The NMEA speed hunt on its own timer, its time the test clock's: it steps
// while the line is silent, keeps a speed while good sentences come, hunts
// again when the kept speed brings none for a while, and a confirm or a
// cancel of the settings starts it anew before the port's first read, so
// the line errors of that read are no box.
TEST_F(LiveMonitorTest, TheSpeedHuntStepsOnItsTimer) {
  const std::string good = kRmc.substr(0, kRmc.size() - 2) + "69\r\n";
  monitor::Form1& f = F1();
  monitor::Form2& settings = m_.windows->form2;
  const auto speed = [&] { return Control().Property("BaudRate"); };
  const auto tick = [&](double seconds) {
    m_.services.clock.Advance(seconds);
    f.tmrSpeedHunt_Timer();
  };
  EXPECT_FALSE(f.tmrSpeedHunt.Enabled()) << "the IPS-3000 is not hunted";
  f.setope.Click();
  settings.Option8.SetValue(true);
  settings.Command1.Click();
  EXPECT_TRUE(f.tmrSpeedHunt.Enabled());
  ASSERT_EQ(speed(), 2);

  tick(1.0);
  EXPECT_EQ(speed(), 2) << "not yet";
  tick(0.6);
  EXPECT_EQ(speed(), 3) << "nothing came: the timer steps";
  tick(1.6);
  EXPECT_EQ(speed(), 4);
  EXPECT_EQ(monitor::SpeedInUseCaption(), "速度探索中 19200bps");
  for (int second = 0; second < 8; ++second) {
    ASSERT_TRUE(m_.Receive(good)) << second;
    tick(1.0);
    ASSERT_EQ(speed(), 4) << "kept while good sentences come, second " << second;
  }
  EXPECT_EQ(monitor::SpeedInUseCaption(), "受信中 19200bps");

  // The receiver was set to another speed: nothing good for a while.
  tick(3.9);
  EXPECT_EQ(speed(), 4);
  tick(0.2);
  EXPECT_EQ(speed(), 5) << "hunted again from the next speed";
  EXPECT_EQ(monitor::SpeedInUseCaption(), "速度探索中 38400bps");
  ASSERT_TRUE(m_.Receive(good));
  EXPECT_EQ(monitor::SpeedInUseCaption(), "受信中 38400bps");

  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
    ASSERT_TRUE(m_.Receive(good));
    f.setope.Click();
    (confirm ? settings.Command1 : settings.Command2).Click();
    // The first read at the speed the port opened with, before any block.
    Control().SetProperty("ErrorCode", 8);
    Control().Method(monitor::REQ_ERR_EVENT);
    EXPECT_TRUE(m_.services.messageBox.Log().empty()) << "a framing error of the new hunt";
    EXPECT_TRUE(f.tmrSpeedHunt.Enabled());
  }
  // The IPS-3000 chosen: the timer stops at its next tick, the speed stays.
  f.setope.Click();
  settings.Option9.SetValue(true);
  settings.Command1.Click();
  const int ipsSpeed = speed();
  tick(10);
  EXPECT_FALSE(f.tmrSpeedHunt.Enabled());
  EXPECT_EQ(speed(), ipsSpeed);
}

TEST_F(LiveMonitorTest, ALineErrorIsShownAndTheBuffersCleared) {
  // A pseudo-terminal makes no framing errors: the error word is set as the
  // driver would, and the control asked to report it.
  m_.log->requests.clear();
  Control().SetProperty("ErrorCode", 8);
  Control().Method(monitor::REQ_ERR_EVENT);
  ASSERT_EQ(m_.services.messageBox.Log().size(), 1u);
  EXPECT_EQ(m_.services.messageBox.Log()[0].text, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 8");
  EXPECT_EQ(m_.services.messageBox.Log()[0].flags, 16);
  EXPECT_EQ(m_.log->requests,
            (std::vector<std::string>{"REQ_ERR_EVENT", "REQ_RX_CLEAR", "REQ_TX_CLEAR", "REQ_ERR_CLEAR"}));
  EXPECT_EQ(Control().Property("ErrorCode"), 0);
  ASSERT_TRUE(m_.Receive(kRecordLine)) << "reception goes on";
}

TEST_F(LiveMonitorTest, AVanishedDeviceIsToldOnceAndTheProgramGoesOn) {
  ASSERT_TRUE(m_.Receive(kRecordLine));
  m_.line.CloseMaster();
  ASSERT_TRUE(m_.RunUntil([&] { return !m_.services.messageBox.Log().empty(); }));
  // Nothing more may come of it: give late notifications their chance.
  m_.RunUntil([] { return false; }, std::chrono::milliseconds(300));
  ASSERT_EQ(m_.services.messageBox.Log().size(), 1u);
  EXPECT_EQ(m_.services.messageBox.Log()[0].text, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 16384");
  F1().gldisp.Click();
  EXPECT_TRUE(m_.windows->form6.Visible()) << "the menus still work";
}

// The device goes while a line is handled: the hang-up is told once, and
// the lines already received are all handled.
class VanishingClipboard final : public forms::Clipboard {
 public:
  explicit VanishingClipboard(comm::test::PtyLine& line) : line_(line) {}
  void SetText(std::string_view utf8) override {
    text_ = utf8;
    line_.CloseMaster();
  }
  std::string Text() override { return text_; }

 private:
  comm::test::PtyLine& line_;
  std::string text_;
};

TEST_F(LiveMonitorTest, ADeviceThatVanishesDuringALineIsToldOnce) {
  VanishingClipboard clipboard(m_.line);
  forms::GetServices().clipboard = &clipboard;
  m_.log->requests.clear();
  ASSERT_TRUE(m_.Receive(kRecordLine));
  ASSERT_TRUE(m_.RunUntil([&] { return !m_.services.messageBox.Log().empty(); }));
  m_.RunUntil([] { return false; }, std::chrono::milliseconds(300));
  ASSERT_EQ(m_.services.messageBox.Log().size(), 1u);
  EXPECT_EQ(m_.services.messageBox.Log()[0].text, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 16384");
  EXPECT_EQ(F1().Label3.Caption(), " 1");
}

// Whether another opener could take the line now: the driver locks it while open.
bool PortFree(const LiveMonitor& m) {
  const int fd = open(m.line.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  const bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) close(fd);
  return free;
}

void ExpectAllUnloaded(monitor::Windows& w) {
  const forms::Form* all[] = {&w.form1, &w.form2, &w.form3, &w.form4, &w.form5, &w.form6, &w.form7};
  for (const forms::Form* form : all) EXPECT_FALSE(form->Loaded()) << form->Name();
}

// Sends as an IPS-3000 behind a line that delivers in bursts: 9 bytes every
// 9.4 ms (9600 bit/s), a record every 200 ms; first the end of a record, as
// when the port opens while one is on the line.
class BurstingReceiver {
 public:
  BurstingReceiver(const comm::test::PtyLine& line, std::size_t firstTail)
      : thread_([this, &line, firstTail] {
          using namespace std::chrono;
          auto next = steady_clock::now();
          std::string pending = kRecordLine.substr(kRecordLine.size() - firstTail);
          while (!stop_) {
            for (std::size_t at = 0; at < pending.size() && !stop_; at += 9) {
              line.Write(pending.substr(at, 9));
              std::this_thread::sleep_until(next += microseconds(9375));
            }
            std::this_thread::sleep_until(next += milliseconds(85));
            pending = kRecordLine;
          }
        }) {}
  ~BurstingReceiver() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The tail of the record under way at the opening is dropped, never shown
// nor counted; every record after it is handled.
TEST_F(LiveMonitorTest, AStartInsideARecordDropsOnlyItsTail) {
  {
    BurstingReceiver receiver(m_.line, 65);
    EXPECT_TRUE(m_.RunUntil([&] { return m_.services.clipboard.Log().size() >= 3; }, std::chrono::seconds(20)))
        << "lines received: " << Received();
  }
  ASSERT_FALSE(m_.log->blocks.empty());
  const std::string& first = m_.log->blocks.front();
  EXPECT_EQ(first, kRecordLine.substr(kRecordLine.size() - 65, first.size()))
      << "the first block began inside a record";
  m_.RunUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(static_cast<std::size_t>(Received()), m_.services.clipboard.Log().size()) << "only whole records counted";
  EXPECT_EQ(F1().Text1.Text(), kRecordLine);
}

// The user ends the program while reception lets window messages run.
class ExitingClipboard final : public forms::Clipboard {
 public:
  explicit ExitingClipboard(monitor::Form1& main) : main_(main) {}
  void SetText(std::string_view) override {
    QTimer::singleShot(0, [this] { main_.endope.Click(); });
  }
  std::string Text() override { return {}; }

 private:
  monitor::Form1& main_;
};

TEST_F(LiveMonitorTest, ExitDuringALineLeavesThePortClosedAndTheWindowsUnloaded) {
  ExitingClipboard clipboard(F1());
  forms::GetServices().clipboard = &clipboard;
  m_.log->requests.clear();
  ASSERT_TRUE(m_.Receive(kRecordLine));
  EXPECT_TRUE(forms::ProgramEnded());
  EXPECT_EQ(m_.log->requests, (std::vector<std::string>{"REQ_CLOSE"})) << "closed by the exit, never reopened";
  ExpectAllUnloaded(*m_.windows);
  EXPECT_TRUE(PortFree(m_));
}

TEST_F(LiveMonitorTest, ExitFromTheMenuClosesPortAndRecordFileAndUnloadsEveryWindow) {
  const forms::testing::TempDir temp;
  const std::string folder = temp.Path();
  ASSERT_FALSE(folder.empty());
  monitor::MonitorState& state = monitor::RunState();
  state.RecordFileNumber = m_.services.files.FreeFile();
  ASSERT_EQ(m_.services.files.Open(std::string(folder) + "/A.IPS", forms::FileMode::Append, *state.RecordFileNumber),
            forms::FileStatus::Ok);
  state.RecordingActive = 1;
  ASSERT_TRUE(m_.Receive(kRecordLine));
  F1().satdisp.Click();
  ASSERT_FALSE(PortFree(m_));
  m_.log->requests.clear();

  F1().endope.Click();
  EXPECT_EQ(m_.log->requests, std::vector<std::string>{"REQ_CLOSE"}) << "once: unloading Form1 passes";
  EXPECT_EQ(m_.services.files.PrintLine(*state.RecordFileNumber, "x"), forms::FileStatus::BadFileNumber)
      << "the record file is closed";
  ExpectAllUnloaded(*m_.windows);
  EXPECT_TRUE(forms::ProgramEnded());
  EXPECT_TRUE(PortFree(m_));
  std::filesystem::remove_all(folder);
}

TEST_F(LiveMonitorTest, TheCloseBoxDuringPlaybackEndsThePlaybackAndTheProgram) {
  const forms::testing::TempDir temp;
  const std::string folder = temp.Path();
  ASSERT_FALSE(folder.empty());
  const std::string path = std::string(folder) + "/B.IPS";
  ASSERT_EQ(m_.services.files.Open(path, forms::FileMode::Output, 9), forms::FileStatus::Ok);
  m_.services.files.Close(9);
  monitor::MonitorState& state = monitor::RunState();
  state.RecordFileNumber = m_.services.files.FreeFile();
  ASSERT_EQ(m_.services.files.Open(path, forms::FileMode::Input, *state.RecordFileNumber), forms::FileStatus::Ok);
  state.PlaybackActive = 1;
  m_.log->requests.clear();

  forms::inspect::WindowOf(F1())->close();
  EXPECT_EQ(m_.log->requests, std::vector<std::string>{"REQ_CLOSE"});
  EXPECT_EQ(state.PlaybackActive, 0);
  std::string line;
  EXPECT_EQ(m_.services.files.LineInput(*state.RecordFileNumber, line), forms::FileStatus::BadFileNumber)
      << "the playback file is closed";
  ExpectAllUnloaded(*m_.windows);
  EXPECT_TRUE(forms::ProgramEnded());
  EXPECT_TRUE(PortFree(m_));
  std::filesystem::remove_all(folder);
}

// Runs `action` from the event loop at the next window messages, as a
// menu command the user gives while a line is handled.
class ActingClipboard final : public forms::Clipboard {
 public:
  explicit ActingClipboard(std::function<void()> action) : action_(std::move(action)) {}
  void SetText(std::string_view utf8) override {
    texts.emplace_back(utf8);
    if (texts.size() == 1) QTimer::singleShot(0, action_);
  }
  std::string Text() override { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;

 private:
  std::function<void()> action_;
};

// The settings window opened while a block's lines are handled: the lines
// after it wait in vain, the port stays closed until the window is left.
TEST_F(LiveMonitorTest, NoLineIsHandledBehindTheSettingsWindow) {
  ActingClipboard clipboard([&] { F1().setope.Click(); });
  forms::GetServices().clipboard = &clipboard;
  ASSERT_TRUE(m_.Receive(kRecordLine + kRecordLine + kRecordLine));
  ASSERT_TRUE(m_.windows->form2.Loaded());
  m_.RunUntil([] { return false; }, std::chrono::milliseconds(200));
  m_.line.Write(kRecordLine);
  m_.RunUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(Received(), 1) << "nothing after the line that opened the window";
  EXPECT_EQ(clipboard.texts.size(), 1u);
  EXPECT_EQ(Control().Property("Status"), 1) << "closed";
  EXPECT_TRUE(PortFree(m_));

  m_.windows->form2.Command2.Click();  // cancel
  ASSERT_EQ(Control().Property("Status"), 0);
  ASSERT_TRUE(m_.Receive(kRecordLine));
  EXPECT_EQ(clipboard.texts.size(), 2u) << "reception resumed";
}

// A playback started while a line is handled stops reception at once; its
// end reopens the port, unless the settings window was opened meanwhile:
// the end of a playback and the settings window's exits ask the same.
TEST_F(LiveMonitorTest, NoLineIsHandledBehindAPlaybackAndItsEndAsksTheSameCheck) {
  const forms::testing::TempDir temp;
  const std::string folder = temp.Path();
  ASSERT_FALSE(folder.empty());
  const std::string path = std::string(folder) + "/P.IPS";
  ASSERT_EQ(m_.services.files.Open(path, forms::FileMode::Output, 9), forms::FileStatus::Ok);
  ASSERT_EQ(m_.services.files.PrintLine(9, kRecord), forms::FileStatus::Ok);
  m_.services.files.Close(9);
  ActingClipboard clipboard([&] {
    // As the file selection window's OK starts a playback.
    monitor::MonitorState& state = monitor::RunState();
    state.RecordFileNumber = m_.services.files.FreeFile();
    ASSERT_EQ(m_.services.files.Open(path, forms::FileMode::Input, *state.RecordFileNumber), forms::FileStatus::Ok);
    state.PlaybackActive = 1;
    F1().Timer1.SetInterval(20);
    F1().Timer1.SetEnabled(true);
  });
  forms::GetServices().clipboard = &clipboard;
  ASSERT_TRUE(m_.Receive(kRecordLine + kInvalidLine + kInvalidLine));
  // The played record, then the end of the file.
  ASSERT_TRUE(m_.RunUntil([&] { return monitor::RunState().PlaybackActive == 0; }));
  EXPECT_EQ(Received(), 1) << "the block's other lines were not handled";
  EXPECT_EQ(clipboard.texts.size(), 2u) << "the live record and the played one";
  EXPECT_EQ(Control().Property("Status"), 0) << "reopened at the end";

  // Again, and this time the settings window opens during the end's window messages.
  struct OpeningBox final : forms::MessageBoxService {
    explicit OpeningBox(monitor::Form1& form) : main(form) {}
    forms::MessageBoxAnswer Show(std::string_view, int) override {
      QTimer::singleShot(0, [this] { main.setope.Click(); });
      return forms::MessageBoxAnswer::Ok;
    }
    monitor::Form1& main;
  } box(F1());
  forms::GetServices().messageBox = &box;
  clipboard.texts.clear();
  ASSERT_TRUE(m_.Receive(kRecordLine));
  ASSERT_TRUE(m_.RunUntil([&] { return monitor::RunState().PlaybackActive == 0; }));
  m_.RunUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(m_.windows->form2.Loaded());
  EXPECT_EQ(Control().Property("Status"), 1) << "the port stays closed behind the settings window";
  EXPECT_TRUE(PortFree(m_));
  m_.windows->form2.Command2.Click();
  EXPECT_EQ(Control().Property("Status"), 0);
  std::filesystem::remove_all(folder);
}

// A modal box, as the real one: window messages run while it is shown.
class ModalBox final : public forms::MessageBoxService {
 public:
  explicit ModalBox(forms::Clipboard& clipboard) : clipboard_(clipboard) {}
  forms::MessageBoxAnswer Show(std::string_view text, int) override {
    ++depth_;
    deepest = std::max(deepest, depth_);
    texts.emplace_back(text);
    const std::string before = clipboard_.Text();
    const QDeadlineTimer until(150);
    while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (clipboard_.Text() != before) ++handledDuringBox;
    --depth_;
    return forms::MessageBoxAnswer::Ok;
  }
  std::vector<std::string> texts;
  int deepest = 0;
  int handledDuringBox = 0;

 private:
  forms::Clipboard& clipboard_;
  int depth_ = 0;
};

// A flood overflows the receive queue again and again while the first
// box is shown: one box at a time, no line handled behind it, and
// reception goes on afterwards.
// Keeps the last text and a count: a flood's history would fill the memory.
class CountingClipboard final : public forms::Clipboard {
 public:
  void SetText(std::string_view utf8) override {
    text_ = utf8;
    ++count;
  }
  std::string Text() override { return text_; }
  std::size_t count = 0;

 private:
  std::string text_;
};

TEST_F(LiveMonitorTest, AFloodOfLineErrorsShowsOneBoxAtATime) {
  CountingClipboard clipboard;
  forms::GetServices().clipboard = &clipboard;
  ModalBox box(clipboard);
  forms::GetServices().messageBox = &box;
  // Without handshake: with it the driver holds the sender back instead.
  Control().SetProperty("RtsCts", 0);
  Control().Method(monitor::REQ_CLOSE);
  Control().Method(monitor::REQ_OPEN);
  Control().Method(monitor::REQ_RX_QUIET);
  // Eight megabytes as fast as the terminal takes them, kept out of the
  // test's own log of blocks.
  m_.log->keeping = false;
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  std::thread flood([&] {
    std::string many;
    for (int i = 0; i < 40; ++i) many += kRecordLine;
    for (std::size_t sent = 0; !stop && sent < 8u << 20; sent += many.size()) m_.line.Write(many);
    done = true;
  });
  m_.RunUntil([&] { return done.load(); }, std::chrono::seconds(60));
  stop = true;
  flood.join();
  m_.RunUntil([] { return false; }, std::chrono::milliseconds(300));
  ASSERT_FALSE(box.texts.empty()) << "the flood overflowed the queue";
  EXPECT_EQ(box.deepest, 1) << "never a box inside another";
  EXPECT_EQ(box.handledDuringBox, 0) << "no line handled while a box is shown";
  for (const std::string& t : box.texts) EXPECT_EQ(t, "通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 1");
  const std::size_t before = clipboard.count;
  ASSERT_TRUE(m_.Receive(kRecordLine));
  EXPECT_GT(clipboard.count, before) << "reception goes on";
}

// Another program holds COM1 when the monitor starts.
TEST(HeldPortTest, ARefusedOpenIsToldWithItsCodeAndTheFourRequests) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  const int holder = open(m.line.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  m.Start();
  ASSERT_EQ(m.services.messageBox.Log().size(), 1u);
  EXPECT_EQ(m.services.messageBox.Log()[0].text, "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません\n\rｴﾗｰｺｰﾄﾞ: -2");
  EXPECT_EQ(m.services.messageBox.Log()[0].flags, 16);
  EXPECT_EQ(m.log->requests, (std::vector<std::string>{"REQ_OPEN", "REQ_ERR_CLEAR", "REQ_RX_CLEAR", "REQ_TX_CLEAR",
                                                       "REQ_ERR_CLEAR", "REQ_RX_QUIET"}));
  EXPECT_EQ(m.Form1().Rs232c1.Property("Status"), 1);

  // Nor does the hunt's timer reopen it at every step, telling it again.
  m.Form1().setope.Click();
  m.windows->form2.Option8.SetValue(true);
  m.windows->form2.Command1.Click();
  const auto opens = [&] { return std::count(m.log->requests.begin(), m.log->requests.end(), "REQ_OPEN"); };
  ASSERT_EQ(opens(), 2);
  ASSERT_EQ(m.services.messageBox.Log().size(), 2u);
  for (int step = 0; step < 8; ++step) {
    m.services.clock.Advance(1.6);
    m.Form1().tmrSpeedHunt_Timer();
  }
  EXPECT_EQ(opens(), 2);
  EXPECT_EQ(m.services.messageBox.Log().size(), 2u);
  close(holder);
}

// Notes what the screen holds when the start-up wait first reads the clock.
class PictureSpyClock final : public forms::Clock {
 public:
  PictureSpyClock(forms::Clock& inner, monitor::Form4& picture) : inner_(inner), picture_(picture) {}
  double SecondsSinceMidnight() override {
    if (readings++ == 0) {
      const QWidget* window = picture_.Loaded() ? forms::inspect::WindowOf(picture_) : nullptr;
      shownAtWait = window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
    }
    return inner_.SecondsSinceMidnight();
  }
  forms::DateTime Now() override { return inner_.Now(); }
  void Pause(double seconds) override { inner_.Pause(seconds); }
  int readings = 0;
  bool shownAtWait = false;

 private:
  forms::Clock& inner_;
  monitor::Form4& picture_;
};

TEST(StartUpTest, ThePictureIsOnTheScreenWhenTheWaitBegins) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  PictureSpyClock clock(m.services.clock, m.windows->form4);
  forms::GetServices().clock = &clock;
  m.Start();
  EXPECT_GT(clock.readings, 1);
  EXPECT_TRUE(clock.shownAtWait);
  EXPECT_FALSE(m.windows->form4.Loaded());
}

TEST(SecondCopyTest, IsRefusedAfterThePictureWithoutOpeningThePort) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  m.services.secondCopy.another = true;
  m.Start();
  ASSERT_EQ(m.services.messageBox.Log().size(), 1u);
  EXPECT_EQ(m.services.messageBox.Log()[0].text, "このプログラムは既にロードされています。");
  EXPECT_EQ(m.services.messageBox.Log()[0].flags, 16);
  EXPECT_TRUE(forms::ProgramEnded());
  EXPECT_EQ(forms::ProgramExitCode(), 1) << "a script can tell the copy did not run";
  EXPECT_NEAR(m.services.clock.Paused(), 2.0, 1e-6) << "the picture came first";
  EXPECT_EQ(m.log->requests, std::vector<std::string>{}) << "no port opened";
}

// The receiver simulator on its own pseudo-terminal, linked as COM1.
class Simulator {
 public:
  Simulator(LiveMonitor& m, std::vector<std::string> options) : link_(m.config.Devices() + "/com1") {
    std::string program = SIM_PROGRAM;
    std::vector<std::string> args = {program, "--link", link_};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    spawned_ = posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
    const std::string own = m.line.SlavePath();
    linked_ = spawned_ && m.RunUntil([&] {
      std::error_code ec;
      const auto target = std::filesystem::read_symlink(link_, ec);
      return !ec && target != own;
    });
  }
  ~Simulator() {
    if (!spawned_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool Linked() const { return linked_; }

 private:
  std::string link_;
  pid_t pid_ = -1;
  bool spawned_ = false;
  bool linked_ = false;
};

TEST(SimulatorTest, FeedsTheMonitorLive) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  Simulator sim(m, {"--rate", "5", "--invalid-start", "1", "--seed", "7"});
  ASSERT_TRUE(sim.Linked());

  m.Start();
  const auto& sent = m.services.clipboard.Log();
  const auto valid = [&] {
    return std::any_of(sent.begin(), sent.end(), [](const std::string& c) { return c.ends_with("/col=14\r\n"); });
  };
  // Generous: a loaded machine under the sanitizers runs the simulator slowly.
  EXPECT_TRUE(m.RunUntil([&] { return valid() && sent.size() >= 3; }, std::chrono::seconds(90)));

  monitor::Form1& f1 = m.windows->form1;
  EXPECT_TRUE(f1.Text1.Text().starts_with("SONY")) << f1.Text1.Text();
  EXPECT_TRUE(f1.Label15(0).Caption().starts_with(" N 035ﾟ")) << f1.Label15(0).Caption();
  EXPECT_FALSE(m.windows->form5.Label15(12).Caption().empty());
  EXPECT_FALSE(m.windows->form3.Label9(0).Caption().empty());
  EXPECT_TRUE(m.services.messageBox.Log().empty());
}

// The hunt's steps on its timer: the last speed of six, at 115200 bit/s, is
// found within README's figure (five steps of the patience, then the first
// whole sentence); the figure printed is the one README gives.
TEST(SimulatorTest, TheSpeedHuntFindsAReceiverAt115200InTime) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  forms::SystemClock clock;  // the hunt's patience is real time, as the simulator's seconds are
  forms::GetServices().clock = &clock;
  Simulator sim(m, {"--nmea-speed", "115200", "--talker", "gp", "--invalid-start", "0"});
  ASSERT_TRUE(sim.Linked());
  m.Start();
  m.Form1().setope.Click();
  m.windows->form2.Option8.SetValue(true);
  m.windows->form2.Command1.Click();
  const auto started = std::chrono::steady_clock::now();
  const auto& sent = m.services.clipboard.Log();
  EXPECT_TRUE(m.RunUntil([&] { return !sent.empty(); }, std::chrono::seconds(30)));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("115200 bit/s found, first fix after %.1f s\n", took);
  EXPECT_EQ(m.Form1().Rs232c1.Property("BaudRate"), 7);
  EXPECT_LE(took, 10.0) << "README: within 10 s";
  EXPECT_TRUE(m.services.messageBox.Log().empty()) << "no line error is told while hunting";
}

// An NMEA receiver at 38400 bit/s: the monitor starts at 4800, sees only
// garbage, moves on and keeps the speed that gives good sentences.
TEST(SimulatorTest, TheSpeedHuntFindsAReceiverAt38400) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  forms::SystemClock clock;  // the hunt's patience is real time, as the simulator's seconds are
  forms::GetServices().clock = &clock;
  Simulator sim(m, {"--nmea-speed", "38400", "--talker", "gn", "--opener", "gga", "--invalid-start", "0"});
  ASSERT_TRUE(sim.Linked());
  m.Start();
  m.Form1().setope.Click();
  m.windows->form2.Option8.SetValue(true);  // the NMEA receiver
  m.windows->form2.Command1.Click();
  ASSERT_EQ(m.Form1().Rs232c1.Property("BaudRate"), 2) << "the hunt starts at 4800";
  const auto& sent = m.services.clipboard.Log();
  const auto started = std::chrono::steady_clock::now();
  EXPECT_TRUE(m.RunUntil([&] { return sent.size() >= 2; }, std::chrono::seconds(60)));
  std::printf("first fixes after %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  EXPECT_EQ(m.Form1().Rs232c1.Property("BaudRate"), 5) << "38400 bit/s";
  EXPECT_TRUE(m.Form1().Text1.Text().starts_with("$GNRMC")) << m.Form1().Text1.Text();
  EXPECT_TRUE(m.services.messageBox.Log().empty()) << "no line error is told while hunting";
  m.Form1().setope.Click();
  EXPECT_EQ(m.windows->form2.Label5.Caption(), "受信中 38400bps") << "the settings window shows the speed in use";
  m.windows->form2.Option9.SetValue(true);
  m.windows->form2.Command1.Click();
  m.Form1().setope.Click();
  EXPECT_EQ(m.windows->form2.Label5.Caption(), "") << "nothing for the IPS-3000";
  m.windows->form2.Command2.Click();
}

}  // namespace

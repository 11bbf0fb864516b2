// Memory and counters under volume: playback memory is bounded whatever the
// file, even one without line ends; a million received lines leave the
// counters exact and the memory where it was. Measured in the plain build only
// (label no-sanitize): the sanitizers keep freed memory on purpose.
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "line_feeder.h"
#include "monitor/app/monitor.h"
#include "monitor/state/shades.h"
#include "platform/forms/custom_control.h"
#include "platform/forms/services/file_table/file_table.h"
#include "playback_fixture.h"
#include "tests/support/test_services.h"

namespace faults {
namespace {

constexpr long kMiB = 1024;  // in KiB

// Writes `count` copies of `piece`, so that the test never holds the file.
void WriteRepeated(const std::string& path, const std::string& piece, std::size_t count) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (std::size_t i = 0; i < count; ++i) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

using PlaybackMemory = PlaybackFixture;

// A played line is kept to the file table's longest, so no file can make a
// tick hold more than that and the read-ahead.
TEST_F(PlaybackMemory, IsBoundedWhateverTheFile) {
  struct Row {
    const char* file;
    std::string piece;  // written `count` times; none: a sparse file of `count` bytes
    std::size_t count;
    int skipInterval;
    long boundKiB;
  };
  // The kept line, the read-ahead (its capacity up to twice as long), slack.
  const long kLineBound = 3 * static_cast<long>(forms::PosixFileTable::kMaxLineBytes / 1024) + 4 * kMiB;
  const Row rows[] = {
      {"one line of 50 MiB", std::string(1024 * 1024, 'x'), 50, 0, kLineBound},
      {"a 1 GiB disk image of zeros", "", std::size_t{1} << 30, 0, kLineBound},
      {"477000 records, 500 a tick", kRecord + "\r\n", 477000, 499, 4 * kMiB},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    m_.services.messageBox.Clear();
    monitor::RunSettings().SkipInterval = row.skipInterval;
    if (row.piece.empty()) {
      WriteWholeFile(dir_.File("BIG.LGX"), "");
      ASSERT_EQ(truncate(dir_.File("BIG.LGX").c_str(), static_cast<off_t>(row.count)), 0);
    } else {
      WriteRepeated(dir_.File("BIG.LGX"), row.piece, row.count);
    }
    Play("BIG.LGX");
    ASSERT_TRUE(ResetPeakResident());
    const long before = ResidentKiB();
    TickToTheEnd(2000);
    const long growth = PeakResidentKiB() - before;
    ExpectEndedWith(kPlaybackEnded);
    std::printf("%s: peak growth %ld KiB\n", row.file, growth);
    EXPECT_LT(growth, row.boundKiB);
    unlink(dir_.File("BIG.LGX").c_str());
  }
}

// Counts the Receive events the control raises, around the control that
// the live monitor installs.
class ReceiveCounter final : public forms::CustomControlProvider {
 public:
  explicit ReceiveCounter(forms::CustomControlProvider& inner) : inner_(inner) {}
  std::unique_ptr<forms::CustomControlInstance> Create(std::string_view className, std::string_view instanceName,
                                                       std::span<const forms::SavedProperty> saved) override {
    return std::make_unique<Counted>(inner_.Create(className, instanceName, saved), events);
  }
  long events = 0;

 private:
  struct Counted final : forms::CustomControlInstance {
    Counted(std::unique_ptr<forms::CustomControlInstance> wrapped, long& counter)
        : inner(std::move(wrapped)), events(counter) {}
    int Property(std::string_view name) override { return inner->Property(name); }
    void SetProperty(std::string_view name, int value) override { inner->SetProperty(name, value); }
    int Method(std::string_view text) override { return inner->Method(text); }
    void OnText(std::string_view event, std::function<void(std::string&)> handler) override {
      if (event != "Receive") return inner->OnText(event, std::move(handler));
      inner->OnText(event, [this, handler = std::move(handler)](std::string& text) {
        ++events;
        handler(text);
      });
    }
    void OnInteger(std::string_view event, std::function<void(std::int16_t&)> handler) override {
      inner->OnInteger(event, std::move(handler));
    }
    std::unique_ptr<forms::CustomControlInstance> inner;
    long& events;
  };
  forms::CustomControlProvider& inner_;
};

// Keeps only the last text: the test clipboard's history would grow.
class LastTextClipboard final : public forms::Clipboard {
 public:
  void SetText(std::string_view utf8) override { text_ = utf8; }
  std::string Text() override { return text_; }

 private:
  std::string text_;
};

// Counts the boxes and keeps the texts that differ from the one expected:
// the test double's history of every box would grow with the flood.
class CountingMessageBox final : public forms::MessageBoxService {
 public:
  explicit CountingMessageBox(std::string expected) : expected_(std::move(expected)) {}
  forms::MessageBoxAnswer Show(std::string_view text, int) override {
    ++shown_;
    if (text != expected_ && others_.size() < 10) others_.emplace_back(text);
    return forms::MessageBoxAnswer::Ok;
  }
  std::size_t Shown() const { return shown_; }
  const std::vector<std::string>& Others() const { return others_; }

 private:
  std::string expected_;
  std::size_t shown_ = 0;
  std::vector<std::string> others_;
};

std::int64_t Counter(int index) { return monitor::RunState().LineCounters[static_cast<std::size_t>(index)]; }

// A million records at the terminal's full speed, recorded with SkipInterval
// 0, on a line without handshake (with it the sender would be held back to
// the monitor's pace). The receive queue overflows while lines are handled;
// the lines cut by an overflow are dropped, and every whole one is counted
// and stored exactly.
TEST(Flood, AMillionLinesThroughTheLine) {
  monitor_test::LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  ReceiveCounter counter(*m.log);
  forms::InstallCustomControls(&counter);
  LastTextClipboard clipboard;
  forms::GetServices().clipboard = &clipboard;
  m.Start();
  CountingMessageBox boxes("通信ﾎﾟｰﾄｴﾗｰ\n\rｴﾗｰｺｰﾄﾞ: 1");
  forms::GetServices().messageBox = &boxes;
  m.Form1().Rs232c1.SetProperty("RtsCts", 0);
  m.Form1().Rs232c1.Method("REQ_OPEN");  // reopens the held port with the new setting
  ScratchDir dir;
  m.Form1().newfile.Click();
  ASSERT_EQ(m.windows->form7.dirF.SetPath(dir.Path()), forms::DirList::Result::Ok);
  m.windows->form7.txtFileName.SetText("FLOOD.IPS");
  m.windows->form7.cmdOK.Click();
  ASSERT_EQ(monitor::RunState().RecordingActive, 1);

  const std::string line = kRecord + "\r\n";
  constexpr std::size_t kLines = 1000000;
  long warmedUp = 0;
  {
    LineFeeder feeder(m.line, line, 0, line.size() * kLines);
    // The fixture's log of requests and blocks would grow with the flood
    // (between two looks at the feeder, thousands of blocks under load).
    m.log->keeping = false;
    ASSERT_TRUE(m.RunUntil([&] { return feeder.Written() >= line.size() * kLines / 10; }, std::chrono::minutes(5)));
    warmedUp = ResidentKiB();
    ASSERT_TRUE(m.RunUntil([&] { return feeder.Done(); }, std::chrono::minutes(5)));
  }
  m.RunUntil([] { return false; }, std::chrono::milliseconds(200));  // the last block
  m.Form1().fileclose.Click();

  const long grown = ResidentKiB() - warmedUp;  // before the test reads the file
  forms::GetServices().messageBox = &m.services.messageBox;
  EXPECT_TRUE(boxes.Others().empty()) << "only the receive queue's overflow: " << boxes.Others().front();
  std::printf("%zu lines sent, %ld delivered, %zu overflows told, resident %+ld KiB after the first tenth\n", kLines,
              counter.events, boxes.Shown(), grown);
  ASSERT_GT(counter.events, 100);
  const std::int64_t lines = Counter(monitor::kLinesReceived);
  ASSERT_GT(lines, 100);
  EXPECT_EQ(m.Form1().Label3.Caption(), " " + std::to_string(lines));
  EXPECT_EQ(Counter(monitor::kLinesStored), lines);
  EXPECT_EQ(m.Form1().Label6.Caption(), " " + std::to_string(lines));
  const std::string file = ReadWholeFile(dir.File("FLOOD.IPS"));
  std::int64_t entries = 0;
  for (std::size_t at = 0; at < file.size(); at += line.size() + 2, ++entries) {
    ASSERT_EQ(file.compare(at, line.size() + 2, line + "\r\n"), 0)
        << "entry " << entries << " is a whole record: " << file.substr(at, 240);
  }
  EXPECT_EQ(entries, lines) << "every counted line is in the file";
  EXPECT_LT(grown, 4 * kMiB) << "memory stays flat";
}

// A serial control that answers every request and keeps nothing.
struct QuietControl final : forms::CustomControlInstance {
  int Property(std::string_view) override { return 0; }
  void SetProperty(std::string_view, int) override {}
  int Method(std::string_view) override { return 0; }
  void OnText(std::string_view, std::function<void(std::string&)>) override {}
  void OnInteger(std::string_view, std::function<void(std::int16_t&)>) override {}
};
struct QuietControls final : forms::CustomControlProvider {
  std::unique_ptr<forms::CustomControlInstance> Create(std::string_view, std::string_view,
                                                       std::span<const forms::SavedProperty>) override {
    return std::make_unique<QuietControl>();
  }
};

// A quarter of a million lines straight into the reception handler in half
// a million blocks, each call from the event loop as the control makes it, every line
// cut in two at another place, recorded with SkipInterval 4: every line
// counted, one in five stored.
TEST(Flood, HalfAMillionBlocksStraightIntoTheHandler) {
  constexpr long kLines = 250000;
  QuietControls controls;
  forms::InstallCustomControls(&controls);
  forms::TestServices services;
  LastTextClipboard clipboard;
  forms::GetServices().clipboard = &clipboard;
  monitor::RunSettings() = {};
  monitor::RunState() = {};
  ScratchDir dir;
  const std::string rmc = "$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A\r\n";
  const std::string record = kRecord + "\r\n";
  const std::string noise = "noise\r\n";
  auto lineOf = [&](long i) -> const std::string& { return i % 1000 == 999 ? rmc : i % 2 == 0 ? record : noise; };
  {
    monitor::Monitor windows;
    windows.form1.Load();
    windows.form1.newfile.Click();
    ASSERT_EQ(windows.form7.dirF.SetPath(dir.Path()), forms::DirList::Result::Ok);
    windows.form7.txtFileName.SetText("FLOOD.IPS");
    windows.form7.cmdOK.Click();
    ASSERT_EQ(monitor::RunState().RecordingActive, 1);
    monitor::RunSettings().SkipInterval = 4;

    long i = 0, warmedUp = 0;
    std::function<void()> step = [&] {
      const std::string& line = lineOf(i / 2);
      const std::size_t cut = static_cast<std::size_t>(i / 2) % line.size();
      std::string block = i % 2 == 0 ? line.substr(0, cut) : line.substr(cut);
      windows.form1.Rs232c1_Receive(block);
      if (i == kLines / 5) warmedUp = ResidentKiB();
      if (++i < 2 * kLines)
        QMetaObject::invokeMethod(qApp, step, Qt::QueuedConnection);
      else
        QCoreApplication::quit();
    };
    QMetaObject::invokeMethod(qApp, step, Qt::QueuedConnection);
    QCoreApplication::exec();
    const long growth = ResidentKiB() - warmedUp;
    std::printf("resident %+ld KiB over the last %ld blocks\n", growth, 2 * kLines - kLines / 5);
    EXPECT_EQ(Counter(monitor::kLinesReceived), kLines);
    EXPECT_EQ(windows.form1.Label3.Caption(), " 250000");
    EXPECT_EQ(Counter(monitor::kLinesStored), kLines / 5);
    EXPECT_EQ(windows.form1.Label6.Caption(), " 50000");
    EXPECT_LT(growth, 4 * kMiB) << "memory stays flat";
    EXPECT_TRUE(services.messageBox.Log().empty());
    windows.form1.fileclose.Click();
  }
  forms::InstallCustomControls(nullptr);
  std::string expected;
  for (long i = 4; i < kLines; i += 5) expected += lineOf(i) + "\r\n";
  EXPECT_TRUE(ReadWholeFile(dir.File("FLOOD.IPS")) == expected) << "every stored line whole, then CR LF";
}

}  // namespace
}  // namespace faults

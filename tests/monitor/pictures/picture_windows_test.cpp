// The sky and scatter windows in the monitor as the program runs it: opened
// and closed from the menu, kept, drawn once per receiver cycle while shown
// and never while hidden.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "monitor/pictures/pictures_kept.h"
#include "monitor/run_state/receiver_cycle.h"
#include "monitor/run_state/run_state.h"
#include "platform/forms/widget_access.h"
#include "tests/monitor/receiver/live_monitor.h"
#include "tests/support/region_painting.h"
#include "tests/support/split_lines.h"
#include "tools/sim/nmea_sentence.h"
#include "tools/sim/receiver.h"

namespace {

using monitor_test::LiveMonitor;
namespace key = monitor::pictures::kept_key;

using monitor_test::MovingIpsRecord;

// Paints wait in the event queue, so the paint counts are up to date only after this. Several
// rounds are run because handling one event may post another.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The cycle's number shifts every elevation and azimuth, so neighbouring cycles give different
// pictures. For cycle 1 and k = 2 the satellite stands at 21 degrees up, azimuth 127.
std::vector<monitor::SkySatellite> Sky(int cycle) {
  std::vector<monitor::SkySatellite> sky;
  for (int k = 0; k < 6; ++k) {
    monitor::SkySatellite s;
    s.prn = 3 + k;
    s.elevation = (10 * k + cycle) % 90;
    s.azimuth = (60 * k + 7 * cycle) % 360;
    s.snr = 30 + k;
    s.status = k < 4 ? monitor::SatelliteStatus::Used : monitor::SatelliteStatus::Measurable;
    sky.push_back(s);
  }
  return sky;
}

bool Shows(forms::Drawing& d, std::string_view text) {
  // The ground is left out: only texts in the two layers that follow the data count as shown.
  for (const auto* layer : {&d.Picture().steady, &d.Picture().shapes}) {
    for (const forms::Shape& s : *layer) {
      if (const auto* t = std::get_if<forms::DrawText>(&s); t && t->text.find(text) != std::string::npos) return true;
    }
  }
  return false;
}

// Counts the legend's marks too, so a picture with n placed satellites gives 6 + n.
std::size_t Marks(forms::Drawing& d) {
  std::size_t n = 0;
  for (const auto* layer : {&d.Picture().ground, &d.Picture().steady, &d.Picture().shapes}) {
    for (const forms::Shape& s : *layer) n += std::holds_alternative<forms::DrawMark>(s) ? 1 : 0;
  }
  return n;
}

TEST(PictureWindows, OpenedFromTheMenuDrawnPerCycleClosedByOffAndKept) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  m.Start();
  monitor::Form8& sky = m.windows->form8;
  // The form is loaded by the first click in the menu, not at the program's start.
  EXPECT_FALSE(sky.Loaded());
  m.Form1().skydisp.Click();
  ASSERT_TRUE(sky.Visible());
  EXPECT_TRUE(Shows(sky.Picture1, "衛星が見えていません")) << "no satellite told yet";
  EXPECT_EQ(m.services.settingsStore.kept.at(std::string(key::kSkyOpen)), "1");

  // The state is filled first and the cycle announced after it, because the window draws from the
  // state when it is told of the cycle.
  monitor::RunState().receiver.sky = Sky(1);
  monitor::NotifyReceiverCycle();
  EXPECT_EQ(Marks(sky.Picture1), 6u + 6u) << "the legend and six satellites";
  // An empty list, not an absent one: the receiver has reported that it sees nothing, and the old
  // markers have to go.
  monitor::RunState().receiver.sky = std::vector<monitor::SkySatellite>{};
  monitor::NotifyReceiverCycle();
  EXPECT_EQ(Marks(sky.Picture1), 6u) << "no stale markers";
  EXPECT_TRUE(Shows(sky.Picture1, "衛星が見えていません"));

  sky.Command1.Click();
  EXPECT_FALSE(sky.Visible());
  EXPECT_EQ(m.services.settingsStore.kept.at(std::string(key::kSkyOpen)), "0");
  EXPECT_TRUE(m.services.settingsStore.kept.count(std::string(key::kSkyPlace))) << "where it stood";
}

TEST(PictureWindows, AtMostOnePaintPerWindowPerCycleAndNoneWhileHidden) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  // The settings are put in the store before Start, which reads them.
  m.services.settingsStore.kept = {{"receiver/speed", "4800"}};  // an NMEA receiver
  m.Start();
  m.Form1().skydisp.Click();
  m.Form1().scatdisp.Click();
  monitor::Form8& sky = m.windows->form8;
  monitor::Form9& scatter = m.windows->form9;
  // Lets the paints caused by opening the windows pass, so they aren't counted in the first
  // second.
  Settle();
  // A multi-GNSS receiver at ten sentences a second (RMC first, GSV of two
  // systems), each line handled and let paint before the next: each window
  // paints at most once a second, never for a line.
  sim::Receiver receiver(sim::ReceiverConfig{35.658, 139.741, 802926245, 7, 0, 0, 'A'});
  std::uint64_t skyPaints = 0;
  for (int second = 0; second < 20; ++second) {
    const std::vector<std::string> lines =
        test::SplitLines(sim::nmea::Cycle(receiver.Next(), {sim::nmea::Opener::Rmc, sim::nmea::Talker::Mixed, 600}));
    // With only a line or two a second, a window that painted for each line could hardly be told
    // from one that paints for each cycle.
    ASSERT_GE(lines.size(), 8u);
    const std::uint64_t skyBefore = sky.Picture1.PaintCount(), scatterBefore = scatter.Picture1.PaintCount();
    for (const std::string& line : lines) {
      ASSERT_TRUE(m.Receive(line)) << line;
      // Events are handled after every line. Otherwise several requests to paint would merge into
      // one, and painting per line would go unnoticed.
      Settle();
    }
    EXPECT_LE(sky.Picture1.PaintCount(), skyBefore + 1) << "second " << second;
    EXPECT_LE(scatter.Picture1.PaintCount(), scatterBefore + 1) << "second " << second;
    skyPaints += sky.Picture1.PaintCount() - skyBefore;
  }
  // The loop sets only an upper limit, which a window that never paints would meet as well; this
  // is the lower one, 15 paints in 20 seconds.
  EXPECT_GE(skyPaints, 15u) << "a moving sky is painted about once a second";
  EXPECT_GE(scatter.Picture1.PaintCount(), 15u);

  // Two cycles' ends before the window system paints: one paint.
  const std::uint64_t before = sky.Picture1.PaintCount();
  // Two different skies are announced without handling events between them, so both requests are
  // waiting when Settle runs and are met by one paint.
  monitor::RunState().receiver.sky = Sky(1);
  monitor::NotifyReceiverCycle();
  monitor::RunState().receiver.sky = Sky(2);
  monitor::NotifyReceiverCycle();
  Settle();
  EXPECT_EQ(sky.Picture1.PaintCount(), before + 1);

  sky.Command1.Click();
  scatter.Command1.Click();
  const std::uint64_t skyHidden = sky.Picture1.PaintCount(), scatterHidden = scatter.Picture1.PaintCount();
  // Kept as a copy, to be compared after further cycles. The skies of cycles 21 to 25 differ from
  // the last one shown, so a picture handed to the hidden window would be noticed.
  const forms::DisplayList shown = sky.Picture1.Picture();
  for (int cycle = 21; cycle <= 25; ++cycle) {
    monitor::RunState().receiver.sky = Sky(cycle);
    monitor::NotifyReceiverCycle();
    Settle();
  }
  EXPECT_EQ(sky.Picture1.PaintCount(), skyHidden);
  EXPECT_EQ(scatter.Picture1.PaintCount(), scatterHidden);
  EXPECT_EQ(sky.Picture1.Picture(), shown) << "a hidden window is not even given a picture";
}

// A standing receiver's fix, metres east and north of one point.
void FixAt(double eastM, double northM) {
  monitor::MonitorState& state = monitor::RunState();
  // A coordinate is a whole number with its count of decimals: 35.658 degrees becomes 356580000
  // with 7. Rounding, not cutting, keeps the error within half of the last digit.
  const auto scaled = [](double deg) { return monitor::Coordinate{std::llround(deg * 1e7), 7}; };
  state.lastValidFix = monitor::GeoPosition{scaled(35.658 + northM / 110990.0), scaled(139.741 + eastM / 90470.0)};
  // Place and count go up together, as for a fix from the receiver. The caller still has to
  // announce the cycle.
  ++state.validFixes;
}

// Cycle after cycle each window repaints only what its new picture
// changed, and shows then what the picture painted whole shows.
TEST(PictureWindows, EachCycleRepaintsWhatChangedAndLooksAsPaintedWhole) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  m.Start();
  m.Form1().skydisp.Click();
  m.Form1().scatdisp.Click();
  Settle();
  // The painters are made after the opening paints have been handled, and follow each window's
  // drawing area from then on.
  testsupport::RegionPainting sky(forms::inspect::WidgetOf(m.windows->form8, "Picture1"));
  testsupport::RegionPainting scatter(forms::inspect::WidgetOf(m.windows->form9, "Picture1"));
  std::vector<monitor::SkySatellite> six = Sky(1);
  std::uint32_t seed = 11;
  const auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<double>(seed >> 8) / (1u << 24) - 0.5) * 6;  // metres, -3..3
  };
  struct Cycle {
    const char* name;
    std::function<void()> change;
    double skyShare, scatterShare;  // the most of each window repainted
  };
  // The rows build on each other: each starts from the picture the one before it left, so their
  // order matters. A share of 0 means that nothing at all may be painted, as for a sky that didn't
  // change.
  const Cycle cycles[] = {
      {"six satellites, a first fix",
       [&] {
         monitor::RunState().receiver.sky = six;
         FixAt(0, 0);
       },
       1, 1},
      {"a standing receiver's next fixes",
       [&] {
         // The comma joins both calls into the loop's body, so each of the 300 fixes has a cycle
         // of its own. They stay within 3 m on each axis, at most 4.24 m from the middle; the
         // later fix at 3.5 and 3.4 is 4.88 m away.
         for (int i = 0; i < 300; ++i) FixAt(noise(), noise()), monitor::NotifyReceiverCycle();
       },
       1, 1},
      {"a new fix among the others, the sky as it was", [&] { FixAt(noise(), noise()); }, 0, 0.6},
      {"a fix that widens the rings", [&] { FixAt(3.5, 3.4); }, 0, 1},
      {"a fix far off: axes and scale", [&] { FixAt(60, -45); }, 0, 1},
      {"a new fix after the zoom", [&] { FixAt(noise(), noise()); }, 0, 0.6},
      {"a marker moved",
       [&] {
         // The satellite goes from azimuth 127 to 136. The local list is changed and then copied
         // to the state, so later rows go on from the moved sky.
         six[2].azimuth = *six[2].azimuth + 9;
         monitor::RunState().receiver.sky = six;
       },
       0.1, 1},
      {"signals only",
       [&] {
         // Every signal rises by 4 and no place changes, so only the bars' part of the window may
         // be painted.
         for (monitor::SkySatellite& s : six) s.snr = *s.snr + 4;
         monitor::RunState().receiver.sky = six;
       },
       0.2, 1},
      {"a satellite gone",
       [&] {
         six.erase(six.begin() + 3);
         monitor::RunState().receiver.sky = six;
       },
       0.5, 1},
      {"an empty sky", [&] { monitor::RunState().receiver.sky = std::vector<monitor::SkySatellite>{}; }, 1, 1},
      {"no sky told", [&] { monitor::RunState().receiver.sky.reset(); }, 1, 1},
  };
  for (const Cycle& cycle : cycles) {
    SCOPED_TRACE(cycle.name);
    cycle.change();
    monitor::NotifyReceiverCycle();
    // An empty text means no difference between the window after its partial repaint and the same
    // picture painted whole.
    EXPECT_EQ(sky.PaintChanged(), "") << "sky";
    EXPECT_EQ(scatter.PaintChanged(), "") << "scatter";
    // The share is the other half of the check: painting everything each time would look right but
    // exceed the limit.
    EXPECT_LE(sky.PaintedShare(), cycle.skyShare);
    EXPECT_LE(scatter.PaintedShare(), cycle.scatterShare);
    Settle();
  }
}

TEST(PictureWindows, TheScatterGathersValidFixesWhileHiddenAndShowsTheChosenNumber) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  m.Start();
  for (int i = 0; i < 80; ++i) ASSERT_TRUE(m.Receive(MovingIpsRecord(i)));  // a record is a cycle
  monitor::NotifyReceiverCycle();                                           // a cycle without a new fix adds none
  // Eighty records and one more cycle without a fix give 80, not 81.
  ASSERT_EQ(monitor::RunState().validFixes, 80u);
  EXPECT_FALSE(m.windows->form9.Loaded()) << "hidden: not even loaded";
  // Opened only now, so all the fixes it shows were gathered while the form didn't exist.
  m.Form1().scatdisp.Click();
  monitor::Form9& scatter = m.windows->form9;
  EXPECT_EQ(scatter.Combo1.Text(), "600");
  EXPECT_TRUE(Shows(scatter.Picture1, "測位数 80")) << "all 80 within the newest 600";
  // The first entry of the list is 60. The choice draws the picture anew at once, without waiting
  // for a cycle, and is kept at once.
  scatter.Combo1.SetListIndex(0);
  EXPECT_TRUE(Shows(scatter.Picture1, "測位数 60"));
  EXPECT_EQ(m.services.settingsStore.kept.at(std::string(key::kScatterCount)), "60");
  EXPECT_TRUE(Shows(scatter.Picture1, "CEP50"));
}

TEST(PictureWindows, KeptWindowsOpenWhereTheyStoodAndTheSettingsKeepThem) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  // Stands for the settings of an earlier run: the sky window open at a given place, the scatter
  // closed with its own number of fixes.
  m.services.settingsStore.kept = {{std::string(key::kSkyOpen), "1"},
                                   {std::string(key::kSkyPlace), "1500,1200"},
                                   {std::string(key::kScatterOpen), "0"},
                                   {std::string(key::kScatterCount), "3600"}};
  m.Start();
  monitor::Form8& sky = m.windows->form8;
  ASSERT_TRUE(sky.Visible());
  // The kept place is written as left, then top.
  EXPECT_EQ(sky.Geometry().left, 1500);
  EXPECT_EQ(sky.Geometry().top, 1200);
  EXPECT_FALSE(m.windows->form9.Visible());

  // Confirming the settings window rewrites the file: the windows' keys stay.
  m.Form1().setope.Click();
  // Confirming writes the receiver's own keys, here the port. The pictures' keys have to survive
  // that although this window doesn't show them.
  m.windows->form2.Command1.Click();
  EXPECT_EQ(m.services.settingsStore.kept.at(std::string(key::kSkyOpen)), "1");
  EXPECT_EQ(m.services.settingsStore.kept.at(std::string(key::kScatterCount)), "3600");
  EXPECT_EQ(m.services.settingsStore.kept.at("receiver/port"), "COM1:");
}

// Both windows with a multi-GNSS sky and a standing receiver's fixes, kept
// as pictures at ratio 1 and 2 (build/pictures/) for a look.
TEST(PictureWindows, KeepsPicturesOfBothWindows) {
  LiveMonitor m;
  ASSERT_TRUE(m.LoadError().empty()) << m.LoadError();
  m.Start();
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(m.Receive(MovingIpsRecord(i)));
  std::vector<monitor::SkySatellite> sky;
  const monitor::Constellation systems[] = {monitor::Constellation::Gps, monitor::Constellation::Glonass,
                                            monitor::Constellation::Galileo, monitor::Constellation::BeiDou,
                                            monitor::Constellation::Qzss};
  for (int k = 0; k < 20; ++k) {
    monitor::SkySatellite s;
    s.constellation = systems[k % 5];
    // The GLONASS satellites are k = 1, 6, 11 and 16 and get the numbers 66, 71, 76 and 81; the
    // others count from 1.
    s.prn = s.constellation == monitor::Constellation::Glonass ? 65 + k : 1 + k;
    s.elevation = 5 + (k * 37) % 85;
    s.azimuth = (k * 73) % 360;
    // Whole-number arithmetic: an elevation of 42 gives 20 + 1050 / 90 = 31, so the higher
    // satellites have the longer bars.
    s.snr = 20 + s.elevation.value() * 25 / 90;
    // 5 and 6 have no common factor, so six satellites in a row run through all six statuses,
    // starting 5, 4, 3.
    s.status = static_cast<monitor::SatelliteStatus>((k * 5 + 5) % 6);
    sky.push_back(s);
  }
  monitor::RunState().receiver.sky = sky;
  m.Form1().skydisp.Click();
  m.Form1().scatdisp.Click();
  monitor::NotifyReceiverCycle();
  Settle();
  const QString folder = QString::fromUtf8(ROVANTIS_PICTURES_DIR);
  // Makes the missing folders above it too, and is content if the folder is already there.
  QDir().mkpath(folder);
  for (const auto& [form, name] : {std::pair<forms::Form*, const char*>{&m.windows->form8, "sky"},
                                   std::pair<forms::Form*, const char*>{&m.windows->form9, "scatter"}}) {
    QWidget* window = forms::inspect::ClientOf(*form);
    for (const int ratio : {1, 2}) {
      // The image has ratio times the window's pixels in each direction. Setting the same ratio on
      // it keeps the drawing in the window's own units, so at 2 the picture fills the image with
      // finer detail and not just a quarter of it.
      QImage image(window->size() * ratio, QImage::Format_RGB32);
      image.setDevicePixelRatio(ratio);
      window->render(&image);
      const QString path = folder + "/" + name + (ratio == 2 ? "@2x" : "") + ".png";
      EXPECT_TRUE(image.save(path)) << path.toStdString();
    }
  }
}

}  // namespace

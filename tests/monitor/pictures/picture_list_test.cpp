// What the two pictures hold, read back from their display lists, and the
// windows' kept values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "monitor/pictures/pictures_kept.h"
#include "monitor/pictures/scatter_plot.h"
#include "monitor/pictures/sky_plot.h"
#include "monitor/state/shades.h"

namespace monitor::pictures {
namespace {

// Every shape of a kind, in the order they are painted: the ground's, the
// steady ones, the rest.
template <typename T>
std::vector<T> All(const forms::DisplayList& list) {
  std::vector<T> out;
  // The layers are walked in painting order, so an index into the result is also a painting
  // position. The tests below count on that when they take the first six marks as the legend or
  // circle 20 as the newest fix.
  for (const auto* layer : {&list.ground, &list.steady, &list.shapes}) {
    for (const forms::Shape& s : *layer) {
      // get_if gives null for a shape of another kind, which is passed over. The match is copied
      // out, so a caller may pass a temporary list.
      if (const T* t = std::get_if<T>(&s)) out.push_back(*t);
    }
  }
  return out;
}

// Looks for a part of a text, not a whole label: "9" is found in "19" or "90" as well. A check
// that "9" is absent therefore fails on any label with that digit in it.
bool HasText(const forms::DisplayList& list, std::string_view text) {
  const auto texts = All<forms::DrawText>(list);
  return std::any_of(texts.begin(), texts.end(),
                     [&](const forms::DrawText& t) { return t.text.find(text) != std::string::npos; });
}

// An empty elevation, azimuth or signal stays an optional without a value, which is what decides
// later whether the satellite gets a marker or a bar.
SkySatellite Sat(Constellation c, int prn, std::optional<int> el, std::optional<int> az, std::optional<int> snr,
                 SatelliteStatus status) {
  SkySatellite s;
  s.constellation = c;
  s.prn = prn;
  s.elevation = el;
  s.azimuth = az;
  s.snr = snr;
  s.status = status;
  return s;
}

TEST(SkyPicture, EachSatelliteInViewIsAMarkerOfItsSystemFilledWithItsStatusColour) {
  // The six satellites with a place stand first and the two without a marker last, so that after
  // the legend is cut off marks[i] belongs to sky[i].
  const SkyLayout layout;
  const std::vector<SkySatellite> sky = {
      Sat(Constellation::Gps, 9, 88, 89, 31, SatelliteStatus::Used),
      Sat(Constellation::Glonass, 65, 30, 180, 40, SatelliteStatus::Measurable),
      Sat(Constellation::Galileo, 11, 10, 270, std::nullopt, SatelliteStatus::Searching),
      Sat(Constellation::BeiDou, 23, 45, 0, 20, SatelliteStatus::Synchronising),
      Sat(Constellation::Qzss, 2, 70, 135, 5, SatelliteStatus::Blocked),
      Sat(Constellation::Other, 7, 5, 45, 12, SatelliteStatus::Unhealthy),
      Sat(Constellation::Gps, 30, std::nullopt, std::nullopt, 25, SatelliteStatus::Measurable),  // no place: bar only
      Sat(Constellation::Gps, 31, -3, 100, 0, SatelliteStatus::Searching),                       // below the horizon
  };
  const forms::DisplayList list = SkyPicture(sky, SignalUnit::DbHz, layout);
  std::vector<forms::DrawMark> marks = All<forms::DrawMark>(list);
  // The legend's six marks come first, then one per placed satellite.
  ASSERT_EQ(marks.size(), 6u + 6u);
  // With the legend gone six marks are left, and the loop below runs over these alone. It must not
  // reach sky[6], whose elevation and azimuth are empty and may not be dereferenced.
  marks.erase(marks.begin(), marks.begin() + 6);
  // In the order of the satellites above: used green, measurable cyan, searching white,
  // synchronising yellow, blocked light grey, unhealthy red.
  const forms::Color expected[] = {shade::kGreen,  shade::kCyan,      shade::kWhite,
                                   shade::kYellow, shade::kLightGrey, shade::kRed};
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // The place comes from SkyPoint itself, so this checks that the picture puts its markers where
    // that function says; the function's own numbers are tested with the geometry.
    const forms::PointF at = SkyPoint(layout.plot, *sky[i].elevation, *sky[i].azimuth);
    EXPECT_EQ(marks[i].centre, at) << i;
    EXPECT_EQ(marks[i].shape, MarkOf(sky[i].constellation)) << i;
    EXPECT_EQ(marks[i].fill, expected[i]) << i;
  }
  // A set drops duplicates, so its size is six only if no two systems share a shape.
  std::set<forms::MarkShape> shapes;
  for (const Constellation c : {Constellation::Gps, Constellation::Glonass, Constellation::Galileo,
                                Constellation::BeiDou, Constellation::Qzss, Constellation::Other}) {
    shapes.insert(MarkOf(c));
  }
  EXPECT_EQ(shapes.size(), 6u) << "every system its own shape";
  for (const char* name : {"GPS", "GLONASS", "Galileo", "BeiDou", "QZSS"}) EXPECT_TRUE(HasText(list, name)) << name;
  for (const char* number : {"9", "65", "11", "23", "2", "7"}) EXPECT_TRUE(HasText(list, number)) << number;
  EXPECT_TRUE(HasText(list, "dB-Hz"));
  EXPECT_FALSE(HasText(list, "衛星が見えていません"));
}

TEST(SkyPicture, BarsFollowTheListWithHeightFromSignalAndColourFromStatus) {
  const SkyLayout layout;
  const std::vector<SkySatellite> sky = {
      Sat(Constellation::Gps, 9, 88, 89, 50, SatelliteStatus::Used),
      Sat(Constellation::Glonass, 65, 30, 180, 25, SatelliteStatus::Measurable),
      Sat(Constellation::Gps, 4, 30, 180, std::nullopt, SatelliteStatus::Searching),  // no signal: no bar
      Sat(Constellation::Gps, 5, 30, 180, 70, SatelliteStatus::Used),                 // held at the scale's top
  };
  const std::vector<forms::DrawRect> bars = All<forms::DrawRect>(SkyPicture(sky, SignalUnit::Level, layout));
  // The satellite without a signal leaves no rectangle, so three bars stand for four satellites
  // and bars[2] is the fourth one, number 5.
  ASSERT_EQ(bars.size(), 3u);
  // The scale ends at 50: a signal of 50 fills the height, 25 gives 25/50 = half of it, and 70 is
  // cut to the full height instead of rising out of the scale.
  const double full = layout.barsBottom - layout.barsTop;
  EXPECT_DOUBLE_EQ(bars[0].height, full);
  EXPECT_DOUBLE_EQ(bars[1].height, full / 2);
  EXPECT_DOUBLE_EQ(bars[2].height, full);
  EXPECT_EQ(bars[0].fill, shade::kGreen);
  EXPECT_EQ(bars[1].fill, shade::kCyan);
  EXPECT_LT(bars[0].left, bars[1].left) << "in the plot's list order";
  EXPECT_LT(bars[1].left, bars[2].left);
  // y grows downwards, so top plus height is the foot of the bar; whatever their height, the bars
  // stand on one line.
  for (const auto& b : bars) EXPECT_DOUBLE_EQ(b.top + b.height, layout.barsBottom);
  EXPECT_FALSE(HasText(SkyPicture(sky, SignalUnit::Level, layout), "dB-Hz")) << "the IPS-3000's level has no unit";
}

TEST(SkyPicture, NoSatellitesSaysSoAndASatelliteGoneIsGone) {
  // No list at all and an empty list are different states of the program but must give the same
  // picture: the message, the legend and no bars.
  for (const std::optional<std::vector<SkySatellite>>& none :
       {std::optional<std::vector<SkySatellite>>{},
        std::optional<std::vector<SkySatellite>>{std::vector<SkySatellite>{}}}) {
    const forms::DisplayList list = SkyPicture(none, SignalUnit::DbHz);
    EXPECT_TRUE(HasText(list, "衛星が見えていません"));
    EXPECT_EQ(All<forms::DrawMark>(list).size(), 6u) << "the legend only";
    EXPECT_TRUE(All<forms::DrawRect>(list).empty());
  }
  const std::vector<SkySatellite> before = {Sat(Constellation::Gps, 9, 60, 10, 30, SatelliteStatus::Used),
                                            Sat(Constellation::Gps, 12, 20, 200, 30, SatelliteStatus::Used)};
  const std::vector<SkySatellite> after = {before[1]};
  const forms::DisplayList list = SkyPicture(after, SignalUnit::DbHz);
  // Six legend marks and satellite 12. Each picture is made from the list given alone, so nothing
  // of satellite 9 can be left from an earlier call.
  EXPECT_EQ(All<forms::DrawMark>(list).size(), 7u);
  EXPECT_FALSE(HasText(list, "9")) << "satellite 9 left with the last cycle";
  // One satellite against two, yet the same ground: nothing that depends on the satellites may be
  // put in that layer. The unit is what may change it, as the next check shows.
  EXPECT_EQ(list.ground, SkyPicture(before, SignalUnit::DbHz).ground) << "the ground stays from cycle to cycle";
  EXPECT_NE(list.ground, SkyPicture(before, SignalUnit::Level).ground) << "the scale's title follows the unit";
}

// What a cycle changes decides what the window paints again: new signals
// or another order the bars alone, a satellite moved its marker too.
TEST(SkyPicture, NewSignalsLeaveTheMarkersSteady) {
  const std::vector<SkySatellite> sky = {Sat(Constellation::Gps, 9, 60, 10, 30, SatelliteStatus::Used),
                                         Sat(Constellation::Glonass, 70, 20, 200, 41, SatelliteStatus::Measurable)};
  // Each copy changes one thing only, the signal of the first or the azimuth of the second, so a
  // layer that differs can be traced to that one value.
  std::vector<SkySatellite> signals = sky, moved = sky;
  signals[0].snr = 33;
  moved[1].azimuth = 201;
  const forms::DisplayList base = SkyPicture(sky, SignalUnit::DbHz);
  const forms::DisplayList louder = SkyPicture(signals, SignalUnit::DbHz);
  // The markers are in the steady layer and the bars in the shapes. A marker that carried the
  // signal in any form would break this equality and be painted again in every cycle.
  EXPECT_EQ(louder.steady, base.steady);
  EXPECT_NE(louder.shapes, base.shapes);
  const forms::DisplayList turned = SkyPicture(moved, SignalUnit::DbHz);
  EXPECT_NE(turned.steady, base.steady);
  EXPECT_EQ(turned.shapes, base.shapes);
  // The steady layer has to come out equal although the list is turned round, so it cannot simply
  // follow the list's order as the bars do.
  const forms::DisplayList reordered = SkyPicture(std::vector<SkySatellite>{sky[1], sky[0]}, SignalUnit::DbHz);
  EXPECT_EQ(reordered.steady, base.steady) << "the same satellites in another order";
  EXPECT_NE(reordered.shapes, base.shapes) << "the bars follow the list";
}

// Puts n points at equal angles round the centre, starting in the north. The divisors are round
// figures for metres per degree near 35.7 degrees north, so a ring of 4 m is a few centimetres off
// at most, which a label with one decimal doesn't show.
std::vector<LatLon> Ring(LatLon centre, double metres, int n) {
  std::vector<LatLon> out;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    out.push_back({centre.latDeg + metres * std::cos(a) / 111000, centre.lonDeg + metres * std::sin(a) / 90000});
  }
  return out;
}

TEST(ScatterPicture, RingsAtCepLabelledWithTheirValuesAndTheNewestFixHighlighted) {
  // Nineteen fixes at 4 m and one at the centre leave the mean at the centre. Sorted, the
  // distances are 0 and then nineteen of about 4, so both the 10th (50% of 20) and the 19th (95%)
  // are about 4, and both rings are labelled 4.0 m.
  std::vector<LatLon> fixes = Ring({35.658, 139.741}, 4, 19);
  fixes.push_back({35.658, 139.741});  // the newest, at the mean
  const std::optional<Scatter> s = ScatterOf(fixes);
  const double half = NextHalfWidth(std::nullopt, s->spreadM);
  const ScatterLayout layout;
  const forms::DisplayList list = ScatterPicture(s, half, layout);
  const std::vector<forms::DrawCircle> circles = All<forms::DrawCircle>(list);
  // 20 dots, the newest again larger, two rings.
  ASSERT_EQ(circles.size(), 23u);
  const forms::DrawCircle& newest = circles[20];
  EXPECT_EQ(newest.fill, shade::kYellow);
  EXPECT_GT(newest.radius, circles[0].radius);
  // Pixels per metre: the plot's radius stands for the half width. With 150 px for 5 m that is 30
  // px a metre, and a ring of 4 m has a radius of about 120 px.
  const double pxPerM = layout.radius / half;
  EXPECT_NEAR(circles[21].radius, s->cep50M * pxPerM, 0.5) << "whole pixels";
  EXPECT_NEAR(circles[22].radius, s->cep95M * pxPerM, 0.5) << "whole pixels";
  EXPECT_TRUE(HasText(list, "CEP50 4.0 m"));
  EXPECT_TRUE(HasText(list, "CEP95 4.0 m"));
  EXPECT_TRUE(HasText(list, "測位数 20"));
  EXPECT_TRUE(HasText(list, "35.65"));
  // A track through 20 fixes would add 19 lines, so fewer than six leaves room for the axes and
  // the scale bar but not for a track.
  EXPECT_TRUE(All<forms::DrawLines>(list).size() < 6) << "no track";
  // Every dot inside the plot.
  for (std::size_t i = 0; i < 20; ++i) {
    // Across and up are checked apart: the dots have to lie in the square around the centre, not
    // in the circle.
    EXPECT_LE(std::abs(circles[i].centre.x - layout.centre.x), layout.radius);
    EXPECT_LE(std::abs(circles[i].centre.y - layout.centre.y), layout.radius);
  }
}

TEST(ScatterPicture, AMovingReceiverIsShownAsItsTrack) {
  std::vector<LatLon> drive;
  // Sixty fixes 20 m apart make a line of 1180 m with the mean in its middle, so the spread is
  // about 590 m.
  for (int i = 0; i < 60; ++i) drive.push_back({35.658 + i * 20.0 / 111000, 139.741});  // 20 m a fix, north
  const std::optional<Scatter> s = ScatterOf(drive);
  // The rest holds only for a spread above the track limit, so the test stops here if the drive is
  // too short for it.
  ASSERT_GT(s->spreadM, kTrackSpreadM);
  const forms::DisplayList list = ScatterPicture(s, NextHalfWidth(std::nullopt, s->spreadM));
  // Each fix joined to the one before it, the axes (dashed) apart.
  std::vector<forms::DrawLines> track;
  for (const forms::DrawLines& l : All<forms::DrawLines>(list)) {
    // The track's lines are told from the others by pen alone, solid and cyan. Another solid cyan
    // line in the picture would be counted as a piece of the track.
    if (!l.pen.dashed && l.pen.color == shade::kCyan) track.push_back(l);
  }
  ASSERT_EQ(track.size(), 59u);
  for (std::size_t i = 1; i < track.size(); ++i) {
    ASSERT_EQ(track[i].points.size(), 2u);
    EXPECT_EQ(track[i].points[0], track[i - 1].points[1]) << "joined at fix " << i;
  }
  // y grows downwards, so the first fix, the southernmost, has the larger y.
  EXPECT_GT(track.front().points[0].y, track.back().points[1].y) << "north is up";
  EXPECT_TRUE(HasText(list, "移動中"));
  EXPECT_FALSE(HasText(list, "CEP50 ")) << "no rings for a drive";
  EXPECT_TRUE(HasText(ScatterPicture(std::nullopt, 10), "有効な測位がありません"));
}

// The plot's middle stays while the fixes fit around it and (standing) the
// mean is near it: a half width of 100 m, 150 px, so 2 m spare for a dot.
TEST(ScatterCentre, StaysWhileTheFixesFitAroundIt) {
  const LatLon at{35.658, 139.741};
  // Metres to degrees at this latitude, so that the rows can be written as distances from the
  // current centre.
  const auto moved = [&](double eastM, double northM) {
    return LatLon{at.latDeg + northM / 110990.0, at.lonDeg + eastM / 90470.0};
  };
  struct Row {
    const char* name;
    std::optional<LatLon> current;
    LatLon mean;
    double spreadM;
    bool stays;
  };
  // Two limits at a half width of 100 m. The mean may be an eighth away, 12.5 m, so 12 stays and
  // 13 both ways doesn't. Its distance plus the spread must stay within 100 - 2 = 98 m: 12 + 50 =
  // 62 fits, 5 + 94 = 99 doesn't.
  const Row rows[] = {
      {"none yet: the mean", std::nullopt, at, 10, false},
      {"the same point", at, at, 10, true},
      {"the mean 12 m east", at, moved(12, 0), 50, true},
      {"the mean 13 m south-west: beyond an eighth", at, moved(-13, -13), 50, false},
      {"a fix would touch the edge", at, moved(5, 0), 94, false},
  };
  for (const Row& row : rows) {
    Scatter s;
    s.mean = row.mean;
    s.spreadM = row.spreadM;
    const LatLon next = NextCentre(row.current, s, 100);
    // The current centre is read only where it stays, so the first row, which has none, never
    // dereferences it.
    const LatLon expected = row.stays ? *row.current : row.mean;
    // Compared exactly: the result has to be the old centre or the mean itself, not a point worked
    // out between them.
    EXPECT_EQ(next.latDeg, expected.latDeg) << row.name;
    EXPECT_EQ(next.lonDeg, expected.lonDeg) << row.name;
  }
  Scatter driving;
  // At a half width of 1000 m an eighth is 125 m, yet a mean 600 m off is accepted: for a drive
  // only the fit counts. 600 + 310 = 910 is inside, 700 + 310 = 1010 is not.
  driving.spreadM = 310;
  driving.mean = moved(600, 0);
  EXPECT_EQ(NextCentre(at, driving, 1000).lonDeg, at.lonDeg) << "a drive keeps it while the track fits";
  driving.mean = moved(700, 0);
  EXPECT_EQ(NextCentre(at, driving, 1000).lonDeg, driving.mean.lonDeg) << "and follows when it would leave";
}

// Where the dashed axes cross.
forms::PointF AxesCross(const forms::DisplayList& list) {
  forms::PointF cross;
  for (const forms::DrawLines& l : All<forms::DrawLines>(list)) {
    if (!l.pen.dashed || l.points.size() != 2) continue;
    if (l.points[0].y == l.points[1].y) cross.y = l.points[0].y;
    if (l.points[0].x == l.points[1].x) cross.x = l.points[0].x;
  }
  return cross;
}

// Keeps the list's order, so that index i is the same place in two pictures that are compared.
std::vector<forms::PointF> Dots(const forms::DisplayList& list) {
  std::vector<forms::PointF> out;
  for (const forms::DrawCircle& c : All<forms::DrawCircle>(list)) {
    if (!c.pen && c.radius < 2) out.push_back(c.centre);  // not the rings, not the newest
  }
  return out;
}

// A standing receiver: fix after fix the plot is drawn as the window draws
// it. Where the plot's middle stays, a new fix changes one dot of the list
// (it takes the oldest's place once the window is full) and the others keep
// theirs; each dot stands from the axes within half a pixel of where it
// stands from them in a plot around the mean.
TEST(ScatterPicture, ANewFixChangesOneDotWhileThePlotStays) {
  // One fix in 600 replaced by another at most 4 m away on an axis moves the mean there by 4/600
  // m, about 0.007 m. At 30 px a metre that is 0.2 px.
  constexpr std::size_t kPlaces = 600;  // the mean moves less than a pixel a fix
  FixHistory history;
  std::uint32_t seed = 7;
  const auto noise = [&seed] {
    // The multiplication wraps at 32 bits, which is defined for unsigned numbers, and gives the
    // same fixes in every run. The upper 24 bits are scaled to 0..1, so a middle value of 0.5
    // becomes 0 m.
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<double>(seed >> 8) / (1u << 24) - 0.5) * 4;  // metres, -2..2
  };
  std::optional<double> half;
  std::optional<LatLon> centre;
  std::vector<forms::PointF> before;
  int stayed = 0;
  for (int fix = 0; fix < 700; ++fix) {
    history.Add({35.658 + noise() / 110990.0, 139.741 + noise() / 90470.0});
    const std::vector<LatLon> fixes = history.Newest(kPlaces);
    const std::optional<Scatter> s = ScatterOf(fixes);
    const std::optional<double> oldHalf = half;
    half = NextHalfWidth(half, s->spreadM);
    // The zoom is settled before the centre, because the distance the mean may stray depends on
    // the half width. After a change of zoom the old centre is dropped and the mean is taken.
    if (half != oldHalf) centre.reset();
    // Taken after the reset, so a cycle that changed the zoom has no old centre and is left out of
    // the count of dots below.
    const std::optional<LatLon> oldCentre = centre;
    const ScatterLayout layout;
    centre = NextCentre(centre, *s, *half, layout);
    const forms::DisplayList list =
        ScatterPicture(s, *half, layout, CentredFixes{*centre, fixes, history.Added() - fixes.size(), kPlaces});
    const std::vector<forms::PointF> dots = Dots(list);
    ASSERT_EQ(dots.size(), fixes.size()) << "fix " << fix;
    if (fixes.size() < kPlaces) {
      // Not yet full: listed in the fixes' order, as a plot around the mean.
      const std::vector<forms::PointF> atMean = Dots(ScatterPicture(s, *half, layout));
      // The two plots have different middles. Taking each dot from its own mean, the axes' cross
      // here and the layout's centre there, leaves two offsets that may differ by the rounding to
      // whole pixels only.
      const forms::PointF cross = AxesCross(list);
      for (std::size_t i = 0; i < dots.size(); ++i) {
        ASSERT_LE(std::abs(dots[i].x - cross.x - (atMean[i].x - layout.centre.x)), 0.5 + 1e-6) << "fix " << fix;
        ASSERT_LE(std::abs(dots[i].y - cross.y - (atMean[i].y - layout.centre.y)), 0.5 + 1e-6) << "fix " << fix;
      }
    }
    if (oldCentre && centre->latDeg == oldCentre->latDeg && centre->lonDeg == oldCentre->lonDeg) {
      ++stayed;
      // Until the window is full the list grows by one and the old dots stay: 1 + 0. Once full it
      // doesn't grow and one dot is replaced: 0 + 1. The list never shrinks here, so the unsigned
      // difference can't wrap.
      std::size_t changed = dots.size() - before.size();
      for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] == dots[i] ? 0 : 1;
      ASSERT_EQ(changed, 1u) << "fix " << fix;
    }
    before = dots;
  }
  // The check above is skipped whenever the centre moves. Without this count the test would also
  // pass for a plot that jumped at every fix.
  EXPECT_GT(stayed, 400) << "the plot stayed for most fixes";
}

TEST(ScatterZoom, FollowsTheSpreadOutwardAndWaitsForAResetInward) {
  struct Row {
    std::optional<double> current;
    double spread, expected;
  };
  // The steps go 1, 2, 5 and on by tens, with room left at the edge: 0.95 m already needs 2 and
  // 9.5 m needs 20, while 4 m still fits into 5.
  const Row rows[] = {
      {std::nullopt, 0, 1},
      {std::nullopt, 0.95, 2},
      {std::nullopt, 4, 5},
      {std::nullopt, 9.5, 20},
      {std::nullopt, 40, 50},
      {std::nullopt, 170, 200},
      {std::nullopt, 3000, 5000},
      {50.0, 3, 50},  // stays out until reset
      {5.0, 30, 50},  // out at once
  };
  for (const Row& r : rows) {
    EXPECT_DOUBLE_EQ(NextHalfWidth(r.current, r.spread), r.expected) << r.spread << " m";
    EXPECT_GE(NextHalfWidth(r.current, r.spread), r.spread) << "every fix stays on the plot";
  }
  // The bar is a fifth of the half width (1 to 0.2, 50 to 10) or a quarter of it (20 to 5, 200 to
  // 50), so its length is always a round figure.
  for (const auto& [half, bar] : {std::pair{1.0, 0.2}, {5.0, 1.0}, {20.0, 5.0}, {50.0, 10.0}, {200.0, 50.0}}) {
    EXPECT_DOUBLE_EQ(ScaleBarMetres(half), bar) << half;
  }
}

TEST(FixHistory, KeepsTheNewestUpToItsLimit) {
  FixHistory h;
  // The latitude serves as a serial number. Of 3700 fixes the first 100 fall out, so the oldest
  // one left is number 100, and the newest 60 are 3640 to 3699.
  for (int i = 0; i < 3700; ++i) h.Add({static_cast<double>(i), 0});
  EXPECT_EQ(h.Size(), FixHistory::kMaxFixes);
  const std::vector<LatLon> last = h.Newest(60);
  ASSERT_EQ(last.size(), 60u);
  EXPECT_EQ(last.front().latDeg, 3640);
  EXPECT_EQ(last.back().latDeg, 3699);
  // Asking for more than is held gives all there is, oldest first.
  EXPECT_EQ(h.Newest(5000).front().latDeg, 100);
}

TEST(PicturesKept, RoundTripAndValuesTheWindowsCouldNotHaveWritten) {
  PicturesKept p;
  p.sky = {true, Place{1200, -30}};
  p.scatter = {false, Place{4000, 900}};
  p.scatterCount = 3600;
  // The map already holds a key of another part of the program, to show that writing the pictures'
  // values adds to it and doesn't replace it.
  forms::KeptValues kept = {{"receiver/port", "COM2:"}};
  PutPictures(p, kept);
  EXPECT_EQ(kept.at("receiver/port"), "COM2:") << "other keys stay";
  EXPECT_EQ(PicturesFromKept(kept), p);

  struct Row {
    std::string_view key, value;
  };
  // Each row is a map with one unusable value, and the result has to equal the defaults. "100" is
  // a proper number but refused all the same, and "60x" may not be read as 60.
  const Row bad[] = {{kept_key::kSkyOpen, "yes"},      {kept_key::kSkyPlace, "12"},
                     {kept_key::kSkyPlace, "a,b"},     {kept_key::kScatterCount, "100"},
                     {kept_key::kScatterCount, "60x"}, {kept_key::kScatterPlace, "1,2,3"}};
  for (const Row& r : bad) {
    const PicturesKept read = PicturesFromKept({{std::string(r.key), std::string(r.value)}});
    EXPECT_EQ(read, PicturesKept{}) << r.key << " = " << r.value;
  }
  const forms::TwipsRect size{0, 0, 5400, 6300};
  // The window is 5400 wide, so at -4000 a strip of 1400 is still on the screen and the place is
  // kept. A left edge of 20000 is past the screen's 15000, and no place is given.
  EXPECT_EQ(PlaceOnScreen(Place{100, 200}, size, 15000, 10000), (Place{100, 200}));
  EXPECT_EQ(PlaceOnScreen(Place{-4000, 200}, size, 15000, 10000), (Place{-4000, 200})) << "partly off, still reachable";
  EXPECT_FALSE(PlaceOnScreen(Place{20000, 200}, size, 15000, 10000)) << "a screen that got smaller";
  EXPECT_FALSE(PlaceOnScreen(Place{100, -10}, size, 15000, 10000)) << "the title bar above the screen";
  EXPECT_FALSE(PlaceOnScreen(std::nullopt, size, 15000, 10000));
}

}  // namespace
}  // namespace monitor::pictures

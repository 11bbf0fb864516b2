// The pictures' numbers: where a satellite stands on the sky plot, metres on
// the local plane, CEP from the fixes themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "monitor/pictures/local_plane.h"
#include "monitor/pictures/scatter_stats.h"
#include "monitor/pictures/sky_plot.h"

namespace monitor::pictures {
namespace {

TEST(SkyPoint, SatellitesLandWhereTheirElevationAndAzimuthSay) {
  const PolarPlot plot{{150, 156}, 120};
  struct Row {
    const char* what;
    double elevation, azimuth;
    double x, y;
  };
  const Row rows[] = {
      {"zenith", 90, 0, 150, 156},
      {"zenith, any azimuth", 90, 237, 150, 156},
      {"north horizon", 0, 0, 150, 36},
      {"east horizon", 0, 90, 270, 156},
      {"south horizon", 0, 180, 150, 276},
      {"west horizon", 0, 270, 30, 156},
      {"azimuth 360 is north", 0, 360, 150, 36},
      {"30 degrees up in the north-east", 30, 45, 150 + 80 / std::sqrt(2.0), 156 - 80 / std::sqrt(2.0)},
      {"60 degrees up in the south", 60, 180, 150, 196},
      // IPS-3000 records give bands; the view holds their middles.
      {"IPS band +86..+90 (88) in band +86..+95 (90)", 88, 90, 150 + 120 * 2.0 / 90, 156},
      {"IPS band +16..+25 (20) in band -16..-25 (340)", 20, 340,
       150 + 120 * 70.0 / 90 * std::sin(340 * std::numbers::pi / 180),
       156 - 120 * 70.0 / 90 * std::cos(340 * std::numbers::pi / 180)},
      {"above 90 is held at the zenith", 95, 10, 150, 156},
      {"below the horizon is held on it", -5, 90, 270, 156},
  };
  for (const Row& r : rows) {
    const forms::PointF p = SkyPoint(plot, r.elevation, r.azimuth);
    EXPECT_NEAR(p.x, r.x, 1e-9) << r.what;
    EXPECT_NEAR(p.y, r.y, 1e-9) << r.what;
  }
}

TEST(LocalPlane, KnownDistancesOnTheEllipsoid) {
  const LatLon tokyo{35.658194, 139.741194};
  struct Row {
    const char* what;
    LatLon point;
    double east, north, tolerance;
  };
  const double second = 1.0 / 3600;
  const Row rows[] = {
      // The meridian arc of one second at 35.66 N is 30.82 m; a second of
      // longitude there is 25.14 m (WGS-84).
      {"1 second north", {tokyo.latDeg + second, tokyo.lonDeg}, 0, 30.82, 0.01},
      {"1 second south", {tokyo.latDeg - second, tokyo.lonDeg}, 0, -30.82, 0.01},
      {"1 second east", {tokyo.latDeg, tokyo.lonDeg + second}, 25.15, 0, 0.01},
      {"1 second west", {tokyo.latDeg, tokyo.lonDeg - second}, -25.15, 0, 0.01},
      {"the origin itself", tokyo, 0, 0, 1e-9},
  };
  for (const Row& r : rows) {
    const PlaneOffset o = ToLocalPlane(r.point, tokyo);
    EXPECT_NEAR(o.eastM, r.east, r.tolerance) << r.what;
    EXPECT_NEAR(o.northM, r.north, r.tolerance) << r.what;
  }
  // At the equator a second of latitude is 30.72 m and of longitude 30.92 m;
  // across the 180th meridian the plane stays continuous.
  const PlaneOffset atEquator = ToLocalPlane({second, 0}, {0, 0});
  EXPECT_NEAR(atEquator.northM, 30.72, 0.01);
  EXPECT_NEAR(ToLocalPlane({0, second}, {0, 0}).eastM, 30.92, 0.01);
  EXPECT_NEAR(ToLocalPlane({0, -180 + second}, {0, 180 - second}).eastM, 61.84, 0.02);
}

TEST(LocalPlane, DegreesFromTheFixesDigits) {
  EXPECT_DOUBLE_EQ(DegreesOf({3565819, 5}), 35.65819);
  EXPECT_DOUBLE_EQ(DegreesOf({-7065, 2}), -70.65);
  EXPECT_DOUBLE_EQ(DegreesOf({139, 0}), 139);
}

// The k-th smallest distance for k = ceil(share * N), worked out here by
// sorting, without the code under test.
double Empirical(std::vector<double> d, double share) {
  std::sort(d.begin(), d.end());
  const auto k = static_cast<std::size_t>(std::ceil(share * static_cast<double>(d.size()) - 1e-9));
  return d[std::max<std::size_t>(k, 1) - 1];
}

TEST(Scatter, CepOfKnownPointSetsIsTheEmpiricalOne) {
  const LatLon origin{35.658194, 139.741194};
  const double mPerDegLat = 30.82 * 3600, mPerDegLon = 25.14 * 3600;
  struct Set {
    const char* what;
    std::vector<LatLon> fixes;
  };
  std::vector<Set> sets;
  {
    std::mt19937 rng(20261230);
    std::normal_distribution<double> metres(0, 3.0);  // sigma 3 m east and north
    Set cloud{"normal cloud, sigma 3 m, 2000 fixes", {}};
    for (int i = 0; i < 2000; ++i) {
      cloud.fixes.push_back({origin.latDeg + metres(rng) / mPerDegLat, origin.lonDeg + metres(rng) / mPerDegLon});
    }
    sets.push_back(cloud);
  }
  sets.push_back({"all points equal", std::vector<LatLon>(50, origin)});
  sets.push_back({"two points 10 m apart north-south",
                  {{origin.latDeg - 5 / mPerDegLat, origin.lonDeg}, {origin.latDeg + 5 / mPerDegLat, origin.lonDeg}}});
  sets.push_back({"one point", {origin}});
  for (const Set& set : sets) {
    const std::optional<Scatter> s = ScatterOf(set.fixes);
    ASSERT_TRUE(s) << set.what;
    ASSERT_EQ(s->count, static_cast<int>(set.fixes.size())) << set.what;
    // The mean and the distances, worked out here on a flat plane.
    double lat = 0, lon = 0;
    for (const LatLon& f : set.fixes) lat += f.latDeg, lon += f.lonDeg;
    lat /= static_cast<double>(set.fixes.size());
    lon /= static_cast<double>(set.fixes.size());
    EXPECT_NEAR(s->mean.latDeg, lat, 1e-9) << set.what;
    EXPECT_NEAR(s->mean.lonDeg, lon, 1e-9) << set.what;
    std::vector<double> d;
    for (const LatLon& f : set.fixes)
      d.push_back(std::hypot((f.latDeg - lat) * mPerDegLat, (f.lonDeg - lon) * mPerDegLon));
    const double slack = 0.01 * Empirical(d, 0.95) + 1e-6;
    EXPECT_NEAR(s->cep50M, Empirical(d, 0.5), slack) << set.what;
    EXPECT_NEAR(s->cep95M, Empirical(d, 0.95), slack) << set.what;
    EXPECT_NEAR(s->spreadM, *std::max_element(d.begin(), d.end()), slack) << set.what;
  }
  // The normal cloud's figures are near what sigma 3 m gives (CEP50 =
  // 1.1774 sigma, CEP95 = 2.4477 sigma), though they come from the fixes.
  const std::optional<Scatter> cloud = ScatterOf(sets[0].fixes);
  EXPECT_NEAR(cloud->cep50M, 1.1774 * 3, 0.2);
  EXPECT_NEAR(cloud->cep95M, 2.4477 * 3, 0.4);
  EXPECT_NEAR(ScatterOf(sets[2].fixes)->cep50M, 5, 0.01) << "two points: both 5 m from their mean";
  EXPECT_FALSE(ScatterOf({}));
}

TEST(Scatter, TheRankIsTheCeilingOfTheShare) {
  struct Row {
    std::vector<double> distances;
    int percent;
    double expected;
  };
  const Row rows[] = {
      {{1}, 50, 1},
      {{1}, 95, 1},
      {{2, 1}, 50, 1},
      {{2, 1}, 95, 2},
      {{3, 1, 2}, 50, 2},
      {{5, 4, 3, 2, 1, 6, 7, 8, 9, 10}, 50, 5},
      {{5, 4, 3, 2, 1, 6, 7, 8, 9, 10}, 95, 10},
  };
  for (const Row& r : rows) {
    std::vector<double> d = r.distances;
    EXPECT_EQ(DistanceHolding(d, r.percent), r.expected) << r.distances.size() << " distances, " << r.percent << "%";
  }
  // 20 fixes: CEP95 is the 19th, not the largest.
  std::vector<double> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back(i);
  EXPECT_EQ(DistanceHolding(twenty, 95), 19);
}

TEST(Scatter, JsonHasEveryKeyAndNullsWithoutFixes) {
  EXPECT_EQ(ScatterJson(std::nullopt),
            R"({"count": 0, "mean_lat": null, "mean_lon": null, "cep50_m": null, "cep95_m": null, "spread_m": null})");
  const LatLon f[] = {{35.5, 139.5}, {35.5, 139.5}};
  EXPECT_EQ(
      ScatterJson(ScatterOf(f)),
      R"({"count": 2, "mean_lat": 35.500000000, "mean_lon": 139.500000000, "cep50_m": 0.000, "cep95_m": 0.000, "spread_m": 0.000})");
}

TEST(Scatter, ACloudAcrossThe180thMeridianHasItsMeanInside) {
  const LatLon f[] = {{10, 179.99999}, {10, -179.99999}};
  const std::optional<Scatter> s = ScatterOf(f);
  EXPECT_NEAR(std::abs(s->mean.lonDeg), 180, 1e-6);
  EXPECT_LT(s->spreadM, 2);
}

}  // namespace
}  // namespace monitor::pictures

// Which face stands in for the designs' Gothic, from measured metrics.
#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/face_choice.h"

namespace {

using forms::FaceMetrics;

// Feeds fixed metrics, given in ems, to NearestFace and DistanceFromDesign, so the outcome does
// not depend on the fonts installed. Face gives all half-width advances one value and all
// full-width ones another, so a face is evenly spaced unless a test adds an odd advance. A
// distance up to kFitsDesign is a fit: the first face that fits is chosen, otherwise the nearest.
FaceMetrics Face(const char* family, double half, double full, double ascent, double descent) {
  FaceMetrics face;
  face.family = QString::fromLatin1(family);
  face.halfWidthAdvances = {half, half, half};
  face.fullWidthAdvances = {full, full};
  face.ascent = ascent;
  face.descent = descent;
  return face;
}

// Metrics as this machine's faces have them, in ems.
const FaceMetrics kDesignLike = Face("design-like", 0.5, 1.0, 0.88, 0.196);
// Misses on height alone: ascent and descent add up to 1.448 against 1.076 for kDesignLike, with
// the same advances.
const FaceMetrics kFixedTall = Face("fixed-tall", 0.5, 1.0, 1.16, 0.288);
// Misses on width alone: 0.63 is not half of the full width.
const FaceMetrics kProportional = Face("proportional", 0.63, 1.0, 0.88, 0.196);
const FaceMetrics kAlsoDesignLike = Face("also-design-like", 0.5, 1.0, 0.86, 0.14);

TEST(FaceChoice, TheFirstFaceThatFitsElseTheNearest) {
  struct Case {
    const char* what;
    std::vector<FaceMetrics> measured;
    const char* chosen;
  };
  const Case cases[] = {
      {"a face that fits is taken as it comes", {kDesignLike, kAlsoDesignLike}, "design-like"},
      {"faces that do not fit are passed over", {kFixedTall, kProportional, kAlsoDesignLike}, "also-design-like"},
      {"none fits: equal advances weigh more than the line's height", {kProportional, kFixedTall}, "fixed-tall"},
      {"none fits, equals: the first", {kFixedTall, Face("fixed-tall-2", 0.5, 1.0, 1.16, 0.288)}, "fixed-tall"},
      {"none measured", {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::NearestFace(c.measured).toStdString(), c.chosen) << c.what;
  }
}

TEST(FaceChoice, OnlyFacesDrawnToTheDesignsMetricsFit) {
  EXPECT_LE(forms::DistanceFromDesign(kDesignLike), forms::kFitsDesign);
  EXPECT_LE(forms::DistanceFromDesign(kAlsoDesignLike), forms::kFitsDesign);
  EXPECT_GT(forms::DistanceFromDesign(kFixedTall), forms::kFitsDesign);
  EXPECT_GT(forms::DistanceFromDesign(kProportional), forms::kFitsDesign);
  FaceMetrics oneWide = kDesignLike;
  oneWide.halfWidthAdvances.push_back(1.0);  // a character twice its width
  EXPECT_GT(forms::DistanceFromDesign(oneWide), forms::DistanceFromDesign(kDesignLike));
}

}  // namespace

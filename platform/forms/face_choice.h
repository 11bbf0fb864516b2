#pragma once
// Which installed Japanese face stands in for the designs' Gothic. The
// designs are laid out for a fixed-pitch Gothic whose half-width characters
// are half an em wide, whose full-width ones are an em wide and whose line is
// an em high; a face that keeps these keeps every text where it was drawn.

#include <QString>
#include <QStringList>
#include <vector>

namespace forms {

// A face's metrics in ems, measured at one size.
struct FaceMetrics {
  QString family;
  std::vector<double> halfWidthAdvances;  // characters drawn half an em wide
  std::vector<double> fullWidthAdvances;  // characters drawn an em wide
  double ascent = 0;
  double descent = 0;
};

// How far a face is from the designs' metrics; 0 is a perfect fit. The
// advances weigh most: they decide where each text ends and whether it
// fits its field.
double DistanceFromDesign(const FaceMetrics& face);

// The faces within this distance keep the designs' look.
inline constexpr double kFitsDesign = 0.2;

// The family to use: the first of `measured` that fits the design, else the
// nearest one (the first of equals); empty when `measured` is empty.
QString NearestFace(const std::vector<FaceMetrics>& measured);

// The installed Japanese families worth trying, in the order they are tried:
// the faces made to the designs' metrics first, then every other Gothic
// (serif faces cannot stand in for a Gothic).
QStringList JapaneseGothicFamilies();

// Measures `family` with the characters the windows show.
FaceMetrics MeasureFace(const QString& family);

// The face for the designs' Gothic on this machine: faces are measured in
// the order above until one fits.
QString ChooseJapaneseFace();

}  // namespace forms

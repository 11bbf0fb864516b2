#include "platform/forms/face_choice.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace forms {
namespace {

// Faces drawn to the designs' metrics, tried before the rest.
const char* const kMadeToDesign[] = {"IPAGothic", "VL Gothic"};

// What the windows show: digits, Latin letters, signs and half-width kana;
// kanji, kana and full-width letters and signs.
const char16_t kHalfWidth[] =
    u"0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.,:;/()+-'\"ﾃﾞｰﾀｶｳﾝﾄｽｱﾌｧｲﾙﾟ";
const char16_t kFullWidth[] = u"緯度経度時間速度方位高度測地系受信衛星状態ＤＯＰ～±";

// The em: ascent and descent of the designs' Gothic, in ems.
constexpr double kDesignAscent = 0.86;
constexpr double kDesignDescent = 0.14;
constexpr double kAdvanceWeight = 8;
constexpr double kMeasureEm = 96;  // pixels: fine enough for hundredths of an em

double MeanDeviation(const std::vector<double>& values, double wanted) {
  if (values.empty()) return 0;
  double sum = std::accumulate(values.begin(), values.end(), 0.0,
                               [wanted](double s, double v) { return s + std::abs(v - wanted); });
  return sum / static_cast<double>(values.size());
}

bool IsSerif(const QString& family) {
  return family.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive) ||
         family.contains(QStringLiteral("Serif"), Qt::CaseInsensitive) || family.contains(QStringLiteral("明朝"));
}

}  // namespace

double DistanceFromDesign(const FaceMetrics& face) {
  double advances = MeanDeviation(face.halfWidthAdvances, 0.5) + MeanDeviation(face.fullWidthAdvances, 1.0);
  double height = std::abs(face.ascent - kDesignAscent) + std::abs(face.descent - kDesignDescent) +
                  std::abs(face.ascent + face.descent - 1.0);
  return kAdvanceWeight * advances + height;
}

QString NearestFace(const std::vector<FaceMetrics>& measured) {
  const FaceMetrics* best = nullptr;
  double bestDistance = 0;
  for (const FaceMetrics& face : measured) {
    double d = DistanceFromDesign(face);
    if (d <= kFitsDesign) return face.family;
    if (!best || d < bestDistance) {
      best = &face;
      bestDistance = d;
    }
  }
  return best ? best->family : QString();
}

QStringList JapaneseGothicFamilies() {
  QStringList installed = QFontDatabase::families(QFontDatabase::Japanese);
  QStringList ordered;
  for (const char* name : kMadeToDesign) {
    if (installed.contains(QString::fromLatin1(name))) ordered << QString::fromLatin1(name);
  }
  // Of faces alike, the one drawn for Japanese first.
  std::stable_partition(installed.begin(), installed.end(),
                        [](const QString& f) { return f.contains(QStringLiteral(" JP")); });
  for (const QString& family : installed) {
    if (!IsSerif(family) && !ordered.contains(family)) ordered << family;
  }
  return ordered;
}

FaceMetrics MeasureFace(const QString& family) {
  QFont font(family);
  font.setPixelSize(static_cast<int>(kMeasureEm));
  QFontMetricsF metrics(font);
  // A family that resolves to another face is not there to be used.
  FaceMetrics face;
  face.family = family;
  if (QFontInfo(font).family() != family) {
    face.ascent = 1e3;
    return face;
  }
  face.ascent = metrics.ascent() / kMeasureEm;
  face.descent = metrics.descent() / kMeasureEm;
  for (const char16_t* c = kHalfWidth; *c; ++c) {
    face.halfWidthAdvances.push_back(metrics.horizontalAdvance(QChar(*c)) / kMeasureEm);
  }
  for (const char16_t* c = kFullWidth; *c; ++c) {
    face.fullWidthAdvances.push_back(metrics.horizontalAdvance(QChar(*c)) / kMeasureEm);
  }
  return face;
}

QString ChooseJapaneseFace() {
  std::vector<FaceMetrics> measured;
  for (const QString& family : JapaneseGothicFamilies()) {
    measured.push_back(MeasureFace(family));
    if (DistanceFromDesign(measured.back()) <= kFitsDesign) break;
  }
  return NearestFace(measured);
}

}  // namespace forms

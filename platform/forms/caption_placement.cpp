#include "platform/forms/caption_placement.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRectF>
#include <cmath>
#include <optional>

#include "platform/forms/accessibility.h"

namespace forms::detail {
namespace {

// The glyphs' extent where the label draws them: exact for one line (the
// usual value), by the laid-out lines' width for a wrapped caption.
std::optional<QRectF> InkOf(const QFont& font, const QString& caption, const QString& plain, int flags,
                            const QRect& area) {
  QFontMetricsF metrics(font);
  QRectF glyphs = metrics.tightBoundingRect(plain);
  if (glyphs.isEmpty()) return std::nullopt;  // blanks only
  glyphs.adjust(-1, -1, 1, 1);                // the smoothing of the outline's edge
  const qreal advance = metrics.horizontalAdvance(plain);
  const qreal baseline = area.top() + metrics.ascent();
  if (!plain.contains(QLatin1Char('\n')) && advance <= area.width()) {
    qreal x = area.left();
    if (flags & Qt::AlignRight) x = area.left() + area.width() - advance;
    if (flags & Qt::AlignHCenter) x = area.left() + (area.width() - advance) / 2;
    return glyphs.translated(x, baseline);
  }
  QRectF laid = metrics.boundingRect(QRectF(area), flags, caption);
  const int lines =
      std::max(1, static_cast<int>(std::lround((laid.height() + metrics.leading()) / metrics.lineSpacing())));
  const qreal top = baseline + glyphs.top();
  const qreal bottom = baseline + (lines - 1) * metrics.lineSpacing() + glyphs.bottom();
  return QRectF(QPointF(laid.left(), top), QPointF(laid.right(), bottom));
}

// The least whole-pixel move that brings [low, high) inside [from, to).
int MoveInto(qreal low, qreal high, qreal from, qreal to) {
  if (low < from) return static_cast<int>(std::ceil(from - low));
  if (high > to) return -static_cast<int>(std::ceil(high - to));
  return 0;
}

}  // namespace

CaptionPlacement PlaceCaption(const QFont& font, const QString& caption, int flags, QRect area, QRect clear) {
  const QString plain = WithoutAccessMarks(caption);
  CaptionPlacement placement{.font = font, .offset = {}};
  const QRectF room(clear);
  for (int pixels = QFontInfo(font).pixelSize();; --pixels) {
    std::optional<QRectF> ink = InkOf(placement.font, caption, plain, flags, area);
    if (!ink) return placement;
    placement.fits = ink->width() <= room.width() && ink->height() <= room.height();
    if (placement.fits || pixels <= kSmallestFacePixels) {
      placement.offset = QPoint(MoveInto(ink->left(), ink->right(), room.left(), room.right()),
                                MoveInto(ink->top(), ink->bottom(), room.top(), room.bottom()));
      return placement;
    }
    placement.font.setPixelSize(pixels - 1);
  }
}

}  // namespace forms::detail

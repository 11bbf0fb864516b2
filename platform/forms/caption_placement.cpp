#include "platform/forms/caption_placement.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QRectF>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <optional>

#include "platform/forms/accessibility.h"
#include "platform/forms/single_byte_glyphs.h"

namespace forms::detail {
namespace {

// Where a line `advance` wide starts in `area` at the flags' alignment.
qreal AlignedLeft(qreal advance, int flags, const QRect& area) {
  if (flags & Qt::AlignRight) return area.left() + area.width() - advance;
  if (flags & Qt::AlignHCenter) return area.left() + (area.width() - advance) / 2;
  return area.left();
}

// The glyphs' tight extent from the start of their baseline, with the
// smoothing of the outline's edge; nothing for blanks only.
std::optional<QRectF> GlyphsOf(const QFontMetricsF& metrics, const QString& plain) {
  QRectF glyphs = metrics.tightBoundingRect(plain);
  if (glyphs.isEmpty()) return std::nullopt;
  return glyphs.adjusted(-1, -1, 1, 1);
}

// The glyphs' extent where the label draws them: exact for one line (the
// usual value), by the laid-out lines' width for a wrapped caption.
std::optional<QRectF> InkOf(const QFont& font, const QString& caption, const QString& plain, int flags,
                            const QRect& area) {
  QFontMetricsF metrics(font);
  const std::optional<QRectF> glyphs = GlyphsOf(metrics, plain);
  if (!glyphs) return std::nullopt;
  const qreal advance = metrics.horizontalAdvance(plain);
  const qreal baseline = area.top() + metrics.ascent();
  if (!plain.contains(QLatin1Char('\n')) && advance <= area.width()) {
    return glyphs->translated(AlignedLeft(advance, flags, area), baseline);
  }
  QRectF laid = metrics.boundingRect(QRectF(area), flags, caption);
  const int lines =
      std::max(1, static_cast<int>(std::lround((laid.height() + metrics.leading()) / metrics.lineSpacing())));
  const qreal top = baseline + glyphs->top();
  const qreal bottom = baseline + (lines - 1) * metrics.lineSpacing() + glyphs->bottom();
  return QRectF(QPointF(laid.left(), top), QPointF(laid.right(), bottom));
}

bool Fits(const QRectF& ink, const QRectF& room) {
  return ink.width() <= room.width() && ink.height() <= room.height();
}

// The least whole-pixel move that brings [low, high) inside [from, to).
int MoveInto(qreal low, qreal high, qreal from, qreal to) {
  if (low < from) return static_cast<int>(std::ceil(from - low));
  if (high > to) return -static_cast<int>(std::ceil(high - to));
  return 0;
}

QPoint LeastMove(const QRectF& ink, const QRectF& room) {
  return {MoveInto(ink.left(), ink.right(), room.left(), room.right()),
          MoveInto(ink.top(), ink.bottom(), room.top(), room.bottom())};
}

// What drawText would change before laying a caption out, or what could make
// it more than one line: such captions take the general way.
bool TakenAsItIs(const QString& caption, int flags) {
  if (caption.isEmpty() || caption.back().isSpace()) return false;  // drawText's line leaves trailing blanks out
  for (const QChar c : caption) {
    if (c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator) {
      return false;
    }
    if (c == QLatin1Char('&') && (flags & Qt::TextShowMnemonic)) return false;
  }
  return true;
}

// The caption laid out at `area`'s width as drawText lays it out (word wrap,
// the first line at the top, each line aligned by drawText itself), or null
// when it takes two lines or is wider than the area.
std::shared_ptr<QTextLayout> OneLine(const QFont& font, const QString& caption, const QRect& area,
                                     const QPaintDevice* device, Qt::LayoutDirection direction) {
  auto layout = std::make_shared<QTextLayout>(caption, font, device);
  QTextOption option;
  option.setTextDirection(direction);
  option.setAlignment(Qt::AlignLeft);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  line.setLineWidth(std::max<qreal>(0, area.width()));
  line.setPosition(QPointF(0, 0));
  const bool more = layout->createLine().isValid();
  layout->endLayout();
  if (more || line.horizontalAdvance() > area.width()) return nullptr;
  return layout;
}

// The tight extent of a laid-out line of one run of glyphs, measured as
// tightBoundingRect measures the same text (each glyph's box from its pen
// position, the baseline's start always inside), without shaping it again;
// nothing when the line has more runs than one (fallback faces) or glyphs
// placed other than by their own advances (kerning).
std::optional<QRectF> TightBoxOfLine(const QTextLine& line) {
  const QList<QGlyphRun> runs = line.glyphRuns();
  if (runs.size() != 1) return std::nullopt;
  const QRawFont font = runs.front().rawFont();
  const QList<quint32> glyphs = runs.front().glyphIndexes();
  const QList<QPointF> positions = runs.front().positions();
  const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
  if (glyphs.size() != positions.size() || glyphs.size() != advances.size()) return std::nullopt;
  const qreal baseline = line.y() + line.ascent();
  qreal pen = positions.isEmpty() ? 0 : positions.front().x();
  qreal left = 100000, top = 100000, right = 0, bottom = 0;
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    if (positions[i].x() != pen || positions[i].y() != baseline) return std::nullopt;
    const QRectF box = font.boundingRect(glyphs[i]).translated(pen - positions.front().x(), 0);
    left = std::min(left, box.left());
    top = std::min(top, box.top());
    right = std::max(right, box.right());
    bottom = std::max(bottom, box.bottom());
    pen += advances[i].x();
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace

CaptionPlacement PlaceCaption(const QFont& font, const QString& caption, int flags, QRect area, QRect clear) {
  const QString plain = WithoutAccessMarks(caption);
  CaptionPlacement placement{.font = font, .offset = {}, .laid = {}, .origin = {}, .run = {}};
  const QRectF room(clear);
  for (int pixels = QFontInfo(font).pixelSize();; --pixels) {
    std::optional<QRectF> ink = InkOf(placement.font, caption, plain, flags, area);
    if (!ink) return placement;
    placement.fits = Fits(*ink, room);
    if (placement.fits || pixels <= kSmallestFacePixels) {
      placement.offset = LeastMove(*ink, room);
      return placement;
    }
    placement.font.setPixelSize(pixels - 1);
  }
}

CaptionPlacement PlaceAndLayOutCaption(const QFont& font, const QString& caption, int flags, QRect area, QRect clear,
                                       const QPaintDevice* device, Qt::LayoutDirection direction) {
  const bool asItIs = TakenAsItIs(caption, flags);
  CaptionPlacement placement{.font = font, .offset = {}, .laid = {}, .origin = {}, .run = {}};
  std::optional<QRectF> tight;
  qreal advance = 0;
  // Single-byte characters from left to right that are one line without
  // doubt (its last glyph's overhang included) need no layout.
  SingleByteGlyphs* looked = asItIs && direction == Qt::LeftToRight && SingleByteGlyphs::Covers(caption)
                                 ? &SingleByteGlyphs::For(font, device)
                                 : nullptr;
  SingleByteGlyphs::Line line;
  if (looked && looked->Knows(caption, true, device)) line = looked->LayOut(caption);
  if (!line.run.glyphIndexes().isEmpty() && line.advance + line.overhang < area.width()) {
    advance = line.advance;
    tight = line.glyphs;
    placement.run = std::move(line.run);
  } else {
    std::shared_ptr<QTextLayout> laid = asItIs ? OneLine(font, caption, area, device, direction) : nullptr;
    if (!laid) return PlaceCaption(font, caption, flags, area, clear);
    if (looked) looked->Learn(caption, laid->lineAt(0).glyphRuns(), 0, laid->lineAt(0).horizontalAdvance());
    // The line's advance is the one horizontalAdvance measures: no trailing
    // blank, nothing wrapped.
    advance = laid->lineAt(0).horizontalAdvance();
    tight = TightBoxOfLine(laid->lineAt(0));
    placement.laid = std::move(laid);
  }
  placement.origin = QPointF(AlignedLeft(advance, flags, area), area.top());
  QFontMetricsF metrics(font);
  if (!tight) tight = metrics.tightBoundingRect(caption);
  if (tight->isEmpty()) return placement;  // blanks only
  const QRectF ink = tight->adjusted(-1, -1, 1, 1).translated(placement.origin.x(), area.top() + metrics.ascent());
  const QRectF room(clear);
  if (!Fits(ink, room)) return PlaceCaption(font, caption, flags, area, clear);  // a smaller face
  placement.offset = LeastMove(ink, room);
  return placement;
}

}  // namespace forms::detail

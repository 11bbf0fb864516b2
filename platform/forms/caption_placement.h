#pragma once
// Where a label draws its caption, and in which face, so that no glyph lies
// under the lines that cover the label's edges and no text is cut off.

#include <QFont>
#include <QGlyphRun>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class QPaintDevice;
class QTextLayout;

namespace forms::detail {

struct CaptionPlacement {
  QFont font;        // the label's face, or the same face smaller
  QPoint offset;     // from where the caption's alignment puts it
  bool fits = true;  // false: not even the smallest face fits
  // A caption of one line that fits at the label's own face, laid out once
  // as QPainter::drawText lays it out: its line is drawn at `origin` (and
  // `offset`) without being shaped again. Empty: drawText draws it.
  std::shared_ptr<const QTextLayout> laid;
  QPointF origin;
  // Instead of `laid`, for plain ASCII in a face that only looks glyphs up.
  std::optional<QGlyphRun> run;
};

// The smallest face tried, in pixels.
inline constexpr int kSmallestFacePixels = 6;

// `area` is where the label lays out its caption (top-aligned, wrapped at
// its width, with `flags`); `clear` the part of it that nothing covers. The
// caption keeps its place unless its glyphs would reach outside `clear`, is
// moved the least that clears them, and is set in a smaller face, a pixel at
// a time, while it does not fit.
CaptionPlacement PlaceCaption(const QFont& font, const QString& caption, int flags, QRect area, QRect clear);

// PlaceCaption's placement, and for a caption that is one line at the
// label's face (no access key, no line break or tab, no trailing blank, as
// wide as `area` at most) its line laid out for `device`, so that measuring
// and painting it shape it once instead of three times. Every new caption of
// a value field pays for that.
CaptionPlacement PlaceAndLayOutCaption(const QFont& font, const QString& caption, int flags, QRect area, QRect clear,
                                       const QPaintDevice* device, Qt::LayoutDirection direction);

}  // namespace forms::detail

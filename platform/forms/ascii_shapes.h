#pragma once
// Lines of plain ASCII text painted without shaping them again. Received
// lines come one after another in the same few shapes (the same fields, other
// digits): where a font shapes ASCII by mere look-up, a text whose every
// character is replaced by one that lays out alike breaks into the same
// lines at the same places, so the glyph runs of the one laid out before
// serve it with the glyphs exchanged.

#include <QFont>
#include <QGlyphRun>
#include <QSize>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <vector>

class QTextLayout;

namespace forms::detail {

// How a font lays out the printable ASCII characters, when that is a look-up:
// every pair of them shaped as one glyph each, from one face, at the sum of
// their advances (no kerning, no ligature).
class AsciiGlyphs {
 public:
  static constexpr char16_t kFirst = 0x20;
  static constexpr char16_t kLast = 0x7E;

  // nullptr for a font that does more than look glyphs up; found once a font.
  static const AsciiGlyphs* For(const QFont& font);
  // Only printable ASCII, in paragraphs split at '\n'.
  static bool Covers(QStringView text);

  quint32 Glyph(char16_t c) const { return glyphs_[c - kFirst]; }
  // The text with each character replaced by the first of its kind (digit or
  // letter) with its advance and bearings: laid out alike, in the same lines.
  QString StandIns(QStringView text) const;

 private:
  friend AsciiGlyphs* MeasureAscii(const QFont& font);
  std::array<quint32, kLast - kFirst + 1> glyphs_{};
  std::array<char16_t, kLast - kFirst + 1> standIns_{};
};

// The glyph runs of one text's lines, in the box's coordinates.
class LaidShape {
 public:
  // From the paragraphs of `text` laid out (each split at '\n', painted at
  // `offsets`); empty when a line's glyphs are not its characters one to one.
  static LaidShape Of(QStringView text, const std::vector<const QTextLayout*>& paragraphs,
                      const std::vector<QPointF>& offsets, const AsciiGlyphs& glyphs);
  bool Empty() const { return runs_.empty() && !lines_; }
  // The same runs with the glyphs of `text`, of the same stand-ins.
  std::vector<QGlyphRun> With(QStringView text, const AsciiGlyphs& glyphs) const;

 private:
  struct Run {
    QGlyphRun glyphs;
    qsizetype from;  // in the text, its first character
  };
  std::vector<Run> runs_;
  bool lines_ = false;  // laid out, if without a glyph (an empty text)
};

// The shapes laid out last, by their stand-ins; `fits` false for a text that
// did not fit its box (and has no runs).
class LaidShapes {
 public:
  struct Entry {
    QString standIns;
    bool fits = false;
    LaidShape shape;
  };
  // Shapes hold for the room they were laid out in: another forgets them.
  void LaidIn(QSize room);
  const Entry* Find(const QString& standIns) const;
  void Keep(Entry entry);
  void Clear() { entries_.clear(); }

 private:
  static constexpr std::size_t kKept = 8;  // a receiver's kinds of line
  std::vector<Entry> entries_;             // newest last
  QSize room_;
};

}  // namespace forms::detail

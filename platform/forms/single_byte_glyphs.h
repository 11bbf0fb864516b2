#pragma once
// Texts of single-byte characters laid out without shaping. A received line
// and a value's caption are printable ASCII and half-width katakana (the
// single bytes of the receivers' code page). Where a font shapes those by
// mere look-up, one line of them is its glyphs at their advances; and since
// received lines come one after another in the same few shapes (the same
// fields, other digits), a text whose every character is replaced by one
// that lays out alike breaks into the same lines at the same places, so the
// glyph runs of the one laid out before serve it with the glyphs exchanged.
//
// What a font does is learnt from the lines it lays out: each character's
// glyph and advance, and which pairs stood side by side at their own
// advances. Only a text made of pairs seen so is laid out without shaping; a
// glyph or a step that contradicts what was seen (a kerning pair, a
// ligature, another face) turns the font's look-up off for good.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringView>
#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <vector>

class QPaintDevice;
class QTextLayout;

namespace forms::detail {

class SingleByteGlyphs {
 public:
  // One a font and resolution (`device`'s, or the screen's).
  static SingleByteGlyphs& For(const QFont& font, const QPaintDevice* device = nullptr);
  // Only single-byte characters, in paragraphs split at '\n'.
  static bool Covers(QStringView text);

  // A line `text` laid out as `runs` (its first glyph on the line's start,
  // the line at `lineY`), blanks at its end left without glyphs; `width`,
  // the line's advance, when it ends with its last glyph's advance, and
  // `next` the character the line broke before.
  void Learn(QStringView text, const QList<QGlyphRun>& runs, qreal lineY, std::optional<qreal> width,
             std::optional<QChar> next = std::nullopt);
  // Each paragraph of `text` made of pairs seen side by side at their own
  // advances; with `whole` the last character's advance seen too. A
  // character in a pair not seen yet is first laid out with every other one
  // (once; `device` as given to For).
  bool Knows(QStringView text, bool whole, const QPaintDevice* device = nullptr);

  quint32 Glyph(QChar c) const { return glyphs_[Index(c)]; }
  // The text with each digit or letter replaced by the first of its kind
  // seen with its advance and overhang: laid out alike, in the same lines.
  QString StandIns(QStringView text) const;

  // One line that Knows(text, true), as a layout lays it out on a line at
  // the origin, when it has no line break in it.
  struct Line {
    QGlyphRun run;
    qreal advance = 0;
    qreal overhang = 0;  // how far the last glyph reaches past the advance
    QRectF glyphs;       // their tight box from the pen's start, empty for blanks
  };
  Line LayOut(QStringView text) const;

 private:
  SingleByteGlyphs(const QFont& font, const QPaintDevice* device);
  // Printable ASCII, then half-width katakana.
  static constexpr char16_t kAsciiFirst = 0x20, kAsciiLast = 0x7E, kKanaFirst = 0xFF61, kKanaLast = 0xFF9F;
  static constexpr int kCount = (kAsciiLast - kAsciiFirst + 1) + (kKanaLast - kKanaFirst + 1);
  static int Index(QChar c) {
    const char16_t u = c.unicode();
    return u <= kAsciiLast ? u - kAsciiFirst : kAsciiLast - kAsciiFirst + 1 + (u - kKanaFirst);
  }
  static std::size_t Pair(int first, int second) {
    return static_cast<std::size_t>(first) * kCount + static_cast<std::size_t>(second);
  }
  static QChar At(int index) {
    constexpr int kAscii = kAsciiLast - kAsciiFirst + 1;
    return QChar(static_cast<char16_t>(index < kAscii ? kAsciiFirst + index : kKanaFirst + (index - kAscii)));
  }
  bool Seen(QStringView text, bool whole) const;
  void Teach(int c, const QPaintDevice* device);
  bool Note(quint32 glyph, int c);
  bool NoteAdvance(int c, qreal step);
  QChar StandIn(QChar c) const;

  QFont font_;
  bool usable_ = true;
  std::optional<QRawFont> face_;
  std::optional<qreal> baseline_;  // below the line's top
  std::array<quint32, kCount> glyphs_{};
  std::array<qreal, kCount> advances_{};  // negative: not seen
  std::array<qreal, kCount> overhangs_{};
  std::array<QRectF, kCount> boxes_{};
  std::bitset<kCount * kCount> pairs_;
  std::bitset<kCount> taught_;
};

// The glyph runs of one text's lines, in the box's coordinates.
class LaidShape {
 public:
  // From the paragraphs of `text` laid out (each split at '\n', painted at
  // `offsets`); empty when a line's glyphs are not its characters one to one.
  static LaidShape Of(QStringView text, const std::vector<const QTextLayout*>& paragraphs,
                      const std::vector<QPointF>& offsets, const SingleByteGlyphs& glyphs);
  bool Empty() const { return runs_.empty() && !lines_; }
  // The same runs with the glyphs of `text`, of the same stand-ins.
  std::vector<QGlyphRun> With(QStringView text, const SingleByteGlyphs& glyphs) const;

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

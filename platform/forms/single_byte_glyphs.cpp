#include "platform/forms/single_byte_glyphs.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

namespace forms::detail {
namespace {

// Printable ASCII and the half-width katakana block.
bool SingleByte(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x20 && u <= 0x7E) || (u >= 0xFF61 && u <= 0xFF9F);
}

}  // namespace

SingleByteGlyphs::SingleByteGlyphs(const QFont& font, const QPaintDevice* device) : font_(font) {
  // A negative advance means not measured yet; in the same way glyph 0 means not seen.
  advances_.fill(-1);
  // Where a line breaks depends on how far its last glyph reaches past its
  // advance (a negative right bearing), measured without a layout.
  const QFontMetricsF metrics(font, device);
  // Steps from the last ASCII character straight to the first kana, skipping the codes between,
  // for which there is no index.
  for (char16_t u = kAsciiFirst; u <= kKanaLast; u = u == kAsciiLast ? kKanaFirst : static_cast<char16_t>(u + 1)) {
    // A right bearing of -1.5 gives an overhang of 1.5, a positive bearing gives none.
    overhangs_[Index(QChar(u))] = -std::min<qreal>(metrics.rightBearing(QChar(u)), 0);
  }
}

SingleByteGlyphs& SingleByteGlyphs::For(const QFont& font, const QPaintDevice* device) {
  // The program's faces: a handful.
  struct Face {
    QFont font;
    int dpiX, dpiY;
    // Held by pointer so that references handed out earlier stay valid when the list grows.
    std::unique_ptr<SingleByteGlyphs> glyphs;
  };
  static std::vector<Face> seen;
  // Faces measured without a device are kept apart under -1.
  const int dpiX = device ? device->logicalDpiX() : -1;
  const int dpiY = device ? device->logicalDpiY() : -1;
  for (const Face& s : seen) {
    if (s.font == font && s.dpiX == dpiX && s.dpiY == dpiY) return *s.glyphs;
  }
  seen.push_back({font, dpiX, dpiY, std::unique_ptr<SingleByteGlyphs>(new SingleByteGlyphs(font, device))});
  return *seen.back().glyphs;
}

bool SingleByteGlyphs::Covers(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return SingleByte(c) || c == u'\n'; });
}

// Takes the first glyph seen for a character and afterwards demands the same one. A face that
// picks another glyph by context returns false, and Learn() then gives the face up. face_ must be
// set before this, as the box is read from it.
bool SingleByteGlyphs::Note(quint32 glyph, int c) {
  if (glyph == 0) return false;  // not in the face
  if (glyphs_[c] == 0) {
    glyphs_[c] = glyph;
    boxes_[c] = face_->boundingRect(glyph);
  }
  return glyphs_[c] == glyph;
}

bool SingleByteGlyphs::NoteAdvance(int c, qreal step) {
  if (advances_[c] < 0) advances_[c] = step;
  // Compared exactly: a kerned pair gives a different step, and then a fixed advance per character
  // would misplace glyphs.
  return advances_[c] == step;
}

// Takes the glyphs of one laid-out line and checks them against what is known. `width` is the
// line's width, from which the last character's advance follows; `next` is the character after the
// break, so that the pair across it counts as seen too. Without `width` the last character adds
// only its glyph.
void SingleByteGlyphs::Learn(QStringView text, const QList<QGlyphRun>& runs, qreal lineY, std::optional<qreal> width,
                             std::optional<QChar> next) {
  if (!usable_ || runs.isEmpty()) return;
  std::vector<quint32> glyphs;
  std::vector<QPointF> positions;
  for (const QGlyphRun& run : runs) {
    if (!face_) face_ = run.rawFont();
    if (run.rawFont() != *face_) {
      usable_ = false;  // a fallback face
      return;
    }
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    glyphs.insert(glyphs.end(), indexes.begin(), indexes.end());
    positions.insert(positions.end(), at.begin(), at.end());
  }
  const auto count = static_cast<qsizetype>(glyphs.size());
  // Spaces at a line break can lack glyphs: "ab  " with two glyphs is treated as "ab". Dropping
  // the width also leaves out the last advance and the pair across the break.
  if (count < text.size() && std::all_of(text.begin() + count, text.end(), [](QChar c) { return c == u' '; })) {
    text = text.first(count);
    width.reset();
  }
  if (count != text.size() || positions.size() != glyphs.size()) {
    usable_ = false;  // a ligature, or a character in pieces
    return;
  }
  // Kept relative to the line's top, so lines further down can be compared with the first.
  if (!baseline_) baseline_ = positions.front().y() - lineY;
  for (qsizetype i = 0; i < count && usable_; ++i) {
    const auto u = static_cast<std::size_t>(i);
    const int c = Index(text[i]);
    usable_ = Note(glyphs[u], c) && positions[u].y() - lineY == *baseline_;
    if (!usable_) break;
    if (i + 1 < count) {
      // The advance is the distance to the next glyph: positions 0 and 7 give 7.
      usable_ = NoteAdvance(c, positions[u + 1].x() - positions[u].x());
      pairs_.set(Pair(c, Index(text[i + 1])));
    } else if (width) {
      // Its own advance before the break: the pair across it is no kerning pair either.
      usable_ = NoteAdvance(c, positions.front().x() + *width - positions[u].x());
      if (next && *next != u'\n') pairs_.set(Pair(c, Index(*next)));
    }
  }
}

// The character between every other one and itself, laid out on one line:
// each of its pairs seen at once.
void SingleByteGlyphs::Teach(int c, const QPaintDevice* device) {
  // Marked before the layout, so a character is taught at most once, whatever comes of it.
  taught_.set(static_cast<std::size_t>(c));
  QString pairs;
  pairs.reserve(2 * kCount + 1);
  // For A this gives A, first, A, second and so on, ending in A, so both orders of each pair
  // occur.
  for (int other = 0; other < kCount; ++other) pairs.append(At(c)).append(At(other));
  pairs.append(At(c));
  // A layout's paint device is not changed through it.
  QTextLayout layout(pairs, font_, const_cast<QPaintDevice*>(device));
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  if (line.isValid() && line.textLength() == pairs.size()) {
    Learn(pairs, line.glyphRuns(), line.y(), line.naturalTextWidth());
  } else {
    usable_ = false;
  }
}

// `whole` asks for the last character's advance on each line as well, which LayOut() needs;
// otherwise its glyph is enough. A line ends at a line feed or at the end of the text.
bool SingleByteGlyphs::Knows(QStringView text, bool whole, const QPaintDevice* device) {
  for (qsizetype i = 0; i < text.size() && usable_; ++i) {
    if (text[i] == u'\n') continue;
    const int c = Index(text[i]);
    const bool last = i + 1 == text.size() || text[i + 1] == u'\n';
    const bool known =
        glyphs_[c] != 0 && (last ? !whole || advances_[c] >= 0 : pairs_.test(Pair(c, Index(text[i + 1]))));
    if (!known && !taught_.test(static_cast<std::size_t>(c))) Teach(c, device);
  }
  // Checked again from the start, since teaching may have failed or made the face unusable.
  return Seen(text, whole);
}

bool SingleByteGlyphs::Seen(QStringView text, bool whole) const {
  if (!usable_ || !face_) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') continue;
    const int c = Index(text[i]);
    if (glyphs_[c] == 0) return false;
    const bool last = i + 1 == text.size() || text[i + 1] == u'\n';
    if (last ? whole && advances_[c] < 0 : !pairs_.test(Pair(c, Index(text[i + 1])))) return false;
  }
  return true;
}

// Digits with digits and letters with letters: alike in their line-break
// classes, they break alike where their advances and overhangs are alike.
QChar SingleByteGlyphs::StandIn(QChar c) const {
  static constexpr std::u16string_view kDigits = u"0123456789";
  static constexpr std::u16string_view kLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int index = Index(c);
  // Not measured yet, so no other character can be called its equal.
  if (advances_[index] < 0) return c;
  const std::u16string_view kind = c.isDigit() ? kDigits : c.isLetter() && c.unicode() <= kAsciiLast ? kLetters : u"";
  for (const char16_t m : kind) {
    const int other = Index(QChar(m));
    if (advances_[other] == advances_[index] && overhangs_[other] == overhangs_[index]) return QChar(m);
  }
  return c;
}

QString SingleByteGlyphs::StandIns(QStringView text) const {
  // Same length as the text, character for character, so positions in one are valid in the other.
  QString out(text.size(), Qt::Uninitialized);
  QChar* to = out.data();
  for (const QChar c : text) *to++ = c == u'\n' ? c : StandIn(c);
  return out;
}

// As a layout places them: each glyph at the pen, the pen moved by its
// advance; the tight box as QFontMetricsF measures it, the baseline's start
// always inside.
SingleByteGlyphs::Line SingleByteGlyphs::LayOut(QStringView text) const {
  // Needs text without line feeds for which Knows() with `whole` returned true; otherwise face_,
  // baseline_ or an advance may be unset.
  Line line;
  QList<quint32> indexes(text.size());
  QList<QPointF> positions(text.size());
  qreal left = 100000, top = 100000, right = 0, bottom = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int c = Index(text[i]);
    indexes[i] = glyphs_[c];
    positions[i] = QPointF(line.advance, *baseline_);
    // Boxes are measured from the baseline, positions from the line's top, so baseline_ is not
    // added here.
    const QRectF box = boxes_[c].translated(line.advance, 0);
    left = std::min(left, box.left());
    top = std::min(top, box.top());
    right = std::max(right, box.right());
    bottom = std::max(bottom, box.bottom());
    line.advance += advances_[c];
  }
  line.glyphs = QRectF(QPointF(left, top), QPointF(right, bottom));
  if (!text.isEmpty()) line.overhang = overhangs_[Index(text.back())];
  line.run.setRawFont(*face_);
  line.run.setGlyphIndexes(indexes);
  line.run.setPositions(positions);
  return line;
}

// Walks the layouts line by line and matches each glyph to one character of the text. On the first
// mismatch it returns an empty shape, whose lines_ is false, because With() could not swap glyphs
// in it.
LaidShape LaidShape::Of(QStringView text, const std::vector<const QTextLayout*>& paragraphs,
                        const std::vector<QPointF>& offsets, const SingleByteGlyphs& glyphs) {
  LaidShape shape;
  qsizetype start = 0;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    const QTextLayout& layout = *paragraphs[p];
    for (int l = 0; l < layout.lineCount(); ++l) {
      const QTextLine line = layout.lineAt(l);
      shape.lines_ = true;
      qsizetype at = start + line.textStart();
      const qsizetype end = at + line.textLength();
      for (QGlyphRun run : line.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        if (at + indexes.size() > end) return {};
        for (qsizetype k = 0; k < indexes.size(); ++k) {
          if (indexes[k] != glyphs.Glyph(text[at + k])) return {};
        }
        QList<QPointF> positions = run.positions();
        // From the paragraph's own coordinates to those of the whole text.
        for (QPointF& point : positions) point += offsets[p];
        run.setPositions(positions);
        shape.runs_.push_back({run, at});
        at += indexes.size();
      }
      // Spaces where the line breaks are laid out without glyphs.
      while (at < end && text[at] == u' ') ++at;
      if (at != end) return {};
    }
    // One more for the line feed between paragraphs: in "ab\ncd" the second starts at 3.
    start += layout.text().size() + 1;
  }
  return shape;
}

std::vector<QGlyphRun> LaidShape::With(QStringView text, const SingleByteGlyphs& glyphs) const {
  std::vector<QGlyphRun> runs;
  runs.reserve(runs_.size());
  for (const Run& run : runs_) {
    QList<quint32> indexes(run.glyphs.glyphIndexes().size());
    for (qsizetype k = 0; k < indexes.size(); ++k) indexes[k] = glyphs.Glyph(text[run.from + k]);
    runs.push_back(run.glyphs);
    runs.back().setGlyphIndexes(indexes);
  }
  return runs;
}

void LaidShapes::LaidIn(QSize room) {
  // Line breaks and offsets were made for the old size, so no kept shape fits the new one.
  if (room != room_) entries_.clear();
  room_ = room;
}

// Searches from the newest entry back. The pointer holds only until the next Keep() or LaidIn().
const LaidShapes::Entry* LaidShapes::Find(const QString& standIns) const {
  for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
    if (e->standIns == standIns) return &*e;
  }
  return nullptr;
}

void LaidShapes::Keep(Entry entry) {
  // When full, the entry kept longest goes; being found does not renew an entry.
  if (entries_.size() == kKept) entries_.erase(entries_.begin());
  entries_.push_back(std::move(entry));
}

}  // namespace forms::detail

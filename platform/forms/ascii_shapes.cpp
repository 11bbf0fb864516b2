#include "platform/forms/ascii_shapes.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <memory>
#include <utility>

namespace forms::detail {
namespace {

constexpr int kCount = AsciiGlyphs::kLast - AsciiGlyphs::kFirst + 1;

bool Printable(char16_t c) { return c >= AsciiGlyphs::kFirst && c <= AsciiGlyphs::kLast; }

}  // namespace

// Every ordered pair laid out on one line: a kerning pair, a ligature or a
// fallback face shows as a glyph or a step that is not the character's own.
AsciiGlyphs* MeasureAscii(const QFont& font) {
  QString pairs;
  // Two characters for each of the 95 x 95 pairs, 18050 in all.
  pairs.reserve(2 * kCount * kCount);
  for (int a = 0; a < kCount; ++a) {
    for (int b = 0; b < kCount; ++b) {
      pairs += QChar(AsciiGlyphs::kFirst + a);
      pairs += QChar(AsciiGlyphs::kFirst + b);
    }
  }
  QTextLayout layout(pairs, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid() || line.textLength() != pairs.size()) return nullptr;

  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.isEmpty()) return nullptr;
  std::vector<quint32> glyphs;
  std::vector<QPointF> positions;
  for (const QGlyphRun& run : runs) {
    if (run.rawFont() != runs.front().rawFont()) return nullptr;
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    glyphs.insert(glyphs.end(), indexes.begin(), indexes.end());
    positions.insert(positions.end(), at.begin(), at.end());
  }
  // From here on index i means the same character in pairs, glyphs and positions; a ligature would
  // make the counts differ and shift what follows it.
  if (glyphs.size() != static_cast<std::size_t>(pairs.size()) || positions.size() != glyphs.size()) return nullptr;

  auto measured = std::make_unique<AsciiGlyphs>();
  std::array<qreal, kCount> advance;
  advance.fill(-1);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const int c = pairs[static_cast<qsizetype>(i)].unicode() - AsciiGlyphs::kFirst;
    if (glyphs[i] == 0) return nullptr;  // not in this face
    // Zero can mean "not seen yet" because glyph 0 has just been turned away.
    quint32& glyph = measured->glyphs_[c];
    if (glyph == 0) glyph = glyphs[i];
    if (glyph != glyphs[i] || positions[i].y() != positions.front().y()) return nullptr;
    // The last glyph has no next one to step to; it is '~', whose step earlier pairs have already
    // given.
    if (i + 1 == glyphs.size()) break;
    const qreal step = positions[i + 1].x() - positions[i].x();
    if (advance[c] < 0) advance[c] = step;
    if (advance[c] != step) return nullptr;
  }

  // Where a line breaks depends on the advances, on how far its last glyph
  // reaches past its advance (a negative right bearing) and on the
  // characters' line-break classes: alike within the digits and within the
  // letters.
  const QFontMetricsF metrics(font);
  // Only a negative bearing counts: bearings of 0.5 and 1 both become 0, while -0.5 stays and
  // keeps its character apart from those.
  auto overhang = [&](char16_t c) { return std::min<qreal>(metrics.rightBearing(QChar(c)), 0); };
  auto alike = [&](char16_t a, char16_t b) {
    return advance[a - AsciiGlyphs::kFirst] == advance[b - AsciiGlyphs::kFirst] && overhang(a) == overhang(b);
  };
  // Punctuation and the space are in neither group below, so they go on standing for themselves.
  for (int c = 0; c < kCount; ++c) measured->standIns_[c] = static_cast<char16_t>(AsciiGlyphs::kFirst + c);
  auto group = [&](const std::u16string& members) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      // Looks only at the members before this one; with none alike it stands for itself. If '1' is
      // narrower and the other digits are alike, "12:45" becomes "10:00".
      const auto first = std::find_if(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(i),
                                      [&](char16_t m) { return alike(m, members[i]); });
      measured->standIns_[members[i] - AsciiGlyphs::kFirst] =
          first == members.begin() + static_cast<std::ptrdiff_t>(i) ? members[i] : *first;
    }
  };
  group(u"0123456789");
  group(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  return measured.release();
}

const AsciiGlyphs* AsciiGlyphs::For(const QFont& font) {
  // The fonts of the program's boxes: a handful, measured once each.
  static std::vector<std::pair<QFont, std::unique_ptr<const AsciiGlyphs>>> measured;
  for (const auto& [f, glyphs] : measured) {
    if (f == font) return glyphs.get();
  }
  // A null result is kept too, so an unsuitable font is not laid out again. Each table has its own
  // allocation, so pointers handed out stay valid when the vector grows.
  measured.emplace_back(font, std::unique_ptr<const AsciiGlyphs>(MeasureAscii(font)));
  return measured.back().second.get();
}

bool AsciiGlyphs::Covers(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return Printable(c.unicode()) || c == u'\n'; });
}

QString AsciiGlyphs::StandIns(QStringView text) const {
  QString out(text.size(), Qt::Uninitialized);
  QChar* to = out.data();
  for (const QChar c : text) *to++ = c == u'\n' ? c : QChar(standIns_[c.unicode() - kFirst]);
  return out;
}

LaidShape LaidShape::Of(QStringView text, const std::vector<const QTextLayout*>& paragraphs,
                        const std::vector<QPointF>& offsets, const AsciiGlyphs& glyphs) {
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
        // Keeps text[at + k] inside this line when a run has more glyphs than characters are left.
        if (at + indexes.size() > end) return {};
        for (qsizetype k = 0; k < indexes.size(); ++k) {
          if (indexes[k] != glyphs.Glyph(text[at + k].unicode())) return {};
        }
        QList<QPointF> positions = run.positions();
        for (QPointF& point : positions) point += offsets[p];
        run.setPositions(positions);
        shape.runs_.push_back({run, at});
        at += indexes.size();
      }
      // Spaces where the line breaks are laid out without glyphs.
      while (at < end && text[at] == u' ') ++at;
      if (at != end) return {};
    }
    // The 1 is the '\n' between paragraphs: in "AB\nC" the second one starts at 3.
    start += layout.text().size() + 1;
  }
  return shape;
}

std::vector<QGlyphRun> LaidShape::With(QStringView text, const AsciiGlyphs& glyphs) const {
  std::vector<QGlyphRun> runs;
  runs.reserve(runs_.size());
  for (const Run& run : runs_) {
    QList<quint32> indexes(run.glyphs.glyphIndexes().size());
    for (qsizetype k = 0; k < indexes.size(); ++k) indexes[k] = glyphs.Glyph(text[run.from + k].unicode());
    runs.push_back(run.glyphs);
    runs.back().setGlyphIndexes(indexes);
  }
  return runs;
}

void LaidShapes::LaidIn(QSize room) {
  if (room != room_) entries_.clear();
  room_ = room;
}

// The result points into entries_, so it is good only until the next Keep, Clear or change of
// room.
const LaidShapes::Entry* LaidShapes::Find(const QString& standIns) const {
  for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
    if (e->standIns == standIns) return &*e;
  }
  return nullptr;
}

// Find reorders nothing, so a ninth entry pushes out the one stored first, even if that was found
// a moment ago.
void LaidShapes::Keep(Entry entry) {
  if (entries_.size() == kKept) entries_.erase(entries_.begin());
  entries_.push_back(std::move(entry));
}

}  // namespace forms::detail

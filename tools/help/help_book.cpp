#include "tools/help/help_book.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringTokenizer>
#include <QUrl>

#include <algorithm>
#include <unordered_set>

namespace help {

namespace {

const QRegularExpression& TopicIdPattern() {
  static const QRegularExpression kPattern(QStringLiteral("^[a-z0-9][a-z0-9_-]*$"));
  return kPattern;
}

QString LineError(int line, const QString& what) {
  return QCoreApplication::translate("Help", "%1 行目: %2").arg(line).arg(what);
}

bool StartsWithPair(QStringView text, qsizetype i, QChar c) {
  return i + 1 < text.size() && text[i] == c && text[i + 1] == c;
}

// Cells of a table row; a bar inside a link ([[id|text]]) does not split.
QStringList SplitCells(QStringView row) {
  QStringList cells;
  QString cell;
  bool inLink = false;
  for (qsizetype i = 0; i < row.size(); ++i) {
    if (!inLink && StartsWithPair(row, i, QLatin1Char('[')))
      inLink = true;
    else if (inLink && StartsWithPair(row, i, QLatin1Char(']')))
      inLink = false;
    if (!inLink && row[i] == QLatin1Char('|')) {
      cells << cell.trimmed();
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  cells << cell.trimmed();
  return cells;
}

class Parser {
 public:
  // Lines are looked at in place; only what a topic keeps is copied.
  ParseResult Run(const QString& text) {
    int number = 0;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
      ++number;
      if (line.endsWith(u'\r')) line.chop(1);
      if (line.size() > kMaxLineLength)
        return {std::nullopt,
                LineError(number,
                          QCoreApplication::translate("Help", "行が長すぎます（%1 文字まで）").arg(kMaxLineLength))};
      if (!Take(line, number)) return {std::nullopt, error_};
    }
    if (book_.topics.empty()) return {std::nullopt, QCoreApplication::translate("Help", "トピックがありません")};
    if (!CheckParents()) return {std::nullopt, error_};
    if (book_.title.isEmpty()) book_.title = book_.topics.front().title;
    return {std::move(book_), QString()};
  }

 private:
  bool Fail(int line, const QString& what) {
    error_ = LineError(line, what);
    return false;
  }

  Topic* Current() { return book_.topics.empty() ? nullptr : &book_.topics.back(); }

  bool Take(QStringView line, int number) {
    if (line.startsWith(QLatin1Char(';'))) return true;
    if (line.startsWith(QLatin1Char('@'))) return Directive(line, number);
    const QStringView trimmed = line.trimmed();
    if (trimmed.isEmpty()) return true;
    Topic* topic = Current();
    if (!topic) return Fail(number, QCoreApplication::translate("Help", "最初の @topic より前に本文があります"));
    if (trimmed.startsWith(QLatin1String("== "))) {
      AddBlock(Block::Kind::Heading, trimmed.mid(3).trimmed(), number);
    } else if (trimmed.startsWith(QLatin1String("* "))) {
      AddBlock(Block::Kind::ListItem, trimmed.mid(2).trimmed(), number);
    } else if (trimmed.startsWith(QLatin1Char('|'))) {
      QStringView row = trimmed.mid(1);
      if (row.endsWith(QLatin1Char('|'))) row.chop(1);
      topic->blocks.push_back(Block{Block::Kind::TableRow, QString(), SplitCells(row), number});
    } else {
      AddBlock(Block::Kind::Paragraph, trimmed, number);
    }
    return true;
  }

  void AddBlock(Block::Kind kind, QStringView text, int number) {
    Current()->blocks.push_back(Block{kind, text.toString(), {}, number});
  }

  bool Directive(QStringView line, int number) {
    const qsizetype space = line.indexOf(u' ');
    const QStringView name = space < 0 ? line : line.left(space);
    const QStringView rest = space < 0 ? QStringView() : line.mid(space + 1).trimmed();
    if (name == QLatin1String("@title")) {
      if (Current())
        return Fail(number, QCoreApplication::translate("Help", "@title は最初の @topic より前に書きます"));
      if (rest.isEmpty()) return Fail(number, QCoreApplication::translate("Help", "@title に書名がありません"));
      book_.title = rest.toString();
      return true;
    }
    if (name == QLatin1String("@topic")) {
      const qsizetype gap = rest.indexOf(u' ');
      const QString id = (gap < 0 ? rest : rest.left(gap)).toString();
      const QString title = gap < 0 ? QString() : rest.mid(gap + 1).trimmed().toString();
      if (!TopicIdPattern().match(id).hasMatch())
        return Fail(number, QCoreApplication::translate("Help", "トピック名「%1」に使えない文字があります").arg(id));
      if (title.isEmpty())
        return Fail(number, QCoreApplication::translate("Help", "トピック「%1」に題名がありません").arg(id));
      if (!book_.positions.emplace(id, book_.topics.size()).second)
        return Fail(number, QCoreApplication::translate("Help", "トピック「%1」が二つあります").arg(id));
      book_.topics.push_back(Topic{id, title, QString(), {}, {}, number});
      return true;
    }
    Topic* topic = Current();
    if (!topic) return Fail(number, QCoreApplication::translate("Help", "%1 は @topic の中に書きます").arg(name));
    if (name == QLatin1String("@parent")) {
      if (!TopicIdPattern().match(rest).hasMatch())
        return Fail(number, QCoreApplication::translate("Help", "@parent にトピック名がありません"));
      topic->parent = rest.toString();
      return true;
    }
    if (name == QLatin1String("@keywords")) {
      static const QRegularExpression kSeparators(QStringLiteral("[,、]"));
      for (const QStringView word : rest.split(kSeparators, Qt::SkipEmptyParts))
        if (!word.trimmed().isEmpty()) topic->keywords << word.trimmed().toString();
      return true;
    }
    return Fail(number, QCoreApplication::translate("Help", "知らない指示 %1 です").arg(name));
  }

  // Each topic's chain of parents is walked once: a walk stops at a topic
  // already known to lead to the top, and meeting a topic of the walk itself
  // is a circle.
  bool CheckParents() {
    enum class Mark : unsigned char { Unseen, OnWalk, LeadsToTop };
    std::vector<Mark> marks(book_.topics.size(), Mark::Unseen);
    std::vector<std::size_t> walk;
    for (std::size_t start = 0; start < book_.topics.size(); ++start) {
      walk.clear();
      std::size_t at = start;
      for (;;) {
        if (marks[at] == Mark::LeadsToTop) break;
        const Topic& topic = book_.topics[at];
        if (marks[at] == Mark::OnWalk)
          return Fail(topic.line,
                      QCoreApplication::translate("Help", "トピック「%1」の @parent が循環しています").arg(topic.id));
        marks[at] = Mark::OnWalk;
        walk.push_back(at);
        if (topic.parent.isEmpty()) break;
        const auto parent = book_.positions.find(topic.parent);
        if (parent == book_.positions.end())
          return Fail(topic.line,
                      QCoreApplication::translate("Help", "@parent のトピック「%1」がありません").arg(topic.parent));
        at = parent->second;
      }
      for (const std::size_t seen : walk) marks[seen] = Mark::LeadsToTop;
    }
    return true;
  }

  HelpBook book_;
  QString error_;
};

// A link without its own text shows the title of its topic. With no book, or an unknown target,
// the target's name stands in.
QString SpanText(const HelpBook* book, const Span& span) {
  if (span.kind != Span::Kind::Link || !span.text.isEmpty()) return span.text;
  const Topic* target = book ? book->Find(span.target) : nullptr;
  return target ? target->title : span.target;
}

QString RenderInline(const HelpBook& book, const QString& text) {
  QString html;
  for (const Span& span : ParseInline(text)) {
    const QString shown = SpanText(&book, span).toHtmlEscaped();
    switch (span.kind) {
      case Span::Kind::Text: html += shown; break;
      case Span::Kind::Bold: html += QStringLiteral("<b>%1</b>").arg(shown); break;
      case Span::Kind::Literal: html += QStringLiteral("<code>%1</code>").arg(shown); break;
      case Span::Kind::Link:
        // Targets are topic names (checked below), so they need no escaping.
        if (book.Find(span.target))
          html += QStringLiteral("<a href=\"%1:%2\">%3</a>").arg(QLatin1String(kTopicScheme), span.target, shown);
        else
          html += shown;
        break;
    }
  }
  return html;
}

QString TextOfBlock(const Block& block) {
  return block.kind == Block::Kind::TableRow ? block.cells.join(QLatin1Char(' ')) : block.text;
}

// Writes list items as runs of at most kListRun. Where one run goes on
// from another, neither has a margin on that side, so the runs read as one
// list: a run's opening tag is rewritten when the next run starts.
class ListWriter {
 public:
  explicit ListWriter(QString& html) : html_(html) {}
  void Item(const QString& itemHtml) {
    if (inRun_ == kListRun) {
      html_ += QStringLiteral("</ul>\n");
      html_.replace(runStart_, openedWith_.size(), Opening(goesOn_, true));
      inRun_ = 0;
      goesOn_ = true;
    }
    if (inRun_ == 0) {
      runStart_ = html_.size();
      openedWith_ = Opening(goesOn_, false);
      html_ += openedWith_;
    }
    html_ += QStringLiteral("<li>%1</li>\n").arg(itemHtml);
    ++inRun_;
  }
  void End() {
    if (inRun_ > 0) html_ += QStringLiteral("</ul>\n");
    inRun_ = 0;
    goesOn_ = false;
  }

 private:
  static QString Opening(bool afterRun, bool beforeRun) {
    if (!afterRun && !beforeRun) return QStringLiteral("<ul>\n");
    return QStringLiteral("<ul style=\"%1%2\">\n")
        .arg(afterRun ? QStringLiteral("margin-top:0px;") : QString(),
             beforeRun ? QStringLiteral("margin-bottom:0px;") : QString());
  }

  QString& html_;
  qsizetype runStart_ = 0;
  QString openedWith_;
  int inRun_ = 0;
  bool goesOn_ = false;
};

}  // namespace

const Topic* HelpBook::Find(const QString& id) const {
  // The map is used only when it has as many entries as there are topics; a book whose topics were
  // filled in without it is searched in order.
  if (positions.size() == topics.size()) {
    const auto at = positions.find(id);
    return at == positions.end() ? nullptr : &topics[at->second];
  }
  const auto it = std::find_if(topics.begin(), topics.end(), [&](const Topic& t) { return t.id == id; });
  return it == topics.end() ? nullptr : &*it;
}

std::vector<const Topic*> HelpBook::Children(const QString& id) const {
  std::vector<const Topic*> out;
  for (const Topic& topic : topics)
    if (topic.parent == id) out.push_back(&topic);
  return out;
}

std::vector<std::ptrdiff_t> ContentsParents(const HelpBook& book) {
  constexpr std::ptrdiff_t kTop = -1;
  const std::size_t count = book.topics.size();
  // An index of its own: a book made by hand may come without positions.
  std::unordered_map<QString, std::size_t> places;
  places.reserve(count);
  for (std::size_t i = 0; i < count; ++i) places.emplace(book.topics[i].id, i);
  std::vector<std::ptrdiff_t> parents(count, kTop);
  for (std::size_t i = 0; i < count; ++i) {
    const auto parent = places.find(book.topics[i].parent);
    if (parent != places.end()) parents[i] = static_cast<std::ptrdiff_t>(parent->second);
  }
  // Each topic's chain is walked up to a topic already placed (or the top),
  // then placed from the top down: every topic is walked over once.
  constexpr int kUnplaced = -1;
  constexpr int kOnWalk = -2;
  std::vector<int> depths(count, kUnplaced);
  std::vector<std::ptrdiff_t> shown(count, kTop);
  std::vector<std::size_t> walk;
  for (std::size_t start = 0; start < count; ++start) {
    walk.clear();
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(start); at != kTop && depths[at] == kUnplaced;
         at = parents[at]) {
      depths[at] = kOnWalk;
      walk.push_back(static_cast<std::size_t>(at));
    }
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
      const std::ptrdiff_t parent = parents[*it];
      if (parent == kTop || depths[parent] < 0) {
        depths[*it] = 0;  // the top, or where a circle closes
      } else if (depths[parent] < kMaxContentsDepth) {
        depths[*it] = depths[parent] + 1;
        shown[*it] = parent;
      } else {
        depths[*it] = depths[parent];
        shown[*it] = shown[parent];
      }
    }
  }
  return shown;
}

ParseResult ParseHelp(const QString& text) { return Parser().Run(text); }

// A path that exists as given wins. Otherwise "docs\guide.txt" is tried as "docs/guide.txt", and
// if that is missing too the argument comes back unchanged, so that a message can name what was
// typed.
QString HelpFilePath(const QString& argument) {
  if (QFileInfo::exists(argument)) return argument;
  QString slashed = argument;
  slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo::exists(slashed) ? slashed : argument;
}

// Undoes the links that RenderInline and RenderTopic write: scheme, colon and id. Another scheme
// or a malformed name gives an empty string; whether the topic exists is left to the caller.
QString TopicOfLink(const QUrl& link) {
  if (link.scheme() != QLatin1String(kTopicScheme)) return QString();
  const QString id = link.path();
  return TopicIdPattern().match(id).hasMatch() ? id : QString();
}

ParseResult LoadHelpFile(const QString& path) {
  const auto failure = [&](const QString& why) {
    return ParseResult{std::nullopt, QCoreApplication::translate("Help", "ヘルプファイル「%1」%2").arg(path, why)};
  };
  const QFileInfo info(path);
  if (!info.exists()) return failure(QCoreApplication::translate("Help", "が見つかりません。"));
  if (!info.isFile()) return failure(QCoreApplication::translate("Help", "はファイルではありません。"));
  const QString tooLarge =
      QCoreApplication::translate("Help", "は大きすぎます (%1 KiB まで)。ヘルプファイルではありません。")
          .arg(kMaxFileSize / 1024);
  if (info.size() > kMaxFileSize) return failure(tooLarge);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return failure(QCoreApplication::translate("Help", "を開けません: %1").arg(file.errorString()));
  const QByteArray bytes = file.read(kMaxFileSize + 1);
  if (file.error() != QFileDevice::NoError)
    return failure(QCoreApplication::translate("Help", "を読めません: %1").arg(file.errorString()));
  if (bytes.size() > kMaxFileSize) return failure(tooLarge);  // grew after it was looked at
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) return failure(QCoreApplication::translate("Help", "の文字コードが UTF-8 ではありません。"));
  ParseResult result = ParseHelp(text);
  if (!result.book)
    return failure(QCoreApplication::translate("Help", "の書式が正しくありません（%1）。").arg(result.error));
  return result;
}

// Marks do not nest, and one that is not closed stays in the text. "press **F1** now" gives the
// text "press ", the bold "F1" and the text " now".
std::vector<Span> ParseInline(const QString& text) {
  std::vector<Span> spans;
  QString plain;
  const auto flushPlain = [&] {
    if (!plain.isEmpty()) spans.push_back({Span::Kind::Text, plain, QString()});
    plain.clear();
  };
  // Once a closing mark is not found from some place on, it is not found
  // from any later place either: each kind is searched to the end once.
  bool linkEnds = true, boldEnds = true, literalEnds = true;
  qsizetype i = 0;
  while (i < text.size()) {
    if (linkEnds && StartsWithPair(text, i, QLatin1Char('['))) {
      const qsizetype end = text.indexOf(QLatin1String("]]"), i + 2);
      if (end >= 0) {
        // For "[[a|b]]" end is 5 and inner is "a|b": the target is a, the text b. Without a bar
        // the text stays empty and SpanText finds one.
        const QString inner = text.mid(i + 2, end - i - 2);
        const qsizetype bar = inner.indexOf(QLatin1Char('|'));
        flushPlain();
        spans.push_back({Span::Kind::Link, bar < 0 ? QString() : inner.mid(bar + 1).trimmed(),
                         (bar < 0 ? inner : inner.left(bar)).trimmed()});
        i = end + 2;
        continue;
      }
      linkEnds = false;
    } else if (boldEnds && StartsWithPair(text, i, QLatin1Char('*'))) {
      const qsizetype end = text.indexOf(QLatin1String("**"), i + 2);
      if (end > i + 2) {
        flushPlain();
        spans.push_back({Span::Kind::Bold, text.mid(i + 2, end - i - 2), QString()});
        i = end + 2;
        continue;
      }
      // A closing pair right after the opening one, end == i + 2, does not show that later ones
      // are missing, so the flag stays.
      if (end < 0) boldEnds = false;
    } else if (literalEnds && text[i] == QLatin1Char('`')) {
      const qsizetype end = text.indexOf(QLatin1Char('`'), i + 1);
      if (end > i + 1) {
        flushPlain();
        spans.push_back({Span::Kind::Literal, text.mid(i + 1, end - i - 1), QString()});
        i = end + 1;
        continue;
      }
      if (end < 0) literalEnds = false;
    }
    plain += text[i];
    ++i;
  }
  flushPlain();
  return spans;
}

QStringList LinkTargets(const Topic& topic) {
  QStringList targets;
  for (const Block& block : topic.blocks) {
    // A table row has its text in cells, and each cell is parsed by itself. Repeated targets stay
    // in the list, and none is checked against a book.
    const QStringList pieces = block.kind == Block::Kind::TableRow ? block.cells : QStringList{block.text};
    for (const QString& piece : pieces)
      for (const Span& span : ParseInline(piece))
        if (span.kind == Span::Kind::Link) targets << span.target;
  }
  return targets;
}

QString PlainText(const Topic& topic) {
  QStringList parts{topic.title, topic.keywords.join(QLatin1Char(' '))};
  for (const Block& block : topic.blocks)
    for (const Span& span : ParseInline(TextOfBlock(block))) parts << SpanText(nullptr, span);
  return parts.join(QLatin1Char(' '));
}

QString RenderTopic(const HelpBook& book, const Topic& topic) {
  QString html = QStringLiteral("<h1>%1</h1>\n").arg(topic.title.toHtmlEscaped());
  ListWriter list(html);
  qsizetype blocksLeft = kMaxPageBlocks;
  qsizetype cellsLeft = kMaxTableCells;
  const auto note = [&html](const QString& text) { html += QStringLiteral("<p><i>%1</i></p>\n").arg(text); };
  const auto& blocks = topic.blocks;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& block = blocks[i];
    if (block.kind != Block::Kind::ListItem) list.End();
    if (blocksLeft == 0) {
      list.End();
      note(QCoreApplication::translate("Help", "（このトピックは長すぎるため、%1 行目から先は表示しません）")
               .arg(block.line));
      break;
    }
    --blocksLeft;
    switch (block.kind) {
      case Block::Kind::Paragraph: html += QStringLiteral("<p>%1</p>\n").arg(RenderInline(book, block.text)); break;
      case Block::Kind::Heading: html += QStringLiteral("<h2>%1</h2>\n").arg(RenderInline(book, block.text)); break;
      case Block::Kind::ListItem: list.Item(RenderInline(book, block.text)); break;
      case Block::Kind::TableRow: {
        std::size_t end = i;
        qsizetype cells = 0;
        for (; end < blocks.size() && blocks[end].kind == Block::Kind::TableRow; ++end)
          cells += blocks[end].cells.size();
        const auto rows = static_cast<qsizetype>(end - i);
        if (cells > cellsLeft || rows - 1 > blocksLeft) {
          note(QCoreApplication::translate("Help",
                                           "（%1 行目からの表は %2 行、%3 個の欄があり、大きすぎるため表示しません）")
                   .arg(block.line)
                   .arg(rows)
                   .arg(cells));
        } else {
          cellsLeft -= cells;
          blocksLeft -= rows - 1;
          html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n");
          for (std::size_t row = i; row < end; ++row) {
            html += QStringLiteral("<tr>");
            const QString cell = row == i ? QStringLiteral("<th>%1</th>") : QStringLiteral("<td>%1</td>");
            for (const QString& text : blocks[row].cells) html += cell.arg(RenderInline(book, text));
            html += QStringLiteral("</tr>\n");
          }
          html += QStringLiteral("</table>\n");
        }
        i = end - 1;
        break;
      }
    }
  }
  list.End();
  const auto subtopics = book.Children(topic.id);
  if (!subtopics.empty()) {
    html += QStringLiteral("<h2>") + QCoreApplication::translate("Help", "項目") + QStringLiteral("</h2>\n");
    const auto shown = std::min(static_cast<qsizetype>(subtopics.size()), std::max<qsizetype>(blocksLeft, 1));
    for (qsizetype i = 0; i < shown; ++i)
      list.Item(QStringLiteral("<a href=\"%1:%2\">%3</a>")
                    .arg(QLatin1String(kTopicScheme), subtopics[i]->id, subtopics[i]->title.toHtmlEscaped()));
    list.End();
    if (shown < static_cast<qsizetype>(subtopics.size()))
      note(QCoreApplication::translate("Help", "（ほかに %1 個の項目があります。目次から開けます）")
               .arg(subtopics.size() - shown));
  }
  return html;
}

std::vector<const Topic*> Search(const HelpBook& book, const QString& query) {
  const QStringList words = query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  std::vector<const Topic*> inTitle;
  std::vector<const Topic*> inText;
  if (words.isEmpty()) return {};
  const auto containsAll = [&](const QString& hay) {
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& w) { return hay.contains(w, Qt::CaseInsensitive); });
  };
  for (const Topic& topic : book.topics) {
    if (containsAll(topic.title))
      inTitle.push_back(&topic);
    else if (containsAll(PlainText(topic)))
      inText.push_back(&topic);
  }
  inTitle.insert(inTitle.end(), inText.begin(), inText.end());
  return inTitle;
}

std::vector<IndexEntry> IndexEntries(const HelpBook& book) {
  // Sorted by the keyword folded to one case, made once for each entry (and
  // kept in the label until the labels are made), so that keywords alike but
  // for case sort together; within one keyword the topics keep file order.
  std::vector<IndexEntry> entries;
  for (const Topic& topic : book.topics) {
    entries.push_back({topic.title, &topic, topic.title.toCaseFolded()});
    for (const QString& keyword : topic.keywords) entries.push_back({keyword, &topic, keyword.toCaseFolded()});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
    return a.label != b.label ? a.label < b.label : a.keyword < b.keyword;
  });
  std::vector<IndexEntry> merged;
  merged.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size();) {
    std::size_t end = i;
    while (end < entries.size() && entries[end].keyword == entries[i].keyword) ++end;
    // One keyword: a topic met again is dropped; where several topics remain
    // each is named by its title, and by its id too where titles repeat.
    std::vector<const Topic*> topics;
    std::unordered_set<const Topic*> seen;
    std::unordered_map<QString, int> titles;
    for (std::size_t k = i; k < end; ++k)
      if (seen.insert(entries[k].topic).second) {
        topics.push_back(entries[k].topic);
        ++titles[entries[k].topic->title];
      }
    for (const Topic* topic : topics) {
      QString label = entries[i].keyword;
      if (topics.size() > 1) label += QCoreApplication::translate("Help", " ― ") + topic->title;
      if (titles[topic->title] > 1) label += QStringLiteral(" (%1)").arg(topic->id);
      merged.push_back({entries[i].keyword, topic, label});
    }
    i = end;
  }
  return merged;
}

void History::Visit(const QString& id) {
  // Visiting the topic already shown changes nothing, so the way forward is kept.
  if (Current() == id) return;
  // With a, b, c and b current, a visit to d leaves a, b, d. The part after position_ has to go
  // first, so that ++position_ lands on the new last entry.
  ids_.erase(ids_.begin() + (position_ + 1), ids_.end());
  ids_.push_back(id);
  ++position_;
}

QString History::Back() {
  if (CanGoBack()) --position_;
  return Current();
}

QString History::Forward() {
  if (CanGoForward()) ++position_;
  return Current();
}

}  // namespace help

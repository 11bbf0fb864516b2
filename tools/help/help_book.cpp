#include "tools/help/help_book.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>

namespace help {

namespace {

const QRegularExpression& TopicIdPattern() {
  static const QRegularExpression kPattern(QStringLiteral("^[a-z0-9][a-z0-9_-]*$"));
  return kPattern;
}

QString LineError(int line, const QString& what) { return QCoreApplication::translate("Help", "%1 行目: %2").arg(line).arg(what); }

bool StartsWithPair(const QString& text, qsizetype i, QChar c) {
  return i + 1 < text.size() && text[i] == c && text[i + 1] == c;
}

// Cells of a table row; a bar inside a link ([[id|text]]) does not split.
QStringList SplitCells(const QString& row) {
  QStringList cells;
  QString cell;
  bool inLink = false;
  for (qsizetype i = 0; i < row.size(); ++i) {
    if (!inLink && StartsWithPair(row, i, QLatin1Char('['))) inLink = true;
    else if (inLink && StartsWithPair(row, i, QLatin1Char(']'))) inLink = false;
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
  ParseResult Run(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
      QString line = lines[i];
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
      if (line.size() > kMaxLineLength)
        return {std::nullopt, LineError(i + 1, QCoreApplication::translate("Help", "行が長すぎます（%1 文字まで）").arg(kMaxLineLength))};
      if (!Take(line, i + 1)) return {std::nullopt, error_};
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

  bool Take(const QString& line, int number) {
    if (line.startsWith(QLatin1Char(';'))) return true;
    if (line.startsWith(QLatin1Char('@'))) return Directive(line, number);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty()) return true;
    Topic* topic = Current();
    if (!topic) return Fail(number, QCoreApplication::translate("Help", "最初の @topic より前に本文があります"));
    if (trimmed.startsWith(QLatin1String("== "))) {
      AddBlock(Block::Kind::Heading, trimmed.mid(3).trimmed(), number);
    } else if (trimmed.startsWith(QLatin1String("* "))) {
      AddBlock(Block::Kind::ListItem, trimmed.mid(2).trimmed(), number);
    } else if (trimmed.startsWith(QLatin1Char('|'))) {
      QString row = trimmed.mid(1);
      if (row.endsWith(QLatin1Char('|'))) row.chop(1);
      Block block{Block::Kind::TableRow, QString(), {}, number};
      block.cells = SplitCells(row);
      topic->blocks.push_back(block);
    } else {
      AddBlock(Block::Kind::Paragraph, trimmed, number);
    }
    return true;
  }

  void AddBlock(Block::Kind kind, const QString& text, int number) {
    Current()->blocks.push_back(Block{kind, text, {}, number});
  }

  bool Directive(const QString& line, int number) {
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString name = space < 0 ? line : line.left(space);
    const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
    if (name == QLatin1String("@title")) {
      if (Current()) return Fail(number, QCoreApplication::translate("Help", "@title は最初の @topic より前に書きます"));
      if (rest.isEmpty()) return Fail(number, QCoreApplication::translate("Help", "@title に書名がありません"));
      book_.title = rest;
      return true;
    }
    if (name == QLatin1String("@topic")) {
      const qsizetype gap = rest.indexOf(QLatin1Char(' '));
      const QString id = gap < 0 ? rest : rest.left(gap);
      const QString title = gap < 0 ? QString() : rest.mid(gap + 1).trimmed();
      if (!TopicIdPattern().match(id).hasMatch())
        return Fail(number, QCoreApplication::translate("Help", "トピック名「%1」に使えない文字があります").arg(id));
      if (title.isEmpty()) return Fail(number, QCoreApplication::translate("Help", "トピック「%1」に題名がありません").arg(id));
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
      topic->parent = rest;
      return true;
    }
    if (name == QLatin1String("@keywords")) {
      static const QRegularExpression kSeparators(QStringLiteral("[,、]"));
      for (const QString& word : rest.split(kSeparators, Qt::SkipEmptyParts))
        if (!word.trimmed().isEmpty()) topic->keywords << word.trimmed();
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
          return Fail(topic.line, QCoreApplication::translate("Help", "トピック「%1」の @parent が循環しています").arg(topic.id));
        marks[at] = Mark::OnWalk;
        walk.push_back(at);
        if (topic.parent.isEmpty()) break;
        const auto parent = book_.positions.find(topic.parent);
        if (parent == book_.positions.end())
          return Fail(topic.line, QCoreApplication::translate("Help", "@parent のトピック「%1」がありません").arg(topic.parent));
        at = parent->second;
      }
      for (const std::size_t seen : walk) marks[seen] = Mark::LeadsToTop;
    }
    return true;
  }

  HelpBook book_;
  QString error_;
};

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

}  // namespace

const Topic* HelpBook::Find(const QString& id) const {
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

ParseResult ParseHelp(const QString& text) { return Parser().Run(text); }

QString HelpFilePath(const QString& argument) {
  if (QFileInfo::exists(argument)) return argument;
  QString slashed = argument;
  slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo::exists(slashed) ? slashed : argument;
}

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
  if (info.size() > kMaxFileSize) return failure(QCoreApplication::translate("Help", "は大きすぎます。ヘルプファイルではありません。"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return failure(QCoreApplication::translate("Help", "を開けません: %1").arg(file.errorString()));
  const QByteArray bytes = file.read(kMaxFileSize + 1);
  if (file.error() != QFileDevice::NoError)
    return failure(QCoreApplication::translate("Help", "を読めません: %1").arg(file.errorString()));
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError()) return failure(QCoreApplication::translate("Help", "の文字コードが UTF-8 ではありません。"));
  ParseResult result = ParseHelp(text);
  if (!result.book) return failure(QCoreApplication::translate("Help", "の書式が正しくありません（%1）。").arg(result.error));
  return result;
}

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
  const auto& blocks = topic.blocks;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& block = blocks[i];
    switch (block.kind) {
      case Block::Kind::Paragraph:
        html += QStringLiteral("<p>%1</p>\n").arg(RenderInline(book, block.text));
        break;
      case Block::Kind::Heading:
        html += QStringLiteral("<h2>%1</h2>\n").arg(RenderInline(book, block.text));
        break;
      case Block::Kind::ListItem:
        html += QStringLiteral("<ul>\n");
        for (; i < blocks.size() && blocks[i].kind == Block::Kind::ListItem; ++i)
          html += QStringLiteral("<li>%1</li>\n").arg(RenderInline(book, blocks[i].text));
        --i;
        html += QStringLiteral("</ul>\n");
        break;
      case Block::Kind::TableRow: {
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n");
        bool head = true;
        for (; i < blocks.size() && blocks[i].kind == Block::Kind::TableRow; ++i) {
          html += QStringLiteral("<tr>");
          for (const QString& cell : blocks[i].cells)
            html += (head ? QStringLiteral("<th>%1</th>") : QStringLiteral("<td>%1</td>")).arg(RenderInline(book, cell));
          html += QStringLiteral("</tr>\n");
          head = false;
        }
        --i;
        html += QStringLiteral("</table>\n");
        break;
      }
    }
  }
  const auto subtopics = book.Children(topic.id);
  if (!subtopics.empty()) {
    html += QStringLiteral("<h2>") + QCoreApplication::translate("Help", "項目") + QStringLiteral("</h2>\n<ul>\n");
    for (const Topic* sub : subtopics)
      html += QStringLiteral("<li><a href=\"%1:%2\">%3</a></li>\n")
                  .arg(QLatin1String(kTopicScheme), sub->id, sub->title.toHtmlEscaped());
    html += QStringLiteral("</ul>\n");
  }
  return html;
}

std::vector<const Topic*> Search(const HelpBook& book, const QString& query) {
  const QStringList words = query.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  std::vector<const Topic*> inTitle;
  std::vector<const Topic*> inText;
  if (words.isEmpty()) return {};
  const auto containsAll = [&](const QString& hay) {
    return std::all_of(words.begin(), words.end(), [&](const QString& w) { return hay.contains(w, Qt::CaseInsensitive); });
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
  std::vector<IndexEntry> entries;
  for (const Topic& topic : book.topics) {
    entries.push_back({topic.title, &topic});
    for (const QString& keyword : topic.keywords) entries.push_back({keyword, &topic});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
    return QString::compare(a.keyword, b.keyword, Qt::CaseInsensitive) < 0;
  });
  return entries;
}

void History::Visit(const QString& id) {
  if (Current() == id) return;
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

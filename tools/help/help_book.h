// The help file: a light markup of our own, read into topics and rendered
// to the rich-text subset that the viewer shows. Text from the file is
// always escaped, so nothing in it becomes markup, a picture or a command;
// links only name other topics.
//
// File format (UTF-8, one directive or text line per line):
//   ; comment
//   @title Book title                     once, before the first topic
//   @topic ID Title                       starts a topic; the first is the contents page
//   @parent ID                            places the topic under another in the contents
//   @keywords word, word                  entries of the index
//   == Heading                            a heading inside the topic
//   * item                                a list item
//   | cell | cell |                        a table row; the first row of a table is its head
//   text                                  a paragraph (one line each; blank lines are ignored)
// A line holds at most kMaxLineLength characters, the file at most
// kMaxFileSize bytes: far above any help text, and what keeps the page view
// quick (it lays out a long unbroken line in time that grows with its square).
// Inline: [[id]] or [[id|text]] link to a topic, **bold**, `literal text`.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace help {

struct Block {
  enum class Kind { Paragraph, Heading, ListItem, TableRow };
  Kind kind = Kind::Paragraph;
  QString text;       // paragraph, heading or list item, with inline markup
  QStringList cells;  // table row
  int line = 0;       // where it starts in the file
};

struct Topic {
  QString id;
  QString title;
  QString parent;
  QStringList keywords;
  std::vector<Block> blocks;
  int line = 0;
};

struct HelpBook {
  QString title;
  std::vector<Topic> topics;  // in file order; topics.front() is the contents page
  // Where each id stands in `topics`; ParseHelp fills it (a book whose
  // index does not match its topics is searched through instead).
  std::unordered_map<QString, std::size_t> positions;

  const Topic* Find(const QString& id) const;
  std::vector<const Topic*> Children(const QString& id) const;
};

// The contents tree: for each topic (by its place in book.topics) the place
// of its parent in the tree, or -1 at the top. A chain of @parent deeper than
// kMaxContentsDepth levels goes on flat at that depth, in file order: the tree
// view lays out, expands and deletes nested items level by level on the call
// stack, so its depth is what must stay bounded. Worked out without
// recursion, in time linear in the topics; a circle (which ParseHelp
// refuses) is cut where it closes.
inline constexpr int kMaxContentsDepth = 8;
std::vector<std::ptrdiff_t> ContentsParents(const HelpBook& book);

struct ParseResult {
  std::optional<HelpBook> book;
  QString error;  // "line N: what is wrong" when book is empty
};
inline constexpr qsizetype kMaxLineLength = 4096;
inline constexpr qint64 kMaxFileSize = 1024 * 1024;
// Linear in the text: no input makes it scan a line or the topics again
// for each of their parts.
ParseResult ParseHelp(const QString& text);

// Reads and parses a help file; every failure (missing, unreadable, too
// large, not UTF-8, malformed) comes back as a message for the user.
ParseResult LoadHelpFile(const QString& path);

// The file named on the command line; a name written with backslashes, as
// in ".\ROVANTIS.HLP", is also looked for with slashes.
QString HelpFilePath(const QString& argument);

// Inline markup of a text line.
struct Span {
  enum class Kind { Text, Bold, Literal, Link };
  Kind kind = Kind::Text;
  QString text;
  QString target;  // links only
};
std::vector<Span> ParseInline(const QString& text);

// Targets of every link in a topic, in order.
QStringList LinkTargets(const Topic& topic);
// Text of a topic without markup, for searching.
QString PlainText(const Topic& topic);

// The scheme of links between topics in rendered pages: help:ID.
inline constexpr const char* kTopicScheme = "help";
// A topic as rich text: title, blocks, and links to its sub-topics. Links
// to topics that do not exist are shown as plain text. The page view lays
// out a page in one go, in time that grows a little faster than its size,
// so a page is kept to a size it shows at once: at most kMaxPageBlocks
// blocks (paragraphs, headings, list items, table rows, sub-topic links) and
// kMaxTableCells table cells; where a page ends early, or a table would go
// beyond what is left, one line says so. A list goes out in runs of at most
// kListRun items, as each item costs the page view work for every other
// item of its list.
inline constexpr int kMaxPageBlocks = 4000;
inline constexpr int kMaxTableCells = 2000;
inline constexpr int kListRun = 32;
QString RenderTopic(const HelpBook& book, const Topic& topic);
// The topic a clicked link leads to, or empty for any other link: nothing
// outside the help file is ever opened.
QString TopicOfLink(const QUrl& link);

// Topics whose title, keywords or text contain every word of the query
// (case-insensitive), titles matches first.
std::vector<const Topic*> Search(const HelpBook& book, const QString& query);

// Index entries: keyword and the topic it leads to, sorted by keyword. A
// keyword that leads to one topic is shown as it is; one that leads to
// several is shown once for each, with the topic's title after it, so no
// two entries look alike. A keyword given twice for one topic (or one that
// is the topic's own title) is one entry.
struct IndexEntry {
  QString keyword;
  const Topic* topic;
  QString label;  // what the index list shows
};
std::vector<IndexEntry> IndexEntries(const HelpBook& book);

// Back and forward through the topics shown.
class History {
 public:
  void Visit(const QString& id);  // drops the forward part, as a browser does
  bool CanGoBack() const { return position_ > 0; }
  bool CanGoForward() const { return position_ + 1 < static_cast<int>(ids_.size()); }
  QString Back();
  QString Forward();
  QString Current() const { return position_ >= 0 ? ids_[position_] : QString(); }

 private:
  std::vector<QString> ids_;
  int position_ = -1;
};

}  // namespace help

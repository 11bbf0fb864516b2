// A benchmark-style check of the help viewer's cost on hostile files: chained
// and sibling topics, list items, paragraphs, tables, the unclosed marks and
// the marks that close at once grow eight-fold, and the cost (the process's
// CPU time, the best of a few runs, so that a loaded machine counts little)
// must grow by at most 16 times: linear work grows by 8, n log n work by a
// little more, square work by 64. The margin is for the memory: an input of
// megabytes leaves the caches that the small one fits in, which took the
// unclosed marks' linear read to 10.8 times on a loaded machine. The growth checks compare only ratios
// measured in one run; the longest lines, which have no smaller size to
// compare with, keep a ceiling of CPU seconds far above what they take.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

#include "tools/help/help_book.h"
#include "tools/help/help_window.h"

namespace {

constexpr double kMostGrowth = 16;
constexpr double kCeilingSeconds = 30;   // the longest lines only, see below
constexpr double kFloorSeconds = 0.002;  // below this, timer steps and noise decide the ratio

double CpuSeconds(const std::function<void()>& work) {
  const std::clock_t start = std::clock();
  work();
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// `make(n)` builds an input of size n; `use` does the work on it. The two
// sizes take turns, and each keeps its best of a few runs, so that a busy
// spell of the machine weighs on both or on neither; a ratio over the limit
// is measured again (at most three rounds in all), as a shared machine can
// stay busy for a whole round, while work that really grows faster than the
// input never passes.
void ExpectLinear(const char* what, const std::function<QString(int)>& make, int n,
                  const std::function<void(const QString&)>& use) {
  const QString small = make(n);
  const QString large = make(8 * n);
  const auto cpuSeconds = [&](const QString& input) { return CpuSeconds([&] { use(input); }); };
  double smallSeconds = 1e9;
  double largeSeconds = 1e9;
  for (int round = 0; round < 3; ++round) {
    for (int run = 0; run < 3; ++run) {
      smallSeconds = std::min(smallSeconds, cpuSeconds(small));
      largeSeconds = std::min(largeSeconds, cpuSeconds(large));
    }
    if (largeSeconds <= kMostGrowth * std::max(smallSeconds, kFloorSeconds)) break;
  }
  std::printf("%s: %.1f times\n", what, largeSeconds / std::max(smallSeconds, kFloorSeconds));
  EXPECT_LE(largeSeconds, kMostGrowth * std::max(smallSeconds, kFloorSeconds))
      << what << ": " << smallSeconds << " s for " << n << ", " << largeSeconds << " s for " << 8 * n;
}

QString ChainedTopics(int count) {
  QString text = QStringLiteral("@topic t0 Top\ntext\n");
  for (int i = 1; i < count; ++i)
    text += QStringLiteral("@topic t%1 Topic %1\n@parent t%2\nsome [[t0]] text\n").arg(i).arg(i - 1);
  return text;
}

// `bytes` characters of `mark` in lines as long as the format allows.
QString MarkLines(const QString& mark, int bytes) {
  const QString line = mark.repeated(help::kMaxLineLength / mark.size()) + QLatin1Char('\n');
  return QStringLiteral("@topic a A\n@topic b B\n@parent a\n") + line.repeated(bytes / line.size());
}

help::HelpBook Parsed(const QString& text) {
  help::ParseResult result = help::ParseHelp(text);
  EXPECT_TRUE(result.book.has_value()) << result.error.toStdString();
  return result.book ? std::move(*result.book) : help::HelpBook{};
}

// The window opened on a file and the page of its longest topic laid out:
// what a user waits for.
void OpenAndShow(const QString& text, const QString& topic) {
  help::HelpWindow window(Parsed(text));
  window.ShowTopic(topic);
  window.Page()->document()->size();
}

QString SiblingTopics(int count) {
  QString text = QStringLiteral("@topic t0 Top\ntext\n");
  for (int i = 1; i < count; ++i) text += QStringLiteral("@topic t%1 Topic %1\n@parent t0\n").arg(i);
  return text;
}

// `count` lines of `line` in one topic.
QString TopicOfLines(const char* line, int count) {
  return QStringLiteral("@topic t0 Top\n") + QString::fromUtf8(line).repeated(count);
}

TEST(HelpScaling, ChainedTopicsParseAndFillTheWindowInLinearTime) {
  ExpectLinear("chained topics", ChainedTopics, 1000, [](const QString& text) { Parsed(text); });
  // 16,000 chained topics are where a recursive walk of the tree ran out of stack.
  ExpectLinear("the window of chained topics", ChainedTopics, 2000, [](const QString& text) {
    help::HelpBook book = Parsed(text);
    const QString deepest = book.topics.back().id;
    help::HelpWindow window(std::move(book));
    window.ShowTopic(deepest);
  });
}

// One topic with many sub-topics: the contents tree, the index and the
// topic's page with a link to each.
TEST(HelpScaling, SiblingTopicsFillTheWindowInLinearTime) {
  ExpectLinear("sibling topics", SiblingTopics, 1000,
               [](const QString& text) { OpenAndShow(text, QStringLiteral("t0")); });
}

// Up to what a page shows (help::kMaxPageBlocks blocks, help::kMaxTableCells
// cells) and beyond it, where the rest is parsed but not laid out.
TEST(HelpScaling, ListItemsParagraphsAndTablesAreLaidOutInLinearTime) {
  const int pageEighth = help::kMaxPageBlocks / 8;
  const struct {
    const char* what;
    const char* line;
    int count;  // lines in the smaller page
  } cases[] = {
      {"list items", "* a\n", pageEighth},
      {"one-letter paragraphs", "a\n", pageEighth},
      {"list items between paragraphs", "* a\nb\n", pageEighth / 2},
      {"rows of one table", "|a|b|\n", help::kMaxTableCells / 16},
      {"small tables", "|a|b|\n|c|d|\nx\n", help::kMaxTableCells / 32},
      {"paragraphs beyond what a page shows", "a\n", help::kMaxPageBlocks},
      {"list items beyond what a page shows", "* a\n", help::kMaxPageBlocks},
      {"rows of a table beyond what a page shows", "|a|b|\n", help::kMaxTableCells / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectLinear(
        c.what, [&](int n) { return TopicOfLines(c.line, n); }, c.count,
        [](const QString& text) { OpenAndShow(text, QStringLiteral("t0")); });
  }
}

// What a page is made from: its inline marks read for rendering, search and
// the links, and the page laid out.
TEST(HelpScaling, LinesOfMarksRenderInLinearTime) {
  for (const char* mark : {"[[", "*", "** **x`"}) {
    SCOPED_TRACE(mark);
    const auto make = [&](int bytes) { return MarkLines(QString::fromLatin1(mark), bytes); };
    ExpectLinear(mark, make, 128 * 1024, [](const QString& text) {
      const help::HelpBook book = Parsed(text);
      const help::Topic& topic = book.topics.back();
      help::RenderTopic(book, topic);
      help::LinkTargets(topic);
      help::Search(book, QStringLiteral("zz"));
    });
  }
}

TEST(HelpScaling, InlineMarksOfAWholeFileInOneTextAreReadInLinearTime) {
  for (const char* mark : {"[[", "*", "`"}) {
    SCOPED_TRACE(mark);
    const auto make = [&](int bytes) {
      return QString::fromLatin1(mark).repeated(bytes / static_cast<int>(strlen(mark)));
    };
    ExpectLinear(mark, make, 750 * 1024, [](const QString& text) { help::ParseInline(text); });
  }
}

// The page view lays out the longest line the format allows quickly, and a
// file's worth of such lines is refused before anything is laid out.
TEST(HelpScaling, TheLongestLinesAreShownQuicklyAndLongerOnesRefused) {
  const QString longest = MarkLines(QStringLiteral("*"), 64 * 1024);
  EXPECT_LT(CpuSeconds([&] {
              help::HelpWindow window(Parsed(longest));
              window.ShowTopic(QStringLiteral("b"));
              window.Page()->document()->size();
            }),
            kCeilingSeconds);
  const help::ParseResult tooLong =
      help::ParseHelp(QStringLiteral("@topic a A\n") + QString(6 * 1024 * 1024, QLatin1Char('*')));
  EXPECT_FALSE(tooLong.book.has_value());
  EXPECT_TRUE(tooLong.error.startsWith(QStringLiteral("2 行目: 行が長すぎます"))) << tooLong.error.toStdString();
}

}  // namespace

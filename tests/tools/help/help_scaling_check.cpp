// A benchmark-style check of the help viewer's cost on hostile files: the
// chained topics, the unclosed marks and the marks that close at once grow
// eight-fold, and the cost (the process's CPU time, the best of a few runs,
// so that a loaded machine counts little) must grow by less than 32 times:
// linear work grows by 8, square work by 64, cubic by 512. Each input also
// has a generous ceiling of CPU seconds, far above what linear work takes
// here even under the sanitizers, so that a cost that explodes fails
// instead of running into the test's timeout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTextDocument>

#include <algorithm>
#include <ctime>
#include <functional>

#include "tools/help/help_book.h"
#include "tools/help/help_window.h"

namespace {

constexpr double kMostGrowth = 32;
constexpr double kCeilingSeconds = 30;
constexpr double kFloorSeconds = 0.002;  // below this, timer steps and noise decide the ratio

double cpuSeconds(const std::function<void()>& work) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const std::clock_t start = std::clock();
    work();
    best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
  }
  return best;
}

// `make(n)` builds an input of size n; `use` does the work on it.
void expectLinear(const char* what, const std::function<QString(int)>& make, int n,
                  const std::function<void(const QString&)>& use) {
  const QString small = make(n);
  const QString large = make(8 * n);
  const double smallSeconds = cpuSeconds([&] { use(small); });
  const double largeSeconds = cpuSeconds([&] { use(large); });
  EXPECT_LT(largeSeconds, kCeilingSeconds) << what;
  EXPECT_LT(largeSeconds, kMostGrowth * std::max(smallSeconds, kFloorSeconds))
      << what << ": " << smallSeconds << " s for " << n << ", " << largeSeconds << " s for " << 8 * n;
}

QString chainedTopics(int count) {
  QString text = QStringLiteral("@topic t0 Top\ntext\n");
  for (int i = 1; i < count; ++i)
    text += QStringLiteral("@topic t%1 Topic %1\n@parent t%2\nsome [[t0]] text\n").arg(i).arg(i - 1);
  return text;
}

// `bytes` characters of `mark` in lines as long as the format allows.
QString markLines(const QString& mark, int bytes) {
  const QString line = mark.repeated(help::kMaxLineLength / mark.size()) + QLatin1Char('\n');
  return QStringLiteral("@topic a A\n@topic b B\n@parent a\n") + line.repeated(bytes / line.size());
}

help::HelpBook parsed(const QString& text) {
  help::ParseResult result = help::parseHelp(text);
  EXPECT_TRUE(result.book.has_value()) << result.error.toStdString();
  return result.book ? std::move(*result.book) : help::HelpBook{};
}

TEST(HelpScaling, ChainedTopicsParseAndFillTheWindowInLinearTime) {
  expectLinear("3000 chained topics", chainedTopics, 3000, [](const QString& text) { parsed(text); });
  expectLinear("the window of chained topics", chainedTopics, 1000, [](const QString& text) {
    help::HelpWindow window(parsed(text));
    window.showTopic(QStringLiteral("t0"));
  });
}

// What a page is made from: its inline marks read for rendering, search and
// the links, and the page laid out.
TEST(HelpScaling, LinesOfMarksRenderInLinearTime) {
  for (const char* mark : {"[[", "*", "** **x`"}) {
    SCOPED_TRACE(mark);
    const auto make = [&](int bytes) { return markLines(QString::fromLatin1(mark), bytes); };
    expectLinear(mark, make, 128 * 1024, [](const QString& text) {
      const help::HelpBook book = parsed(text);
      const help::Topic& topic = book.topics.back();
      help::renderTopic(book, topic);
      help::linkTargets(topic);
      help::search(book, QStringLiteral("zz"));
    });
  }
}

TEST(HelpScaling, InlineMarksOfAWholeFileInOneTextAreReadInLinearTime) {
  for (const char* mark : {"[[", "*", "`"}) {
    SCOPED_TRACE(mark);
    const auto make = [&](int bytes) { return QString::fromLatin1(mark).repeated(bytes / static_cast<int>(strlen(mark))); };
    expectLinear(mark, make, 750 * 1024, [](const QString& text) { help::parseInline(text); });
  }
}

// The page view lays out the longest line the format allows quickly, and a
// file's worth of such lines is refused before anything is laid out.
TEST(HelpScaling, TheLongestLinesAreShownQuicklyAndLongerOnesRefused) {
  const QString longest = markLines(QStringLiteral("*"), 64 * 1024);
  EXPECT_LT(cpuSeconds([&] {
              help::HelpWindow window(parsed(longest));
              window.showTopic(QStringLiteral("b"));
              window.page()->document()->size();
            }),
            kCeilingSeconds);
  const help::ParseResult tooLong =
      help::parseHelp(QStringLiteral("@topic a A\n") + QString(6 * 1024 * 1024, QLatin1Char('*')));
  EXPECT_FALSE(tooLong.book.has_value());
  EXPECT_TRUE(tooLong.error.startsWith(QStringLiteral("2 行目: 行が長すぎます"))) << tooLong.error.toStdString();
}

}  // namespace

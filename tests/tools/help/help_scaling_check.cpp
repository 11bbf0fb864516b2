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

double CpuSeconds(const std::function<void()>& work) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const std::clock_t start = std::clock();
    work();
    best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
  }
  return best;
}

// `make(n)` builds an input of size n; `use` does the work on it.
void ExpectLinear(const char* what, const std::function<QString(int)>& make, int n,
                  const std::function<void(const QString&)>& use) {
  const QString small = make(n);
  const QString large = make(8 * n);
  const double smallSeconds = CpuSeconds([&] { use(small); });
  const double largeSeconds = CpuSeconds([&] { use(large); });
  EXPECT_LT(largeSeconds, kCeilingSeconds) << what;
  EXPECT_LT(largeSeconds, kMostGrowth * std::max(smallSeconds, kFloorSeconds))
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

TEST(HelpScaling, ChainedTopicsParseAndFillTheWindowInLinearTime) {
  ExpectLinear("3000 chained topics", ChainedTopics, 3000, [](const QString& text) { Parsed(text); });
  ExpectLinear("the window of chained topics", ChainedTopics, 1000, [](const QString& text) {
    help::HelpWindow window(Parsed(text));
    window.ShowTopic(QStringLiteral("t0"));
  });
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
    const auto make = [&](int bytes) { return QString::fromLatin1(mark).repeated(bytes / static_cast<int>(strlen(mark))); };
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

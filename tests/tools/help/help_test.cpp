#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <set>

#include "tools/help/help_book.h"
#include "tools/help/help_window.h"

namespace {

using help::Block;
using help::HelpBook;
using help::Span;

const QString kShippedFile = QStringLiteral(ROVANTIS_SOURCE_DIR "/tools/help/ROVANTIS.HLP");
const QString kEnglishFile = QStringLiteral(ROVANTIS_SOURCE_DIR "/tools/help/ROVANTIS_EN.HLP");

std::string Str(const QString& s) { return s.toStdString(); }

const HelpBook& ShippedBook() {
  static const help::ParseResult kLoaded = help::LoadHelpFile(kShippedFile);
  if (!kLoaded.book) ADD_FAILURE() << Str(kLoaded.error);
  static const HelpBook kEmpty;
  return kLoaded.book ? *kLoaded.book : kEmpty;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

// ---- the shipped help file -------------------------------------------------

TEST(HelpFile, LoadsAndTheBuildCopiesIt) {
  EXPECT_FALSE(ShippedBook().topics.empty());
  EXPECT_EQ(ShippedBook().topics.front().id, QStringLiteral("contents"));
  QFile source(kShippedFile);
  QFile copy(QStringLiteral(ROVANTIS_BINARY_DIR "/share/ROVANTIS.HLP"));
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(source.readAll(), copy.readAll());
}

TEST(HelpFile, EveryMenuCommandHasATopicWithItsKeys) {
  // The main window's menu items: name, caption as shown, access keys, shortcut.
  const struct {
    const char* id;
    const char* caption;
    const char* keys;
    const char* shortcut;
  } items[] = {
      {"fileope", "ﾌｧｲﾙ(F)", "Alt+F", ""},
      {"loadfile", "記録ﾌｧｲﾙ再生(L)...", "Alt+F, L", ""},
      {"newfile", "記録ﾌｧｲﾙ作成(N)...", "Alt+F, N", ""},
      {"fileclose", "記録ﾌｧｲﾙ終了(C)", "Alt+F, C", ""},
      {"endope", "終了(X)", "Alt+F, X", ""},
      {"setope", "設定(S)", "Alt+S", ""},
      {"dispei", "表示(V)", "Alt+V", ""},
      {"gldisp", "ｸﾞﾘｯﾄﾞﾛｹｰﾀ(G)...", "Alt+V, G", "Ctrl+G"},
      {"ips3000disp", "IPS-3000(I)...", "Alt+V, I", "Ctrl+I"},
      {"satdisp", "衛星状態(S)...", "Alt+V, S", "Ctrl+S"},
      {"help", "ﾍﾙﾌﾟ(H)", "Alt+H", ""},
      {"dsphelp", "ﾍﾙﾌﾟ(H)...", "Alt+H, H", ""},
      {"dispmsg", "ROVANTIS(A)...", "Alt+H, A", ""},
      {"version", "ﾊﾞｰｼﾞｮﾝ情報(V)...", "Alt+H, V", ""},
  };
  const help::Topic* overview = ShippedBook().Find(QStringLiteral("menus"));
  ASSERT_NE(overview, nullptr);
  for (const auto& item : items) {
    SCOPED_TRACE(item.id);
    const help::Topic* topic = ShippedBook().Find(QString::fromUtf8(item.id));
    ASSERT_NE(topic, nullptr);
    EXPECT_TRUE(topic->title.startsWith(QString::fromUtf8(item.caption))) << Str(topic->title);
    const QString text = help::PlainText(*topic);
    EXPECT_TRUE(text.contains(QString::fromUtf8(item.keys))) << "access keys";
    EXPECT_TRUE(text.contains(QString::fromUtf8(item.shortcut))) << "shortcut";
    if (*item.shortcut) {
      EXPECT_TRUE(help::PlainText(*overview).contains(QString::fromUtf8(item.shortcut)));
    }
  }
}

TEST(HelpFile, EveryWindowAndSubjectHasATopic) {
  const struct {
    const char* id;
    const char* mustMention;
  } topics[] = {
      {"form1", "ROVANTIS β Ver. 0.46"},
      {"form2", "ROVANTIS [設定画面]"},
      {"form3", "ROVANTIS [衛星状態]"},
      {"form4", "タイトル画面"},
      {"form5", "ROVANTIS [IPS-3000状態]"},
      {"form6", "ROVANTIS [ｸﾞﾘｯﾄﾞﾛｹｰﾀ]"},
      {"form7", "ROVANTIS [読込みﾌｧｲﾙ設定]"},
      {"form2", "ﾃﾞｰﾀｽｷｯﾌﾟ間隔"},
      {"recording", "ｽﾄｱｶｳﾝﾄ"},
      {"playback", "記録ﾌｧｲﾙ再生が終了しました"},
      {"maplink", "ORD=CLS"},
      {"gridlocator", "PM95UP"},
      {"trouble", "設定通信ﾎﾟｰﾄがｵｰﾌﾟﾝ出来ません"},
      {"trouble", "通信ﾎﾟｰﾄｴﾗｰ"},
      {"ports", "XDG_CONFIG_HOME"},
  };
  for (const auto& t : topics) {
    const help::Topic* topic = ShippedBook().Find(QString::fromUtf8(t.id));
    ASSERT_NE(topic, nullptr) << t.id;
    EXPECT_TRUE(help::PlainText(*topic).contains(QString::fromUtf8(t.mustMention))) << t.id << ": " << t.mustMention;
  }
}

TEST(HelpFile, LinksResolveAndEveryTopicCanBeReachedFromTheContents) {
  const HelpBook& book = ShippedBook();
  std::set<QString> reached{book.topics.front().id};
  for (const help::Topic& topic : book.topics)
    for (const QString& target : help::LinkTargets(topic))
      EXPECT_NE(book.Find(target), nullptr) << Str(topic.id) << " links to " << Str(target);
  // A topic is reachable through the contents tree (its parents) or a link.
  for (bool grew = true; grew;) {
    grew = false;
    for (const help::Topic& topic : book.topics) {
      if (!reached.count(topic.id)) continue;
      QStringList next = help::LinkTargets(topic);
      for (const help::Topic* child : book.Children(topic.id)) next << child->id;
      for (const QString& id : next) grew |= reached.insert(id).second;
    }
  }
  for (const help::Topic& topic : book.topics) EXPECT_TRUE(reached.count(topic.id)) << Str(topic.id);
}

// The English help file is the Japanese one in other words: the same topics
// under the same parents, each linking to the same topics, every one with
// keywords; the index and the search find its own words.
TEST(HelpFile, TheEnglishFileHasTheSameTopicsAndLinks) {
  const help::ParseResult english = help::LoadHelpFile(kEnglishFile);
  ASSERT_TRUE(english.book) << Str(english.error);
  const HelpBook& ja = ShippedBook();
  const HelpBook& en = *english.book;
  ASSERT_EQ(en.topics.size(), ja.topics.size());
  for (size_t i = 0; i < ja.topics.size(); ++i) {
    const help::Topic& a = ja.topics[i];
    const help::Topic& b = en.topics[i];
    SCOPED_TRACE(Str(a.id));
    EXPECT_EQ(b.id, a.id) << "topics in the same order";
    EXPECT_EQ(b.parent, a.parent);
    QStringList linksA = help::LinkTargets(a), linksB = help::LinkTargets(b);
    linksA.sort();
    linksB.sort();
    linksA.removeDuplicates();
    linksB.removeDuplicates();
    EXPECT_EQ(linksB, linksA);
    EXPECT_FALSE(b.keywords.isEmpty());
    EXPECT_FALSE(b.title.isEmpty());
  }
  EXPECT_EQ(en.title, QStringLiteral("ROVANTIS Help"));
  const auto found = help::Search(en, QStringLiteral("grid locator"));
  const auto at = std::find_if(found.begin(), found.end(),
                               [](const help::Topic* t) { return t->id == QStringLiteral("gridlocator"); });
  ASSERT_NE(at, found.end());
  for (auto t = found.begin(); t != at; ++t) {
    EXPECT_TRUE((*t)->title.contains(QStringLiteral("grid locator"), Qt::CaseInsensitive))
        << Str((*t)->id) << ": title matches come first";
  }
  EXPECT_TRUE(help::Search(en, QStringLiteral("衛星使用中")).empty()) << "no Japanese left";
  const auto index = help::IndexEntries(en);
  EXPECT_TRUE(std::any_of(index.begin(), index.end(),
                          [](const help::IndexEntry& e) { return e.keyword == QStringLiteral("playback speed"); }));
  QFile copy(QStringLiteral(ROVANTIS_BINARY_DIR "/share/rovantis/ROVANTIS_EN.HLP"));
  EXPECT_TRUE(copy.exists()) << "the build puts it beside the Japanese one";
}

// ---- the format --------------------------------------------------------------

// Settings confirmed during a playback: stored, the port left closed, and
// its port and speed used at the next confirm outside playback, not at the
// playback's end (which reopens the port as it was). Every topic that tells
// it says the same.
TEST(HelpFile, SettingsConfirmedDuringPlaybackAreToldAlikeWhereverTheyAreTold) {
  const HelpBook& book = ShippedBook();
  const QString rule = QStringLiteral(
      "再生中に「設定」を押すと、設定は記録されますが通信ポートは閉じたままで、ポートと受信機の種類 (速さ) "
      "は、再生していないときに次に「設定」を押したときに使われます。");
  for (const char* id : {"playback", "form2"}) {
    const help::Topic* topic = book.Find(QString::fromLatin1(id));
    ASSERT_NE(topic, nullptr) << id;
    EXPECT_TRUE(help::PlainText(*topic).contains(rule)) << id;
  }
  for (const help::Topic& topic : book.topics) {
    const QString text = help::PlainText(topic);
    EXPECT_FALSE(text.contains(QStringLiteral("再生が終わってから使われ"))) << Str(topic.id);
  }
}

TEST(HelpFormat, ReadsTopicsBlocksAndInlineMarkup) {
  const auto result = help::ParseHelp(QStringLiteral(
      "; comment\n"
      "@title Book\n"
      "@topic home Home\n"
      "@keywords one, 二、three\n"
      "First line.\n"
      "\n"
      "== Part\n"
      "* item **bold** and `lit`\n"
      "|Head|Other|\n"
      "|[[sub|the sub]]|x|\n"
      "@topic sub Sub\r\n"
      "@parent home\n"
      "See [[home]].\n"));
  ASSERT_TRUE(result.book.has_value()) << Str(result.error);
  const HelpBook& book = *result.book;
  EXPECT_EQ(book.title, QStringLiteral("Book"));
  ASSERT_EQ(book.topics.size(), 2u);
  const help::Topic& home = book.topics[0];
  EXPECT_EQ(home.keywords, (QStringList{"one", "二", "three"}));
  ASSERT_EQ(home.blocks.size(), 5u);
  EXPECT_EQ(home.blocks[0].kind, Block::Kind::Paragraph);
  EXPECT_EQ(home.blocks[1].kind, Block::Kind::Heading);
  EXPECT_EQ(home.blocks[2].kind, Block::Kind::ListItem);
  EXPECT_EQ(home.blocks[4].cells, (QStringList{"[[sub|the sub]]", "x"}));  // the link's bar splits no cell
  EXPECT_EQ(home.blocks[4].line, 10);
  EXPECT_EQ(book.topics[1].parent, QStringLiteral("home"));
  EXPECT_EQ(book.topics[1].title, QStringLiteral("Sub"));  // CR LF line ends
  EXPECT_EQ(help::LinkTargets(home), QStringList{"sub"});

  const auto spans = help::ParseInline(QStringLiteral("a **b** `c` [[d|e]] [[f]] ** [[open"));
  ASSERT_EQ(spans.size(), 9u);
  EXPECT_EQ(spans[1].kind, Span::Kind::Bold);
  EXPECT_EQ(spans[3].kind, Span::Kind::Literal);
  EXPECT_EQ(spans[5].kind, Span::Kind::Link);
  EXPECT_EQ(spans[5].target, QStringLiteral("d"));
  EXPECT_EQ(spans[5].text, QStringLiteral("e"));
  EXPECT_EQ(spans[7].target, QStringLiteral("f"));
  EXPECT_TRUE(spans[7].text.isEmpty());  // shown with the target's title
  EXPECT_EQ(spans[8].kind, Span::Kind::Text);  // unclosed markup stays text
  EXPECT_EQ(spans[8].text, QStringLiteral(" ** [[open"));
}

TEST(HelpFormat, MalformedFilesNameTheLine) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"text first\n@topic a A\n", "1 行目"},
      {"@topic a A\n@topic a Again\n", "2 行目: トピック「a」が二つあります"},
      {"@topic Bad A\n", "1 行目"},
      {"@topic a\n", "1 行目"},
      {"@topic a A\n@parent nowhere\n", "1 行目: @parent のトピック「nowhere」がありません"},
      {"@topic a A\n@parent b\n@topic b B\n@parent a\n", "循環"},
      {"@topic a A\n@bogus x\n", "2 行目: 知らない指示 @bogus です"},
      {"@topic a A\n@title Late\n", "2 行目"},
      {"; only a comment\n", "トピックがありません"},
      {"", "トピックがありません"},
  };
  for (const auto& c : cases) {
    const auto result = help::ParseHelp(QString::fromUtf8(c.text));
    EXPECT_FALSE(result.book.has_value()) << c.text;
    EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.expected))) << c.text << " gave " << Str(result.error);
  }
}

TEST(HelpFormat, LoadingReportsEveryFailureAsAMessage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    QString path;
    const char* expected;
  } cases[] = {
      {dir.filePath("missing.HLP"), "が見つかりません"},
      {dir.path(), "はファイルではありません"},
      {WriteFile(dir, "latin1.HLP", "@topic a \xE9t\xE9\n"), "UTF-8 ではありません"},
      {WriteFile(dir, "broken.HLP", "no topic\n"), "書式が正しくありません（1 行目"},
      {WriteFile(dir, "empty.HLP", ""), "トピックがありません"},
  };
  for (const auto& c : cases) {
    const auto result = help::LoadHelpFile(c.path);
    EXPECT_FALSE(result.book.has_value()) << Str(c.path);
    EXPECT_TRUE(result.error.contains(c.path)) << Str(result.error);
    EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.expected))) << Str(result.error);
  }
  const QString good = WriteFile(dir, "ROVANTIS.HLP", "@topic a A\n");
  EXPECT_TRUE(help::LoadHelpFile(good).book.has_value());
  // The monitor's command line names the file with a backslash.
  EXPECT_EQ(help::HelpFilePath(dir.path() + "\\ROVANTIS.HLP"), good);
  EXPECT_EQ(help::HelpFilePath(good), good);
}

TEST(HelpFormat, RenderingEscapesTheFileAndLinksOnlyToTopics) {
  const auto result = help::ParseHelp(QStringLiteral(
      "@topic a A & <b>\n"
      "<script>x()</script> <img src=\"file:///etc/passwd\"> **<i>**\n"
      "[[b|go]] [[nowhere|gone]] [[b]]\n"
      "@topic b B\n"
      "@parent a\n"));
  ASSERT_TRUE(result.book.has_value()) << Str(result.error);
  const QString html = help::RenderTopic(*result.book, result.book->topics[0]);
  EXPECT_TRUE(html.contains(QStringLiteral("<h1>A &amp; &lt;b&gt;</h1>")));
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;script&gt;x()&lt;/script&gt;")));
  EXPECT_FALSE(html.contains(QStringLiteral("<img")));
  EXPECT_TRUE(html.contains(QStringLiteral("<b>&lt;i&gt;</b>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"help:b\">go</a>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<a href=\"help:b\">B</a>")));  // the target's title
  EXPECT_TRUE(html.contains(QStringLiteral("gone")));
  EXPECT_FALSE(html.contains(QStringLiteral("nowhere")));
  EXPECT_EQ(html.count(QStringLiteral("<a href")), 3);  // two in the text, one to the sub-topic
}

TEST(HelpFormat, OnlyTopicLinksAreFollowed) {
  const struct {
    const char* url;
    const char* topic;
  } cases[] = {
      {"help:form1", "form1"},
      {"help:../etc", ""},
      {"help:", ""},
      {"https://example.com/help:form1", ""},
      {"file:///etc/passwd", ""},
      {"form1", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(help::TopicOfLink(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.topic)) << c.url;
}

TEST(HelpSearch, FindsTitlesFirstAndNeedsEveryWord) {
  const HelpBook& book = ShippedBook();
  const auto found = help::Search(book, QStringLiteral("グリッドロケータ"));
  ASSERT_GE(found.size(), 2u);
  EXPECT_TRUE(found[0]->title.contains(QStringLiteral("グリッドロケータ")));
  const auto both = help::Search(book, QStringLiteral("ORD=CLS  現在位置モード"));
  ASSERT_FALSE(both.empty());
  for (const help::Topic* t : both) EXPECT_TRUE(help::PlainText(*t).contains(QStringLiteral("ORD=CLS")));
  EXPECT_TRUE(help::Search(book, QStringLiteral("ord=cls")).size() == help::Search(book, QStringLiteral("ORD=CLS")).size());
  EXPECT_TRUE(help::Search(book, QStringLiteral("   ")).empty());
  EXPECT_TRUE(help::Search(book, QStringLiteral("xyzzy-nothing")).empty());
  const auto index = help::IndexEntries(book);
  EXPECT_TRUE(std::any_of(index.begin(), index.end(),
                          [](const help::IndexEntry& e) { return e.keyword == QStringLiteral("Ctrl+G"); }));
}

TEST(HelpHistory, GoesBackAndForwardLikeABrowser) {
  help::History history;
  EXPECT_FALSE(history.CanGoBack());
  for (const char* id : {"a", "b", "b", "c"}) history.Visit(QString::fromUtf8(id));
  EXPECT_EQ(history.Back(), QStringLiteral("b"));  // the repeated visit counts once
  EXPECT_EQ(history.Back(), QStringLiteral("a"));
  EXPECT_FALSE(history.CanGoBack());
  EXPECT_EQ(history.Back(), QStringLiteral("a"));
  EXPECT_EQ(history.Forward(), QStringLiteral("b"));
  history.Visit(QStringLiteral("d"));  // drops "c"
  EXPECT_FALSE(history.CanGoForward());
  EXPECT_EQ(history.Back(), QStringLiteral("b"));
  EXPECT_EQ(history.Forward(), QStringLiteral("d"));
}

// ---- the window --------------------------------------------------------------

TEST(HelpWindow, NavigatesByLinksContentsAndHistoryButOpensNothingElse) {
  help::HelpWindow window(ShippedBook());
  EXPECT_EQ(window.CurrentTopic(), QStringLiteral("contents"));
  ASSERT_TRUE(window.ShowTopic(QStringLiteral("form6")));
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("グリッドロケータウィンドウ")));
  EXPECT_TRUE(window.Page()->toPlainText().contains(QStringLiteral("PM95UP")));
  emit window.Page()->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
  emit window.Page()->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
  EXPECT_EQ(window.CurrentTopic(), QStringLiteral("form6"));
  emit window.Page()->anchorClicked(QUrl(QStringLiteral("help:gridlocator")));
  EXPECT_EQ(window.CurrentTopic(), QStringLiteral("gridlocator"));
  EXPECT_FALSE(window.ShowTopic(QStringLiteral("nowhere")));
  EXPECT_EQ(window.CurrentTopic(), QStringLiteral("gridlocator"));
  window.GoBack();
  EXPECT_EQ(window.CurrentTopic(), QStringLiteral("form6"));
  EXPECT_TRUE(window.Page()->toPlainText().contains(QStringLiteral("PM95UP")));
  window.GoForward();
  EXPECT_EQ(window.CurrentTopic(), QStringLiteral("gridlocator"));
  window.RunSearch(QStringLiteral("衛星使用中"));
  EXPECT_GT(window.SearchResults()->count(), 0);
  // Pages never load resources, not even local files.
  EXPECT_FALSE(window.Page()->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(kShippedFile)).isValid());
}

}  // namespace

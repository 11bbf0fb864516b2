#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextDocument>

#include <set>

#include "tools/help/help_book.h"
#include "tools/help/help_window.h"

namespace {

using help::Block;
using help::HelpBook;
using help::Span;

const QString kShippedFile = QStringLiteral(ROVANTIS_SOURCE_DIR "/tools/help/ROVANTIS.HLP");

std::string str(const QString& s) { return s.toStdString(); }

const HelpBook& shippedBook() {
  static const help::ParseResult loaded = help::loadHelpFile(kShippedFile);
  if (!loaded.book) ADD_FAILURE() << str(loaded.error);
  static const HelpBook empty;
  return loaded.book ? *loaded.book : empty;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

// ---- the shipped help file -------------------------------------------------

TEST(HelpFile, LoadsAndTheBuildCopiesIt) {
  EXPECT_FALSE(shippedBook().topics.empty());
  EXPECT_EQ(shippedBook().topics.front().id, QStringLiteral("contents"));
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
  const help::Topic* overview = shippedBook().find(QStringLiteral("menus"));
  ASSERT_NE(overview, nullptr);
  for (const auto& item : items) {
    SCOPED_TRACE(item.id);
    const help::Topic* topic = shippedBook().find(QString::fromUtf8(item.id));
    ASSERT_NE(topic, nullptr);
    EXPECT_TRUE(topic->title.startsWith(QString::fromUtf8(item.caption))) << str(topic->title);
    const QString text = help::plainText(*topic);
    EXPECT_TRUE(text.contains(QString::fromUtf8(item.keys))) << "access keys";
    EXPECT_TRUE(text.contains(QString::fromUtf8(item.shortcut))) << "shortcut";
    if (*item.shortcut) {
      EXPECT_TRUE(help::plainText(*overview).contains(QString::fromUtf8(item.shortcut)));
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
    const help::Topic* topic = shippedBook().find(QString::fromUtf8(t.id));
    ASSERT_NE(topic, nullptr) << t.id;
    EXPECT_TRUE(help::plainText(*topic).contains(QString::fromUtf8(t.mustMention))) << t.id << ": " << t.mustMention;
  }
}

TEST(HelpFile, LinksResolveAndEveryTopicCanBeReachedFromTheContents) {
  const HelpBook& book = shippedBook();
  std::set<QString> reached{book.topics.front().id};
  for (const help::Topic& topic : book.topics)
    for (const QString& target : help::linkTargets(topic))
      EXPECT_NE(book.find(target), nullptr) << str(topic.id) << " links to " << str(target);
  // A topic is reachable through the contents tree (its parents) or a link.
  for (bool grew = true; grew;) {
    grew = false;
    for (const help::Topic& topic : book.topics) {
      if (!reached.count(topic.id)) continue;
      QStringList next = help::linkTargets(topic);
      for (const help::Topic* child : book.children(topic.id)) next << child->id;
      for (const QString& id : next) grew |= reached.insert(id).second;
    }
  }
  for (const help::Topic& topic : book.topics) EXPECT_TRUE(reached.count(topic.id)) << str(topic.id);
}

// ---- the format --------------------------------------------------------------

// Settings confirmed during a playback: stored, the port left closed, and
// its port and speed used at the next confirm outside playback, not at the
// playback's end (which reopens the port as it was). Every topic that tells
// it says the same.
TEST(HelpFile, SettingsConfirmedDuringPlaybackAreToldAlikeWhereverTheyAreTold) {
  const HelpBook& book = shippedBook();
  const QString rule = QStringLiteral(
      "再生中に「設定」を押すと、設定は記録されますが通信ポートは閉じたままで、ポートと受信機の種類 (速さ) "
      "は、再生していないときに次に「設定」を押したときに使われます。");
  for (const char* id : {"playback", "form2"}) {
    const help::Topic* topic = book.find(QString::fromLatin1(id));
    ASSERT_NE(topic, nullptr) << id;
    EXPECT_TRUE(help::plainText(*topic).contains(rule)) << id;
  }
  for (const help::Topic& topic : book.topics) {
    const QString text = help::plainText(topic);
    EXPECT_FALSE(text.contains(QStringLiteral("再生が終わってから使われ"))) << str(topic.id);
  }
}

TEST(HelpFormat, ReadsTopicsBlocksAndInlineMarkup) {
  const auto result = help::parseHelp(QStringLiteral(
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
  ASSERT_TRUE(result.book.has_value()) << str(result.error);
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
  EXPECT_EQ(help::linkTargets(home), QStringList{"sub"});

  const auto spans = help::parseInline(QStringLiteral("a **b** `c` [[d|e]] [[f]] ** [[open"));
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
    const auto result = help::parseHelp(QString::fromUtf8(c.text));
    EXPECT_FALSE(result.book.has_value()) << c.text;
    EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.expected))) << c.text << " gave " << str(result.error);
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
      {writeFile(dir, "latin1.HLP", "@topic a \xE9t\xE9\n"), "UTF-8 ではありません"},
      {writeFile(dir, "broken.HLP", "no topic\n"), "書式が正しくありません（1 行目"},
      {writeFile(dir, "empty.HLP", ""), "トピックがありません"},
  };
  for (const auto& c : cases) {
    const auto result = help::loadHelpFile(c.path);
    EXPECT_FALSE(result.book.has_value()) << str(c.path);
    EXPECT_TRUE(result.error.contains(c.path)) << str(result.error);
    EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.expected))) << str(result.error);
  }
  const QString good = writeFile(dir, "ROVANTIS.HLP", "@topic a A\n");
  EXPECT_TRUE(help::loadHelpFile(good).book.has_value());
  // The monitor's command line names the file with a backslash.
  EXPECT_EQ(help::helpFilePath(dir.path() + "\\ROVANTIS.HLP"), good);
  EXPECT_EQ(help::helpFilePath(good), good);
}

TEST(HelpFormat, RenderingEscapesTheFileAndLinksOnlyToTopics) {
  const auto result = help::parseHelp(QStringLiteral(
      "@topic a A & <b>\n"
      "<script>x()</script> <img src=\"file:///etc/passwd\"> **<i>**\n"
      "[[b|go]] [[nowhere|gone]] [[b]]\n"
      "@topic b B\n"
      "@parent a\n"));
  ASSERT_TRUE(result.book.has_value()) << str(result.error);
  const QString html = help::renderTopic(*result.book, result.book->topics[0]);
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
    EXPECT_EQ(help::topicOfLink(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.topic)) << c.url;
}

TEST(HelpSearch, FindsTitlesFirstAndNeedsEveryWord) {
  const HelpBook& book = shippedBook();
  const auto found = help::search(book, QStringLiteral("グリッドロケータ"));
  ASSERT_GE(found.size(), 2u);
  EXPECT_TRUE(found[0]->title.contains(QStringLiteral("グリッドロケータ")));
  const auto both = help::search(book, QStringLiteral("ORD=CLS  現在位置モード"));
  ASSERT_FALSE(both.empty());
  for (const help::Topic* t : both) EXPECT_TRUE(help::plainText(*t).contains(QStringLiteral("ORD=CLS")));
  EXPECT_TRUE(help::search(book, QStringLiteral("ord=cls")).size() == help::search(book, QStringLiteral("ORD=CLS")).size());
  EXPECT_TRUE(help::search(book, QStringLiteral("   ")).empty());
  EXPECT_TRUE(help::search(book, QStringLiteral("xyzzy-nothing")).empty());
  const auto index = help::indexEntries(book);
  EXPECT_TRUE(std::any_of(index.begin(), index.end(),
                          [](const help::IndexEntry& e) { return e.keyword == QStringLiteral("Ctrl+G"); }));
}

TEST(HelpHistory, GoesBackAndForwardLikeABrowser) {
  help::History history;
  EXPECT_FALSE(history.canGoBack());
  for (const char* id : {"a", "b", "b", "c"}) history.visit(QString::fromUtf8(id));
  EXPECT_EQ(history.back(), QStringLiteral("b"));  // the repeated visit counts once
  EXPECT_EQ(history.back(), QStringLiteral("a"));
  EXPECT_FALSE(history.canGoBack());
  EXPECT_EQ(history.back(), QStringLiteral("a"));
  EXPECT_EQ(history.forward(), QStringLiteral("b"));
  history.visit(QStringLiteral("d"));  // drops "c"
  EXPECT_FALSE(history.canGoForward());
  EXPECT_EQ(history.back(), QStringLiteral("b"));
  EXPECT_EQ(history.forward(), QStringLiteral("d"));
}

// ---- the window --------------------------------------------------------------

TEST(HelpWindow, NavigatesByLinksContentsAndHistoryButOpensNothingElse) {
  help::HelpWindow window(shippedBook());
  EXPECT_EQ(window.currentTopic(), QStringLiteral("contents"));
  ASSERT_TRUE(window.showTopic(QStringLiteral("form6")));
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("グリッドロケータウィンドウ")));
  EXPECT_TRUE(window.page()->toPlainText().contains(QStringLiteral("PM95UP")));
  emit window.page()->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
  emit window.page()->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
  EXPECT_EQ(window.currentTopic(), QStringLiteral("form6"));
  emit window.page()->anchorClicked(QUrl(QStringLiteral("help:gridlocator")));
  EXPECT_EQ(window.currentTopic(), QStringLiteral("gridlocator"));
  EXPECT_FALSE(window.showTopic(QStringLiteral("nowhere")));
  EXPECT_EQ(window.currentTopic(), QStringLiteral("gridlocator"));
  window.goBack();
  EXPECT_EQ(window.currentTopic(), QStringLiteral("form6"));
  EXPECT_TRUE(window.page()->toPlainText().contains(QStringLiteral("PM95UP")));
  window.goForward();
  EXPECT_EQ(window.currentTopic(), QStringLiteral("gridlocator"));
  window.runSearch(QStringLiteral("衛星使用中"));
  EXPECT_GT(window.searchResults()->count(), 0);
  // Pages never load resources, not even local files.
  EXPECT_FALSE(window.page()->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(kShippedFile)).isValid());
}

}  // namespace

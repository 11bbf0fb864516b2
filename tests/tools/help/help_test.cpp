/*
 * Checks the help viewer from file to window. The shipped Japanese file and its English
 * counterpart are held to their contents: topics, links, keywords and wording. Small texts written
 * in the tests then go through parsing, loading, rendering, the contents tree, the index and the
 * search, and the last tests drive real windows through their own methods and link signals. The
 * shipped book is loaded once and shared by the tests, which only read it. The window tests need a
 * QApplication to exist, as Qt widgets do.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <set>

#include "tools/help/help_arguments.h"
#include "tools/help/help_book.h"
#include "tools/help/help_window.h"

namespace {

using help::Block;
using help::HelpBook;
using help::Span;

const QString kShippedFile = QStringLiteral(ROVANTIS_SOURCE_DIR "/tools/help/ROVANTIS.HLP");
const QString kEnglishFile = QStringLiteral(ROVANTIS_SOURCE_DIR "/tools/help/ROVANTIS_EN.HLP");

std::string Str(const QString& s) { return s.toStdString(); }

// The file is read at the first call and kept for the whole run. A failed load is reported at each
// call, so that every test asking for the book fails, and the empty book gives the returned
// reference something to refer to.
const HelpBook& ShippedBook() {
  static const help::ParseResult kLoaded = help::LoadHelpFile(kShippedFile);
  if (!kLoaded.book) ADD_FAILURE() << Str(kLoaded.error);
  static const HelpBook kEmpty;
  return kLoaded.book ? *kLoaded.book : kEmpty;
}

// The file is closed, and its bytes written out, when it goes out of scope at the return, so the
// caller gets the path of a finished file. A failed open is recorded as a test failure, and the
// path is returned all the same.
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
  // Compares the bytes, so a copy that lags behind the source file fails here.
  EXPECT_EQ(source.readAll(), copy.readAll());
}

// A caption need only begin its topic's title, so the title may go on after it. The keys and the
// shortcut are looked for in the topic's plain text. A shortcut must also stand in the overview of
// the menus, so changing one means editing two topics.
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

// A topic may be listed more than once, as form2 and trouble are, with a row for each text it must
// contain. The match is exact, half-width kana included, so rewording the help file can fail a
// row.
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
    // Goes over the topics until a pass adds nothing. One pass is not enough when a topic is first
    // reached from one that stands later in the file, as its own links are then followed in the
    // next pass. The set only grows and the ids are finite, so the loop ends.
    grew = false;
    for (const help::Topic& topic : book.topics) {
      if (!reached.count(topic.id)) continue;
      QStringList next = help::LinkTargets(topic);
      for (const help::Topic* child : book.Children(topic.id)) next << child->id;
      // The insert runs for every id, whatever grew already holds; a short-circuiting "or" would
      // skip the rest of the list after the first new topic.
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
  // Asserted, since the loop below uses one index for both files.
  ASSERT_EQ(en.topics.size(), ja.topics.size());
  for (size_t i = 0; i < ja.topics.size(); ++i) {
    const help::Topic& a = ja.topics[i];
    const help::Topic& b = en.topics[i];
    SCOPED_TRACE(Str(a.id));
    EXPECT_EQ(b.id, a.id) << "topics in the same order";
    EXPECT_EQ(b.parent, a.parent);
    // Sorted and without duplicates, because a translation may name its links in another order or
    // one of them twice; just the set of targets must agree.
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
  // A result that stands before the topic must have the words in its title; a topic matched by its
  // text alone may not come ahead of it.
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
  // The literals join into one sentence without a break, and both topics must hold it word for
  // word, so a change of wording has to be made in each of them and here.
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
    // This wording says that the settings are used once the playback has ended, which contradicts
    // the rule above; no topic may hold it.
    EXPECT_FALSE(text.contains(QStringLiteral("再生が終わってから使われ"))) << Str(topic.id);
  }
}

TEST(HelpFormat, ReadsTopicsBlocksAndInlineMarkup) {
  const auto result =
      help::ParseHelp(QStringLiteral("; comment\n"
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
  // The nine spans are the text "a ", the bold b, a space, the literal c, a space, a link, a
  // space, a link and the rest. The unclosed marks start no spans of their own but stay together
  // in the last one.
  ASSERT_EQ(spans.size(), 9u);
  EXPECT_EQ(spans[1].kind, Span::Kind::Bold);
  EXPECT_EQ(spans[3].kind, Span::Kind::Literal);
  EXPECT_EQ(spans[5].kind, Span::Kind::Link);
  EXPECT_EQ(spans[5].target, QStringLiteral("d"));
  EXPECT_EQ(spans[5].text, QStringLiteral("e"));
  EXPECT_EQ(spans[7].target, QStringLiteral("f"));
  EXPECT_TRUE(spans[7].text.isEmpty());        // shown with the target's title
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
  // The large file is the topic line of 11 bytes and then as many bytes as the limit, so it is 11
  // over. In the Latin-1 file, 0xE9 opens a UTF-8 sequence that the letter t cannot continue.
  const struct {
    QString path;
    const char* expected;
  } cases[] = {
      {dir.filePath("missing.HLP"), "が見つかりません"},
      {dir.path(), "はファイルではありません"},
      {WriteFile(dir, "latin1.HLP", "@topic a \xE9t\xE9\n"), "UTF-8 ではありません"},
      {WriteFile(dir, "broken.HLP", "no topic\n"), "書式が正しくありません（1 行目"},
      {WriteFile(dir, "empty.HLP", ""), "トピックがありません"},
      {WriteFile(dir, "large.HLP", "@topic a A\n" + QByteArray(help::kMaxFileSize, 'x')),
       "は大きすぎます (1024 KiB まで)"},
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

TEST(HelpFormat, TheCommandLineNamesOneFileOrAsksForTheUsage) {
  // Asking for the usage wins over a file name or an unknown option given with it. After "--" an
  // argument is a file name even if it starts with a dash, and a lone dash is a file name too. The
  // rows with an error expect no file.
  const struct {
    std::vector<std::string_view> args;
    bool usage;
    const char* file;
    const char* error;
  } cases[] = {
      {{"ROVANTIS.HLP"}, false, "ROVANTIS.HLP", ""},
      {{"--help"}, true, "", ""},
      {{"-h"}, true, "", ""},
      {{"ROVANTIS.HLP", "--help"}, true, "", ""},
      {{"-x", "--help"}, true, "", ""},
      {{"--", "--help"}, false, "--help", ""},
      {{"--", "-"}, false, "-", ""},
      {{"-"}, false, "-", ""},
      {{}, false, "", "no help file named"},
      {{"a.HLP", "b.HLP"}, false, "", "more than one help file named"},
      {{"--version", "a.HLP"}, false, "", "unknown option \"--version\""},
  };
  for (const auto& c : cases) {
    const help::HelpArguments parsed = help::ParseHelpArguments(c.args);
    const std::string row = c.args.empty() ? std::string("(none)") : std::string(c.args.front());
    EXPECT_EQ(parsed.usage, c.usage) << row;
    EXPECT_EQ(parsed.file, c.file) << row;
    EXPECT_EQ(parsed.error, c.error) << row;
  }
  // The program prints it and ends, without a display to show a window on.
  QProcess viewer;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With these two settings an attempt to open a display fails, so the run ends well just if the
  // usage is printed before the program sets up its window system.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":nowhere"));
  viewer.setProcessEnvironment(environment);
  viewer.start(QStringLiteral(ROVANTIS_BINARY_DIR "/bin/rovantis-help"), {QStringLiteral("--help")});
  ASSERT_TRUE(viewer.waitForFinished(20000));
  EXPECT_EQ(viewer.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(viewer.exitCode(), 0);
  EXPECT_EQ(viewer.readAllStandardOutput().toStdString(), std::string(help::kHelpUsage));
}

TEST(HelpFormat, RenderingEscapesTheFileAndLinksOnlyToTopics) {
  // Markup characters from the file must reach the page as entities, in the title, in plain text
  // and inside bold text alike, so that the tags in the page are the renderer's own.
  const auto result =
      help::ParseHelp(QStringLiteral("@topic a A & <b>\n"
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
  // A link to an unknown topic shrinks to its text: "gone" is shown, and the id it pointed to is
  // not.
  EXPECT_FALSE(html.contains(QStringLiteral("nowhere")));
  EXPECT_EQ(html.count(QStringLiteral("<a href")), 3);  // two in the text, one to the sub-topic
}

// What a page shows is bounded; each cut is told once, where it is.
TEST(HelpFormat, LongPagesAndLargeTablesAreCutWithOneLineThatSaysSo) {
  const QString tableCut = QStringLiteral("大きすぎるため表示しません");
  const QString pageCut = QStringLiteral("長すぎるため");
  const QString linksCut = QStringLiteral("個の項目があります");
  const auto lines = [](const char* line, int count) { return QString::fromUtf8(line).repeated(count); };
  const int cells = help::kMaxTableCells;
  // A table goes in whole or not at all. With rows of two cells, cells / 2 rows use up the limit
  // exactly, and a single cell more drops the table to no rows. The limit covers the page: a first
  // table of cells / 2 - 1 rows leaves two cells, so a second one of four is dropped while the
  // first stays.
  const struct {
    const char* what;
    QString body;
    int subtopics;
    const char* cut;  // "" for a page shown whole
    int rowsShown;
  } cases[] = {
      {"a table of the most cells a page shows", lines("|a|b|\n", cells / 2), 0, "", cells / 2},
      {"one cell more", lines("|a|b|\n", cells / 2) + "|c|\n", 0, "table", 0},
      {"a second table over what is left", lines("|a|b|\n", cells / 2 - 1) + "x\n|a|b|\n|a|b|\n", 0, "table",
       cells / 2 - 1},
      {"a row of more cells than a page shows", "|" + lines("a|", cells + 1) + "\n", 0, "table", 0},
      {"the most blocks a page shows", lines("x\n", help::kMaxPageBlocks), 0, "", 0},
      {"one paragraph more", lines("x\n", help::kMaxPageBlocks) + "last\n", 0, "page", 0},
      {"list items over the blocks", lines("* i\n", help::kMaxPageBlocks + 3), 0, "page", 0},
      {"the blocks and sub-topics", lines("x\n", help::kMaxPageBlocks - 1), 5, "links", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QString text = "@topic t Top\n" + c.body;
    // The sub-topics are written after the body, since a @topic line ends the topic before it. The
    // page links to them after its own blocks.
    for (int i = 0; i < c.subtopics; ++i) text += QStringLiteral("@topic s%1 Sub%1\n@parent t\n").arg(i);
    const auto result = help::ParseHelp(text);
    ASSERT_TRUE(result.book.has_value()) << Str(result.error);
    const QString html = help::RenderTopic(*result.book, result.book->topics.front());
    const QString cut = QString::fromUtf8(c.cut);
    EXPECT_EQ(html.count(tableCut), cut == "table" ? 1 : 0);
    EXPECT_EQ(html.count(pageCut), cut == "page" ? 1 : 0);
    EXPECT_EQ(html.count(linksCut), cut == "links" ? 1 : 0);
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), c.rowsShown);
    EXPECT_FALSE(html.contains(QStringLiteral("last")));
    if (cut == "page") {
      EXPECT_TRUE(html.contains(QStringLiteral("%1 行目から先").arg(help::kMaxPageBlocks + 2)));
      EXPECT_EQ(html.count(QStringLiteral("<p>x</p>")) + html.count(QStringLiteral("<li>i</li>")),
                help::kMaxPageBlocks);
    }
    if (cut == "links") {
      // The body is one block short of the limit, so one of the five links fits and the notice
      // counts the other four.
      EXPECT_EQ(html.count(QStringLiteral("href=\"help:s")), 1);  // the one block left
      EXPECT_TRUE(html.contains(QStringLiteral("ほかに 4 個")));
    }
  }
}

// A long list goes out in runs that join without a gap; every item stays.
TEST(HelpFormat, LongListsAreWrittenInRunsThatJoin) {
  // The lengths lie round the edges of a run: one item, a full run, one item more, and a third run
  // begun. For 2 * kListRun + 5 items, runs is 3 and the page has four lists.
  for (const int items : {1, help::kListRun, help::kListRun + 1, 2 * help::kListRun + 5}) {
    SCOPED_TRACE(items);
    const auto result = help::ParseHelp("@topic t Top\n" + QStringLiteral("* i\n").repeated(items) + "after\n* j\n");
    ASSERT_TRUE(result.book.has_value());
    const QString html = help::RenderTopic(*result.book, result.book->topics.front());
    const int runs = (items + help::kListRun - 1) / help::kListRun;
    EXPECT_EQ(html.count(QStringLiteral("<li>i</li>")), items);
    EXPECT_EQ(html.count(QStringLiteral("<ul")), runs + 1);  // and the list after the paragraph
    // The margins are taken away where two runs meet, so there are runs - 1 of each kind. The
    // outer edges of the list keep theirs, and a list of a single run has none taken away.
    EXPECT_EQ(html.count(QStringLiteral("margin-top:0px")), runs - 1);
    EXPECT_EQ(html.count(QStringLiteral("margin-bottom:0px")), runs - 1);
    EXPECT_TRUE(html.contains(QStringLiteral("<ul>\n<li>j</li>")));  // a new list starts afresh
  }
}

// The contents tree keeps each topic under its parent up to a bounded depth;
// deeper topics go on flat at that depth, in file order.
TEST(HelpFormat, TheContentsTreeIsBoundedInDepth) {
  constexpr int kDeep = help::kMaxContentsDepth;
  // Builds the book by hand, so that ContentsParents is tested apart from the parser. Each topic's
  // parent is the one before it, and the first has none.
  const auto chain = [](int count) {
    HelpBook book;
    for (int i = 0; i < count; ++i)
      book.topics.push_back({QStringLiteral("t%1").arg(i),
                             QStringLiteral("T"),
                             i ? QStringLiteral("t%1").arg(i - 1) : QString(),
                             {},
                             {},
                             0});
    return book;
  };
  const auto expectedChain = [&](int count) {
    std::vector<std::ptrdiff_t> parents;
    // Topic i hangs under i - 1 down to depth kDeep. The deeper ones take topic kDeep - 1 as their
    // parent and so become siblings of topic kDeep; -1 stands for a topic at the top.
    for (int i = 0; i < count; ++i) parents.push_back(i <= kDeep ? i - 1 : kDeep - 1);
    return parents;
  };
  EXPECT_EQ(help::ContentsParents(chain(3)), expectedChain(3));
  EXPECT_EQ(help::ContentsParents(chain(kDeep + 1)), expectedChain(kDeep + 1));
  EXPECT_EQ(help::ContentsParents(chain(16000)), expectedChain(16000));

  // Parents written after their children, and a circle (which parsing refuses) cut where it closes.
  HelpBook mixed;
  for (const auto& [id, parent] : std::vector<std::pair<const char*, const char*>>{
           {"c", "b"}, {"b", "a"}, {"a", ""}, {"x", "z"}, {"y", "x"}, {"z", "y"}, {"lost", "nowhere"}})
    mixed.topics.push_back({QString::fromUtf8(id), QStringLiteral("T"), QString::fromUtf8(parent), {}, {}, 0});
  // The values are places in the file: c is under b at 1, and b under a at 2. In the circle x
  // keeps z at 5 and z keeps y at 4, while y, whose parent x would close it, goes to the top, as
  // does the topic whose parent does not exist.
  EXPECT_EQ(help::ContentsParents(mixed), (std::vector<std::ptrdiff_t>{1, 2, -1, 5, -1, 4, -1}));
}

TEST(HelpFormat, OnlyTopicLinksAreFollowed) {
  // An empty topic means that the link is not followed. The address must have the scheme "help"
  // and a valid topic id after it, so "../etc" is refused, and so is a bare "form1" without the
  // scheme.
  const struct {
    const char* url;
    const char* topic;
  } cases[] = {
      {"help:form1", "form1"},    {"help:../etc", ""}, {"help:", ""}, {"https://example.com/help:form1", ""},
      {"file:///etc/passwd", ""}, {"form1", ""},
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
  EXPECT_TRUE(help::Search(book, QStringLiteral("ord=cls")).size() ==
              help::Search(book, QStringLiteral("ORD=CLS")).size());
  // A query of blanks holds no word to look for and finds nothing, rather than every topic.
  EXPECT_TRUE(help::Search(book, QStringLiteral("   ")).empty());
  EXPECT_TRUE(help::Search(book, QStringLiteral("xyzzy-nothing")).empty());
  const auto index = help::IndexEntries(book);
  EXPECT_TRUE(std::any_of(index.begin(), index.end(),
                          [](const help::IndexEntry& e) { return e.keyword == QStringLiteral("Ctrl+G"); }));
}

// A keyword that leads to several topics names each; one that leads to a
// topic twice is one entry.
TEST(HelpSearch, IndexEntriesThatLookAlikeLeadToOneTopic) {
  // A keyword that leads to one topic is shown bare. Where it leads to several, the topic's title
  // follows, and its id too where titles are alike, as for b and c. Titles are entries as well, so
  // Alpha, both title and keyword of a, makes one entry. Case tells keywords apart, so "Shared"
  // has one topic and "shared" three, but it does not decide the order: both stand between "only"
  // and "twice".
  const auto result =
      help::ParseHelp(QStringLiteral("@topic a Alpha\n@keywords shared, Shared, twice, twice, Alpha\n"
                                     "@topic b Beta\n@keywords shared, only\n"
                                     "@topic c Beta\n@keywords shared\n"));
  ASSERT_TRUE(result.book.has_value());
  QStringList labels;
  QStringList topics;
  for (const help::IndexEntry& entry : help::IndexEntries(*result.book)) {
    labels << entry.label;
    topics << entry.topic->id;
  }
  EXPECT_EQ(labels, (QStringList{"Alpha", "Beta ― Beta (b)", "Beta ― Beta (c)", "only", "Shared", "shared ― Alpha",
                                 "shared ― Beta (b)", "shared ― Beta (c)", "twice"}));
  EXPECT_EQ(topics, (QStringList{"a", "b", "c", "b", "a", "a", "b", "c", "a"}));

  std::set<QString> seen;
  // The insert reports false for a label seen before, so two entries of the shipped index that
  // look the same fail here.
  for (const help::IndexEntry& entry : help::IndexEntries(ShippedBook()))
    EXPECT_TRUE(seen.insert(entry.label).second) << Str(entry.label);
  help::HelpWindow window(ShippedBook());
  ASSERT_GT(window.IndexList()->count(), 0);
  EXPECT_EQ(window.IndexList()->item(0)->text(), help::IndexEntries(ShippedBook()).front().label);
}

TEST(HelpHistory, GoesBackAndForwardLikeABrowser) {
  help::History history;
  EXPECT_FALSE(history.CanGoBack());
  for (const char* id : {"a", "b", "b", "c"}) history.Visit(QString::fromUtf8(id));
  EXPECT_EQ(history.Back(), QStringLiteral("b"));  // the repeated visit counts once
  EXPECT_EQ(history.Back(), QStringLiteral("a"));
  EXPECT_FALSE(history.CanGoBack());
  // At the oldest entry Back stays where it is and returns that entry again.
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
  // Emitting the signal does what a click on a link in the page would do. The first two addresses
  // are no topic links, so the current topic must stay.
  emit window.Page()->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
  emit window.Page()->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
  EXPECT_EQ(window.CurrentTopic(), QStringLiteral("form6"));
  emit window.Page()->anchorClicked(QUrl(QStringLiteral("help:gridlocator")));
  EXPECT_EQ(window.CurrentTopic(), QStringLiteral("gridlocator"));
  EXPECT_FALSE(window.ShowTopic(QStringLiteral("nowhere")));
  EXPECT_EQ(window.CurrentTopic(), QStringLiteral("gridlocator"));
  // One step back leads straight to form6, which shows that neither the refused links nor the
  // unknown topic left an entry in the history.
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

namespace {

// The crash case: a chain of @parent as deep as the file size allows. The
// window opens, shows the deepest topic and marks it in the contents.
TEST(HelpWindow, OpensOnAChainOfSixteenThousandTopics) {
  // Each topic after the first takes at most 36 bytes, so the text stays under 576,000 bytes. The
  // size check below keeps the case realistic: a chain over the limit could not be loaded from a
  // file.
  QString text = QStringLiteral("@topic t0 Top\n");
  for (int i = 1; i < 16000; ++i) text += QStringLiteral("@topic t%1 T%1\n@parent t%2\n").arg(i).arg(i - 1);
  ASSERT_LT(text.toUtf8().size(), help::kMaxFileSize);
  auto result = help::ParseHelp(text);
  ASSERT_TRUE(result.book.has_value());
  help::HelpWindow window(std::move(*result.book));
  window.show();
  ASSERT_TRUE(window.ShowTopic(QStringLiteral("t15999")));
  const auto* contents = window.findChild<QTreeWidget*>();
  ASSERT_NE(contents, nullptr);
  const QTreeWidgetItem* current = contents->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0), QStringLiteral("T15999"));
  // Counts the items above the current one. The topic has 15,999 ancestors in the file, but it
  // sits in the tree at the bounded depth where ContentsParents places it.
  int depth = 0;
  for (const QTreeWidgetItem* up = current->parent(); up; up = up->parent()) ++depth;
  EXPECT_EQ(depth, help::kMaxContentsDepth);
  EXPECT_TRUE(window.Page()->toPlainText().contains(QStringLiteral("T15999")));
}

// The window fits the screen's free area, at its usual size where there is room.
TEST(HelpWindow, OpensInsideTheScreen) {
  // The usual size is 900 by 640, centred: (1920 - 900) / 2 is 510 and (1040 - 640) / 2 is 200.
  // Where that does not fit, the window takes nine tenths, 720 by 540 on a screen of 800 by 600.
  // The third area does not start at zero: its margins of 32 and 23 are added to its corner at
  // 1920, 24.
  const struct {
    QRect available;
    QRect expected;
  } cases[] = {
      {QRect(0, 0, 1920, 1040), QRect(510, 200, 900, 640)},
      {QRect(0, 0, 800, 600), QRect(40, 30, 720, 540)},
      {QRect(1920, 24, 640, 456), QRect(1952, 47, 576, 410)},
  };
  for (const auto& c : cases) EXPECT_EQ(help::WindowPlace(c.available), c.expected) << c.available.width();
  help::HelpWindow window(ShippedBook());
  window.show();
  const QRect available = window.screen()->availableGeometry();
  // The frame's geometry includes the title bar and the borders, so the window has to leave room
  // for them too.
  EXPECT_TRUE(available.contains(window.frameGeometry())) << available.width() << "x" << available.height();
}

// Alt and a letter opens one thing only: the menus, the tabs and the
// buttons of the window each have their own letter.
TEST(HelpWindow, EveryAccessKeyOpensOneThing) {
  help::HelpWindow window(ShippedBook());
  QStringList captions;
  // Menus, tabs and buttons go into one list because their Alt keys compete within the same
  // window. The items inside the menus are checked further down, menu by menu, since a letter may
  // be used again in another menu.
  for (const QAction* menu : window.menuBar()->actions()) captions << menu->text();
  for (const QTabWidget* tabs : window.findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) captions << button->text();
  std::map<QString, QString> byKey;
  for (const QString& caption : captions) {
    // The letter after the ampersand becomes an Alt key sequence. A caption without one gives an
    // empty sequence and takes part in no clash.
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (key.isEmpty()) continue;
    // A key already taken keeps its first caption, so the message can name both captions that
    // clash.
    const auto [at, added] = byKey.emplace(key.toString(), caption);
    EXPECT_TRUE(added) << Str(key.toString()) << ": " << Str(at->second) << " and " << Str(caption);
  }
  EXPECT_GE(byKey.size(), 6u);  // two menus, three tabs, the search button
  for (const QAction* menu : window.menuBar()->actions()) {
    std::set<QString> keys;
    for (const QAction* item : menu->menu()->actions()) {
      if (item->isSeparator()) continue;
      // An item without a letter gives an empty key, so two such items in one menu fail just like
      // two with the same letter.
      EXPECT_TRUE(keys.insert(QKeySequence::mnemonic(item->text()).toString()).second) << Str(item->text());
    }
  }
}

}  // namespace

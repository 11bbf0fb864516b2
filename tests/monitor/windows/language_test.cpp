// The windows in the user's language: the locale variables and --language
// choose it as the program does at start-up, and in English no window, menu
// or accessible name shows a Japanese character.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "monitor/windows/windows.h"
#include "platform/forms/services/language.h"
#include "platform/forms/services/message_box.h"
#include "platform/forms/widget_access.h"
#include "platform/forms/widgets.h"
#include "tests/monitor/windows/fake_serial_control.h"
#include "tests/support/shown_language.h"
#include "tests/support/test_services.h"

namespace {

using forms::Language;

// Kana, kanji, full-width and half-width forms: what only a Japanese reader reads.
bool HasJapanese(const QString& text) {
  // Looks at UTF-16 units and stops at the first hit. The half-width ﾌ (U+FF8C) falls in the last
  // range and 設 (U+8A2D) in the middle one; the first also holds Japanese punctuation and the wide
  // space.
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
  }
  return false;
}

// The locale variables of one row, the program's own put back afterwards.
class LocaleEnvironment {
 public:
  // All four variables are cleared before LANG is set, so the settings of the machine cannot
  // decide a row. An empty lang leaves every one of them unset.
  explicit LocaleEnvironment(const std::string& lang) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // A variable that was not set gets no entry, which is how the destructor knows to leave it
      // unset. One set to an empty text is saved and comes back empty. The value is copied before
      // unsetenv, after which the pointer may no longer be valid.
      if (value) saved_[name] = value;
      unsetenv(name);
    }
    if (!lang.empty()) setenv("LANG", lang.c_str(), 1);
  }
  ~LocaleEnvironment() {
    for (const char* name : kNames) {
      // Removed first, so a value set for the row is gone even when there is nothing to put back.
      unsetenv(name);
      if (auto it = saved_.find(name); it != saved_.end()) setenv(name, it->second.c_str(), 1);
    }
  }
  // A copy would restore the environment a second time, possibly in the middle of another row.
  LocaleEnvironment(const LocaleEnvironment&) = delete;
  LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

 private:
  // By the usual locale rules the first three take precedence over LANG; one left over would
  // override the row's value.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::string> saved_;
};

// The cast is unchecked and relies on the window of form1 being a QMainWindow. The texts keep
// their ampersands, so the comparison covers the access keys too.
QString MenuBarText(monitor::Form1& form) {
  auto* window = static_cast<QMainWindow*>(forms::inspect::WindowOf(form));
  QStringList items;
  for (QAction* action : window->menuBar()->actions()) items << action->text();
  return items.join(' ');
}

TEST(WindowLanguage, TheLocaleOrTheOptionChoosesCaptionsMenusAndMessageBoxes) {
  struct Case {
    std::string lang;
    std::vector<std::string> args;
    Language want;
  };
  // A locale in another language, such as German, gives English, while C or no locale at all gives
  // Japanese. The option wins over the locale in both its spellings, with a space and with an
  // equals sign.
  const Case cases[] = {
      {"en_US.UTF-8", {}, Language::English},
      {"de_DE.UTF-8", {}, Language::English},
      {"ja_JP.UTF-8", {}, Language::Japanese},
      {"C.UTF-8", {}, Language::Japanese},
      {"", {}, Language::Japanese},
      {"ja_JP.UTF-8", {"--language", "en"}, Language::English},
      {"en_US.UTF-8", {"--language=ja"}, Language::Japanese},
  };
  struct Shown {
    QString title, label, menuBar, menuItem, box, button;
  };
  const Shown japanese{"ROVANTIS [設定画面]", "受信ｶｳﾝﾄ",        "ﾌｧｲﾙ(&F) 設定(&S) 表示(&V) ﾍﾙﾌﾟ(&H)",
                       "記録ﾌｧｲﾙ再生(&L)...", "このﾊﾞｰｼﾞｮﾝでは", "はい(&Y)"};
  const Shown english{"ROVANTIS [Settings]",  "Received",     "&File &Settings &View &Help",
                      "&Play Back Record...", "This version", "&Yes"};
  for (const Case& c : cases) {
    std::string row = "LANG=" + c.lang;
    for (const std::string& a : c.args) row += " " + a;
    SCOPED_TRACE(row);
    LocaleEnvironment environment(c.lang);
    std::vector<std::string> args = {"rovantis"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The pointers lead into the strings of args, which must therefore not change while argv is in
    // use. The closing null follows the convention of main and is not counted in argc.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    std::string bad;
    const std::optional<Language> language = forms::LanguageOfRun(argc, argv.data(), &bad);
    // An assertion that ends the test, because the value is dereferenced below.
    ASSERT_EQ(language, c.want);
    EXPECT_EQ(argc, 1) << "the option is taken out";

    // Set before the windows are constructed, so that they are built in the language of the row.
    testsupport::ShownLanguage shown(*language);
    monitor_test::InstalledFakeSerialControls controls;
    forms::TestServices services;
    monitor::Windows windows;
    const Shown& want = c.want == Language::English ? english : japanese;
    EXPECT_EQ(forms::inspect::WindowOf(windows.form2)->windowTitle(), want.title);
    EXPECT_EQ(QString::fromStdString(windows.form1.Label2.Caption()), want.label);
    EXPECT_EQ(MenuBarText(windows.form1), want.menuBar);
    EXPECT_EQ(forms::inspect::ActionOf(windows.form1, "loadfile")->text(), want.menuItem);
    windows.form1.version.Click();
    // The services log the box instead of waiting for an answer. Exactly one entry must exist
    // before the first is read.
    ASSERT_EQ(services.messageBox.Log().size(), 1u);
    EXPECT_TRUE(QString::fromStdString(services.messageBox.Log()[0].text).contains(want.box))
        << services.messageBox.Log()[0].text;
    EXPECT_EQ(QString::fromStdString(forms::MessageBoxButtonText(forms::MessageBoxAnswer::Yes)), want.button);
    windows.form1.dsphelp.Click();
    ASSERT_EQ(services.programs.Log().size(), 1u);
    const std::vector<std::string>& helpArgs = services.programs.Log()[0].arguments;
    // The help file is the first argument and the language the third; the count is asserted so
    // that both can be indexed.
    ASSERT_EQ(helpArgs.size(), 3u);
    EXPECT_TRUE(helpArgs[0].ends_with(c.want == Language::English ? "/ROVANTIS_EN.HLP" : "/ROVANTIS.HLP"))
        << helpArgs[0];
    EXPECT_EQ(helpArgs[2], c.want == Language::English ? "en" : "ja") << "the viewer's own texts follow";
  }
}

// Every text a window shows or tells a screen reader, with where it is.
void CollectTexts(QWidget* root, const std::string& where, std::vector<std::pair<std::string, QString>>& out) {
  // The same title is met again by name only if a widget shows it, so it is taken from the window
  // directly.
  out.emplace_back(where + " title", root->windowTitle());
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren returns descendants only; the window itself is added so that its accessible name
  // and tooltip are read as well.
  widgets.push_back(root);
  for (QWidget* w : widgets) {
    const std::string name = where + "." + w->objectName().toStdString();
    out.emplace_back(name + " accessible name", w->accessibleName());
    out.emplace_back(name + " tooltip", w->toolTip());
    // The tests are independent of each other, since the kinds of widget keep their texts in
    // different places. Empty texts are collected too, and the caller decides what counts.
    if (auto* label = dynamic_cast<forms::detail::LabelWidget*>(w)) out.emplace_back(name, label->Caption());
    if (auto* frame = dynamic_cast<forms::detail::FrameWidget*>(w)) out.emplace_back(name, frame->Caption());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) out.emplace_back(name, button->text());
    // Joined into one entry, so a Japanese placeholder is found even when the field has text.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) out.emplace_back(name, edit->text() + edit->placeholderText());
    if (auto* box = qobject_cast<QComboBox*>(w)) {
      for (int i = 0; i < box->count(); ++i) out.emplace_back(name + " item", box->itemText(i));
    }
  }
  // The search goes through all levels, so items of menus that are not open are included.
  for (QAction* action : root->findChildren<QAction*>()) out.emplace_back(where + " menu", action->text());
}

// Builds a fresh set of windows for the language and returns copies of the texts, which stay valid
// after the windows are destroyed on return.
std::vector<std::pair<std::string, QString>> TextsOfAllWindows(Language language) {
  testsupport::ShownLanguage shown(language);
  monitor_test::InstalledFakeSerialControls controls;
  forms::TestServices services;
  monitor::Windows windows;
  forms::Form* all[] = {&windows.form1, &windows.form2, &windows.form3, &windows.form4, &windows.form5,
                        &windows.form6, &windows.form7, &windows.form8, &windows.form9};
  std::vector<std::pair<std::string, QString>> texts;
  for (forms::Form* form : all) {
    // Shown before the walk, so that texts set while a form loads are collected as well.
    form->Show();
    CollectTexts(forms::inspect::WindowOf(*form), std::string(form->Name()), texts);
  }
  return texts;
}

TEST(WindowLanguage, InEnglishNoWindowShowsAJapaneseText) {
  size_t nonEmpty = 0;
  for (const auto& [where, text] : TextsOfAllWindows(Language::English)) {
    if (!text.isEmpty()) ++nonEmpty;
    EXPECT_FALSE(HasJapanese(text)) << where << ": \"" << text.toStdString() << "\"";
  }
  // Guards against an empty walk, which would pass the check above without having looked at
  // anything.
  EXPECT_GT(nonEmpty, 80u) << "the walk reached the windows' texts";
  // The same walk in Japanese meets the design's texts: the check can fail.
  size_t japanese = 0;
  for (const auto& entry : TextsOfAllWindows(Language::Japanese)) japanese += HasJapanese(entry.second) ? 1 : 0;
  EXPECT_GT(japanese, 50u);
}

// Alt and a letter reach one item of a menu: in each language no two items
// of one menu (or of the bar) share their access key.
TEST(WindowLanguage, AccessKeysAreUniqueInEachMenu) {
  for (Language language : {Language::Japanese, Language::English}) {
    testsupport::ShownLanguage shown(language);
    monitor_test::InstalledFakeSerialControls controls;
    forms::TestServices services;
    monitor::Windows windows;
    auto* window = static_cast<QMainWindow*>(forms::inspect::WindowOf(windows.form1));
    // The bar is treated as one more menu, since its items compete for keys in the same way.
    std::vector<QList<QAction*>> menus = {window->menuBar()->actions()};
    for (QAction* top : window->menuBar()->actions()) {
      // An item of the bar without a submenu returns null here and adds no list.
      if (top->menu()) menus.push_back(top->menu()->actions());
    }
    for (const QList<QAction*>& menu : menus) {
      // A new set for each menu: the same letter may be used again in another menu.
      std::set<QChar> keys;
      for (QAction* action : menu) {
        if (action->isSeparator()) continue;
        const QString text = action->text();
        const qsizetype amp = text.indexOf('&');
        // The letter after the first ampersand is the key, f for both "&File" and "ﾌｧｲﾙ(&F)". The
        // assertion also rejects an ampersand at the very end, where the index below would run
        // past the text.
        ASSERT_TRUE(amp >= 0 && amp + 1 < text.size()) << text.toStdString() << " has an access key";
        // Lower case makes "&P" and "&p" the same key. The insertion reports false when the set
        // already holds it.
        EXPECT_TRUE(keys.insert(text[amp + 1].toLower()).second)
            << "\"" << text.toStdString() << "\": its key is taken in its menu";
      }
    }
  }
}

}  // namespace

/*
 * Checks how the interface language is picked from four locale variables, from the --language
 * argument and from a short name. The first table passes LocaleVariables to ChooseLanguage as
 * plain values. The second sends each argument list through Take, which builds a C-style argv for
 * TakeLanguageOption and gathers the language, the rejected text and the arguments left over. The
 * last test ties each language to its catalogue file.
 */
#include "platform/forms/services/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::Language;

TEST(Language, ChosenFromTheLocaleVariablesAsQtReadsThem) {
  struct Case {
    forms::LocaleVariables vars;
    Language want;
  };
  // The later rows fix the precedence: with LC_ALL ja_JP, LC_MESSAGES en_GB and LANG en_US the
  // answer is Japanese. A LANGUAGE list with no usable entry, such as de:fr, still ends in English
  // and does not fall back to a Japanese LANG.
  const Case cases[] = {
      {{}, Language::Japanese},  // nothing set: the design
      {{.lang = "ja_JP.UTF-8"}, Language::Japanese},
      {{.lang = "ja"}, Language::Japanese},
      {{.lang = "C"}, Language::Japanese},
      {{.lang = "C.UTF-8"}, Language::Japanese},
      {{.lang = "POSIX"}, Language::Japanese},
      {{.lang = "en_US.UTF-8"}, Language::English},
      {{.lang = "de_DE.UTF-8"}, Language::English},  // no German: English
      {{.lang = "fr"}, Language::English},
      {{.lcMessages = "en_GB.UTF-8", .lang = "ja_JP.UTF-8"}, Language::English},
      {{.lcAll = "ja_JP.UTF-8", .lcMessages = "en_GB.UTF-8", .lang = "en_US"}, Language::Japanese},
      {{.lcAll = "C", .lang = "de_DE.UTF-8"}, Language::Japanese},
      {{.language = "en", .lang = "ja_JP.UTF-8"}, Language::English},      // LANGUAGE first
      {{.language = "de:ja", .lang = "en_US.UTF-8"}, Language::Japanese},  // first with a catalogue
      {{.language = "de:fr", .lang = "ja_JP.UTF-8"}, Language::English},
      {{.language = ":", .lang = "ja_JP.UTF-8"}, Language::Japanese},  // empty list: the locale
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::ChooseLanguage(c.vars), c.want) << "LANGUAGE=" << c.vars.language << " LC_ALL=" << c.vars.lcAll
                                                     << " LC_MESSAGES=" << c.vars.lcMessages << " LANG=" << c.vars.lang;
  }
}

struct Parsed {
  std::optional<Language> language;
  std::string bad;
  std::vector<std::string> rest;
};

// The arguments come by value because argv needs writable strings of its own, which must live
// until the leftovers are copied into rest.
Parsed Take(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // As in main, argv ends with a null pointer that argc does not count: three arguments give argc
  // 3 and four entries.
  argv.push_back(nullptr);
  int argc = static_cast<int>(args.size());
  Parsed out;
  out.language = forms::TakeLanguageOption(argc, argv.data(), &out.bad);
  // After a rejected option rest stays empty, which is what the rows with a bad text expect.
  if (out.bad.empty()) {
    for (int i = 0; i < argc; ++i) out.rest.emplace_back(argv[static_cast<size_t>(i)]);
    // The null must move down with the arguments: taking --language en out of three leaves argc 1,
    // so argv[1] must be null.
    EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr);
  }
  return out;
}

TEST(Language, TheOptionIsTakenOutWhereverItStands) {
  struct Case {
    std::vector<std::string> args;
    std::optional<Language> want;
    std::string bad;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{"rovantis"}, std::nullopt, "", {"rovantis"}},
      {{"rovantis", "--language", "en"}, Language::English, "", {"rovantis"}},
      {{"rovantis", "--language=ja", "--defaults"}, Language::Japanese, "", {"rovantis", "--defaults"}},
      {{"rovantis", "--defaults", "--language", "ja", "FILE"},
       Language::Japanese,
       "",
       {"rovantis", "--defaults", "FILE"}},
      {{"rovantis", "--language", "en", "--language", "ja"}, Language::Japanese, "", {"rovantis"}},  // the last wins
      {{"rovantis", "--language"}, std::nullopt, "--language", {}},
      {{"rovantis", "--language", "de"}, std::nullopt, "--language de", {}},
      {{"rovantis", "--language="}, std::nullopt, "--language=", {}},
      {{"rovantis", "--languages=en"}, std::nullopt, "", {"rovantis", "--languages=en"}},  // another option
  };
  for (const Case& c : cases) {
    const Parsed got = Take(c.args);
    // The second argument labels a failing row; a list with the program name alone has none to
    // index.
    const std::string row = c.args.size() > 1 ? c.args[1] : "(none)";
    EXPECT_EQ(got.language, c.want) << row;
    EXPECT_EQ(got.bad, c.bad) << row;
    EXPECT_EQ(got.rest, c.rest) << row;
  }
}

TEST(Language, OnlyEnglishHasACatalogueFile) {
  EXPECT_EQ(forms::CatalogueFile(Language::Japanese), "");
  EXPECT_EQ(forms::CatalogueFile(Language::English), "rovantis_en.qm");
  EXPECT_EQ(forms::LanguageNamed("en"), Language::English);
  EXPECT_EQ(forms::LanguageNamed("ja"), Language::Japanese);
  // Names are matched with case, so EN is not taken for en.
  EXPECT_EQ(forms::LanguageNamed("EN"), std::nullopt);
}

}  // namespace

#pragma once
// The language of the interface. Japanese is the design's; English is for
// everyone whose environment asks for another language. The locale
// variables are read the way Qt reads them: LANGUAGE (a colon list) before
// the messages locale, which is the first of LC_ALL, LC_MESSAGES and LANG
// that is set.

#include <optional>
#include <string>
#include <string_view>

namespace forms {

enum class Language { Japanese, English };

struct LocaleVariables {
  std::string_view language{};    // LANGUAGE
  std::string_view lcAll{};       // LC_ALL
  std::string_view lcMessages{};  // LC_MESSAGES
  std::string_view lang{};        // LANG
};

// The environment's variables (unset ones empty).
LocaleVariables LocaleFromEnvironment();

// Japanese for a ja* entry, for C, C.<codeset> and POSIX and when nothing is
// set; English for an en* entry and for any other language. LANGUAGE's
// entries are tried in order until one names Japanese or English.
Language ChooseLanguage(const LocaleVariables& vars);

// "ja" or "en" (a --language value); none for anything else.
std::optional<Language> LanguageNamed(std::string_view name);
std::string_view LanguageCode(Language language);

// The compiled catalogue of a language in the translations folder; empty for
// Japanese, whose texts are the source.
std::string CatalogueFile(Language language);

// The language the windows are shown in: Japanese until the program sets
// another (what the help menu opens follows it).
Language ShownLanguage();
void SetShownLanguage(Language language);

// Takes "--language ja|en" or "--language=ja|en" out of the arguments,
// wherever it stands, so that the remaining ones parse as before. Returns
// the language asked for (none: not given), or sets `*bad` to the offending
// argument when the value is missing or unknown.
std::optional<Language> TakeLanguageOption(int& argc, char** argv, std::string* bad);

// The language of this run: --language when the arguments give it (taken
// out of them), else the environment's. None, with `*bad` set, for a bad
// --language.
std::optional<Language> LanguageOfRun(int& argc, char** argv, std::string* bad);

}  // namespace forms

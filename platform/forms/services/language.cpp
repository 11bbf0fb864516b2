/*
 * Decides which language a run uses and remembers the one shown. LanguageOfRun first takes the
 * command-line option out of the arguments, and uses the environment's locale variables when the
 * option is absent. It only returns its choice: the remembered value changes through
 * SetShownLanguage alone, so the caller has to pass the choice on.
 */
#include "platform/forms/services/language.h"

#include <cstdlib>
#include <vector>

namespace forms {
namespace {

// One value for the whole process, without a lock, so it must not be set on one thread while
// another reads it.
Language shown = Language::Japanese;

// The view points into the environment's own storage, so use it before the variable is changed.
std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

// What one locale name or LANGUAGE entry asks for; none for a language with
// no catalogue, which a later entry may still decide.
std::optional<Language> Asked(std::string_view entry) {
  if (entry == "C" || entry == "POSIX" || entry.starts_with("C.") || entry.starts_with("C@")) {
    return Language::Japanese;
  }
  if (entry.starts_with("ja")) return Language::Japanese;
  if (entry.starts_with("en")) return Language::English;
  return std::nullopt;
}

}  // namespace

LocaleVariables LocaleFromEnvironment() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

// A LANGUAGE list with any entry hides the messages locale completely: LANGUAGE=de with
// LANG=ja_JP.UTF-8 gives English, because de is the only entry tried. A list of colons alone
// leaves no entry, and the messages locale counts again.
Language ChooseLanguage(const LocaleVariables& vars) {
  std::string_view messages = !vars.lcAll.empty() ? vars.lcAll : !vars.lcMessages.empty() ? vars.lcMessages : vars.lang;
  std::vector<std::string_view> entries;
  for (std::string_view rest = vars.language; !rest.empty();) {
    const size_t colon = rest.find(':');
    if (std::string_view entry = rest.substr(0, colon); !entry.empty()) entries.push_back(entry);
    // npos needs its own case: npos + 1 wraps to 0, and rest would never get shorter.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  if (entries.empty() && !messages.empty()) entries.push_back(messages);
  if (entries.empty()) return Language::Japanese;
  for (std::string_view entry : entries) {
    if (std::optional<Language> language = Asked(entry)) return *language;
  }
  return Language::English;
}

Language ShownLanguage() { return shown; }
void SetShownLanguage(Language language) { shown = language; }

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "ja") return Language::Japanese;
  if (name == "en") return Language::English;
  return std::nullopt;
}

std::string_view LanguageCode(Language language) { return language == Language::English ? "en" : "ja"; }

std::string CatalogueFile(Language language) {
  return language == Language::Japanese ? std::string() : "rovantis_" + std::string(LanguageCode(language)) + ".qm";
}

// Closes the gaps in argv in place while scanning: "prog --language en x" becomes "prog x" with
// argc 2. When the option is repeated, the last one wins, but each value must be valid. argc is
// lowered only after the whole scan has succeeded.
std::optional<Language> TakeLanguageOption(int& argc, char** argv, std::string* bad) {
  constexpr std::string_view kOption = "--language";
  std::optional<Language> chosen;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::optional<std::string_view> value;
    if (arg == kOption) {
      if (i + 1 >= argc) {
        *bad = std::string(arg);
        return std::nullopt;
      }
      value = argv[++i];
    } else if (arg.starts_with(kOption) && arg.size() > kOption.size() && arg[kOption.size()] == '=') {
      value = arg.substr(kOption.size() + 1);
    }
    if (!value) {
      argv[kept++] = argv[i];
      continue;
    }
    chosen = LanguageNamed(*value);
    if (!chosen) {
      *bad = std::string(arg == kOption ? std::string(arg) + " " + std::string(*value) : std::string(arg));
      return std::nullopt;
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return chosen;
}

std::optional<Language> LanguageOfRun(int& argc, char** argv, std::string* bad) {
  const std::optional<Language> asked = TakeLanguageOption(argc, argv, bad);
  // An empty result means either "not given" or "bad value", and only `*bad` tells them apart, so
  // it must be empty on entry.
  if (!bad->empty()) return std::nullopt;
  return asked.value_or(ChooseLanguage(LocaleFromEnvironment()));
}

}  // namespace forms

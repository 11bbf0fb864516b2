#pragma once
// The windows in a language for the life of one object: the build's compiled
// catalogue (share/rovantis/translations in the build tree), and Japanese
// again afterwards. Forms loaded meanwhile take the language at their load.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/forms/form.h"
#include "platform/forms/services/language.h"

namespace testsupport {

inline std::string BuiltTranslations() { return ROVANTIS_TRANSLATIONS_DIR; }

class ShownLanguage {
 public:
  explicit ShownLanguage(forms::Language language) {
    if (!forms::UseLanguage(language, BuiltTranslations())) {
      ADD_FAILURE() << "no catalogue " << forms::CatalogueFile(language) << " in " << BuiltTranslations();
    }
  }
  ~ShownLanguage() { forms::UseLanguage(forms::Language::Japanese); }
  ShownLanguage(const ShownLanguage&) = delete;
  ShownLanguage& operator=(const ShownLanguage&) = delete;
};

}  // namespace testsupport

namespace forms {
inline void PrintTo(Language language, std::ostream* out) { *out << LanguageCode(language); }
}  // namespace forms

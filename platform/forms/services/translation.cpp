#include "platform/forms/services/translation.h"

#include <vector>

namespace forms {
namespace {

Translator installed = nullptr;

}  // namespace

void SetTranslator(Translator translator) { installed = translator; }

std::string Tr(std::string_view context, std::string_view source) {
  return installed && !source.empty() ? installed(context, source) : std::string(source);
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto n = static_cast<size_t>(text[i + 1] - '1');
      if (n < values.size()) {
        out += values[n];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace forms

/*
 * Looks up texts through an installed function and fills numbered places in them. Tr() remembers
 * each result under context and source until SetTranslator() changes the lookup and empties that
 * memory, both under one mutex.
 */
#include "platform/forms/services/translation.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace forms {
namespace {

struct Installed {
  std::mutex mutex;
  std::atomic<Translator> translator = nullptr;  // read without the lock: none is the common case
  // The lookups made so far: a line's texts come from a few fixed tables,
  // and each asks the catalogue once.
  std::unordered_map<std::string, std::string> known;
};

Installed& Current() {
  static Installed installed;
  return installed;
}

}  // namespace

void SetTranslator(Translator translator) {
  Installed& current = Current();
  const std::lock_guard<std::mutex> lock(current.mutex);
  current.translator = translator;
  current.known.clear();
}

std::string Tr(std::string_view context, std::string_view source) {
  Installed& current = Current();
  if (current.translator.load() == nullptr || source.empty()) return std::string(source);
  const std::lock_guard<std::mutex> lock(current.mutex);
  // Loaded again, as SetTranslator() may have run between the first test and the lock.
  const Translator translator = current.translator.load();
  if (!translator) return std::string(source);
  std::string key;
  key.reserve(context.size() + 1 + source.size());
  // The zero character keeps "ab" with "c" apart from "a" with "bc".
  key.append(context).append(1, '\0').append(source);
  auto it = current.known.find(key);
  // The lookup runs with the mutex held, so it must not call Tr() or SetTranslator() itself.
  if (it == current.known.end()) it = current.known.emplace(std::move(key), translator(context, source)).first;
  return it->second;
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const auto n = static_cast<size_t>(text[i + 1] - '1');
      // A number without a value stays as written: "%3" with two values remains "%3". Inserted
      // values are not searched again, and "%10" is the first value followed by 0.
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

#pragma once
// Texts shown to the user are written in Japanese, the design's language,
// and looked up in the catalogue of the language the program runs in. Two
// markers, both read by the catalogue tool (lupdate):
//
//   forms::Tr("Context", "日本語")      the text in the running language, now
//   forms::TrNoop("Context", "日本語")  the source text unchanged, for a table
//                                       that the form run time translates when
//                                       it shows it (design captions and menus
//                                       with the form's name as the context)
//
// No toolkit here: the form run time installs the lookup at start-up. Without
// one (rovantis-decode, the pure rules' tests) every text stays Japanese,
// which is also what machine output (record files, the clipboard's map
// command, JSON, kept settings) always uses.

#include <initializer_list>
#include <string>
#include <string_view>

namespace forms {

// The lookup: the text for `source` in `context`, or `source` itself.
using Translator = std::string (*)(std::string_view context, std::string_view source);

// Installs the lookup (nullptr: none, every text its source).
void SetTranslator(Translator translator);

std::string Tr(std::string_view context, std::string_view source);

constexpr std::string_view TrNoop(std::string_view /*context*/, std::string_view source) { return source; }

// `text` with %1 .. %9 replaced by `args` in order, so that a translation
// may move the values ("受信中 %1bps", "Receiving %1 bit/s").
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace forms

#pragma once
// What every text made from outside input must be, whatever the input: the
// bad-input tables and the fuzzers check the same rules.

#include <string>
#include <string_view>

namespace hardening {

// Well-formed UTF-8: no stray continuation byte, no cut or overlong
// sequence, no surrogate, nothing beyond U+10FFFF.
inline bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      cp = lead & 0x07;
    } else {
      return false;
    }
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

// Empty when `clipboard` is a well-formed map command: the clear line when
// `clearLine`, then one command that ends with the colour of the fix and CR
// LF, with no other line break and no NUL (the map program reads lines, and
// a NUL would end the text early). Otherwise what is wrong with it.
inline std::string MapCommandFault(std::string_view clipboard, bool clearLine, int valid) {
  constexpr std::string_view kClear = "ORD=CLS\r\n";
  if (clearLine) {
    if (!clipboard.starts_with(kClear)) return "current-position mode without the clear line";
    clipboard.remove_prefix(kClear.size());
  }
  if (!clipboard.ends_with("\r\n")) return "the command does not end with CR LF";
  clipboard.remove_suffix(2);
  if (clipboard.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    return "a line break or NUL inside the command";
  }
  const std::string_view colour = valid == 1 ? "/col=14" : "/col=12";
  if (!clipboard.ends_with(colour)) return "the colour does not follow the fix";
  if (clipboard != colour && !clipboard.starts_with("ORD=POI/ido=")) return "neither a point nor a colour alone";
  if (valid == 1 && clipboard == colour) return "a valid fix without its position";
  return {};
}

}  // namespace hardening

/*
 * Formats integers in SignedText's fixed buffer, from which both append functions copy into the
 * caller's string.
 */
#include "monitor/state/number_text.h"

#include <charconv>
#include <string_view>

namespace monitor {
namespace {

// A blank where a plus sign would stand, a minus sign, 19 digits.
constexpr std::size_t kNumberRoom = 24;

struct SignedText {
  char buffer[kNumberRoom];
  std::size_t length = 0;

  explicit SignedText(std::int64_t value) {
    char* start = buffer;
    // to_chars writes a minus sign itself, so only the blank is added here.
    if (value >= 0) *start++ = ' ';
    const auto result = std::to_chars(start, buffer + kNumberRoom, value);
    length = static_cast<std::size_t>(result.ptr - buffer);  // the room holds every int64
  }
  std::string_view View() const { return {buffer, length}; }
};

}  // namespace

void AppendSignedNumber(std::string& out, std::int64_t value) { out += SignedText(value).View(); }

void AppendFixedDigits(std::string& out, std::int64_t value, int width) {
  std::int64_t power = 1;
  for (int i = 0; i < width; ++i) power *= 10;
  // Kept as a named object because the view below points into its buffer. With width 2, 5 becomes
  // " 105" and leaves "05", while 123 becomes " 223" and leaves "23".
  const SignedText signedText(value + power);
  const std::string_view text = signedText.View();
  const auto keep = static_cast<std::size_t>(width);
  out += text.size() > keep ? text.substr(text.size() - keep) : text;
}

}  // namespace monitor

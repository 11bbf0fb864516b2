#include "monitor/display/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace monitor {
namespace {

TEST(Cp932Test, DecodesEveryKindOfByte) {
  struct Case {
    std::string bytes;
    std::string utf8;
  };
  const Case cases[] = {
      {"SONY01 $GPRMC,*6A", "SONY01 $GPRMC,*6A"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\\~", "\\~"},
      {"\xA1\xB1\xDF", "\uFF61\uFF71\uFF9F"},  // half-width katakana
      {"\x81\x60\x81\x7D", "\uFF5E\u00B1"},    // ～ ±
      {"\x88\x9F\x8C\x6F", "亜経"},
      {"\xF0\x40", "\uE000"},  // user-defined area
      {"\x80", "\uFFFD"},
      {"\xA0\xFD\xFE\xFF", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"12\x81", "12\uFFFD"},  // lead byte at the end
      {"\x81 m", "\uFFFD m"},  // lead byte before ASCII: ASCII kept
      {"\x81\x7F", "\uFFFD\x7F"},
      {"\x81\xB1", "\uFFFD\uFF71"},  // no pair: the katakana stands
      {"\x85\x40", "\uFFFD@"},       // unassigned pair
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const unsigned char b : c.bytes) shown += std::to_string(b) + " ";
    EXPECT_EQ(Cp932ToUtf8(c.bytes), c.utf8) << shown;
  }
}

TEST(Cp932Test, LongAsciiRunsAroundOtherBytes) {
  // The ASCII runs are copied eight bytes at a time: put a katakana at every
  // offset of such a block.
  for (std::size_t at = 0; at < 20; ++at) {
    std::string bytes(20, 'x');
    bytes[at] = '\xB1';
    std::string expected(20, 'x');
    expected.replace(at, 1, "\uFF71");
    EXPECT_EQ(Cp932ToUtf8(bytes), expected) << at;
  }
}

TEST(Cp932Test, AppendKeepsWhatIsThere) {
  std::string out = "text: ";
  AppendCp932AsUtf8(out, "\x88\xDC\x93\x78");
  EXPECT_EQ(out, "text: 緯度");
}

}  // namespace
}  // namespace monitor

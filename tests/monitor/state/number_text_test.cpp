/*
 * Checks two functions that append to a text: one writes a number behind a place for its sign, the
 * other a fixed count of digits.
 */
#include "monitor/state/number_text.h"

#include <gtest/gtest.h>

namespace monitor {
namespace {

TEST(NumberTextTest, SignedNumbersCarryABlankForTheirSign) {
  const std::pair<std::int64_t, const char*> cases[] = {{0, " 0"}, {25, " 25"}, {-3, "-3"}, {5200, " 5200"}};
  for (const auto& [value, expected] : cases) {
    std::string text = "x";
    AppendSignedNumber(text, value);
    EXPECT_EQ(text, std::string("x") + expected) << value;
  }
}

TEST(NumberTextTest, FixedDigitsKeepTheLastDigitsOfValuePlusPower) {
  struct Case {
    std::int64_t value;
    int width;
    const char* expected;
  };
  // Ten to the power of the width is added before the last digits are taken: 123 in two digits
  // gives 223, so "23", and -5 gives 95.
  const Case cases[] = {{5, 2, "05"},  {0, 2, "00"},    {59, 2, "59"},     {123, 2, "23"},
                        {7, 3, "007"}, {139, 3, "139"}, {2000, 4, "2000"}, {-5, 2, "95"}};
  for (const Case& c : cases) {
    std::string text;
    AppendFixedDigits(text, c.value, c.width);
    EXPECT_EQ(text, c.expected) << c.value << " width " << c.width;
  }
}

}  // namespace
}  // namespace monitor

/*
 * Two tables of texts pin how decimal numbers are read. ReadDecimal takes the number at the front
 * of a text and reports its parts as integers with the length used, so other text may follow it.
 * DecimalValue and WholeValue take a complete field and give no value when anything but the number
 * is left in it.
 */
#include "monitor/state/decimal_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace monitor {
namespace {

TEST(DecimalReaderTest, ReadsTheLeadingNumberExactly) {
  struct Row {
    std::string text;
    Sign sign;
    bool hasDigits;
    bool negative;
    std::int64_t whole;
    // The digits after the point as an integer: "4807.038" gives 38, and the 3 in fractionDigits
    // is what tells .038 from .38.
    std::int64_t fraction;
    int fractionDigits;
    // Characters used, counting sign, point, leading zeros and digits past the 15 kept; 0 when no
    // digit is found, even for "-" or ".".
    std::size_t length;
    bool exact;
  };
  const Row rows[] = {
      {"4807.038", Sign::Refused, true, false, 4807, 38, 3, 8, true},
      {"4807.038abc", Sign::Refused, true, false, 4807, 38, 3, 8, true},
      {"0003539.491", Sign::Refused, true, false, 3539, 491, 3, 11, true},
      {"4807.", Sign::Refused, true, false, 4807, 0, 0, 5, true},
      {".5", Sign::Refused, true, false, 0, 5, 1, 2, true},
      {".", Sign::Refused, false, false, 0, 0, 0, 0, true},
      {"-12.5", Sign::Allowed, true, true, 12, 5, 1, 5, true},
      {"-12.5", Sign::Refused, false, false, 0, 0, 0, 0, true},
      {"-", Sign::Allowed, false, false, 0, 0, 0, 0, true},
      {"", Sign::Allowed, false, false, 0, 0, 0, 0, true},
      {"abc", Sign::Allowed, false, false, 0, 0, 0, 0, true},
      {"1234567890123456789", Sign::Refused, true, false, 123456789012345, 0, 0, 19, false},
      {"1.1234567890123456", Sign::Refused, true, false, 1, 123456789012345, 15, 18, false},
  };
  for (const Row& r : rows) {
    const DecimalNumber n = ReadDecimal(r.text, r.sign);
    EXPECT_EQ(n.hasDigits, r.hasDigits) << r.text;
    EXPECT_EQ(n.negative, r.negative) << r.text;
    EXPECT_EQ(n.whole, r.whole) << r.text;
    EXPECT_EQ(n.fraction, r.fraction) << r.text;
    EXPECT_EQ(n.fractionDigits, r.fractionDigits) << r.text;
    EXPECT_EQ(n.length, r.length) << r.text;
    EXPECT_EQ(n.exact, r.exact) << r.text;
  }
  // The fraction is scaled to the digits asked for: 25 with two digits becomes 2500 in four, and
  // 2599 with four digits becomes 25 in two.
  EXPECT_EQ(ReadDecimal("1.25", Sign::Refused).FractionIn(4), 2500);
  EXPECT_EQ(ReadDecimal("1.2599", Sign::Refused).FractionIn(2), 25);  // cut, not rounded
}

TEST(DecimalReaderTest, AFieldIsANumberOnlyWhenNothingElseIsInIt) {
  struct Row {
    std::string field;
    std::optional<double> value;
    std::optional<int> whole;
  };
  const Row rows[] = {
      {"45.0", 45.0, std::nullopt},
      {" 00040", 40.0, 40},
      {"-12.3", -12.3, std::nullopt},
      {"07", 7.0, 7},
      {"1.", 1.0, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"1.2.3", std::nullopt, std::nullopt},
      {"12a", std::nullopt, std::nullopt},
      {"1e5", std::nullopt, std::nullopt},
      {"+5", std::nullopt, std::nullopt},
  };
  for (const Row& r : rows) {
    // The doubles are compared exactly, so "-12.3" must give the same double as the literal.
    EXPECT_EQ(DecimalValue(r.field), r.value) << r.field;
    // A point alone rules out a whole number: "1." reads as 1.0 but has no whole value.
    EXPECT_EQ(WholeValue(r.field), r.whole) << r.field;
  }
}

}  // namespace
}  // namespace monitor

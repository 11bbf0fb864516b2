/*
 * Checks that a map plot command yields a six-character grid locator behind a blank, and that a
 * missing position counts as zero degrees.
 */
#include "monitor/display/grid_locator.h"

#include <gtest/gtest.h>

namespace monitor {
namespace {

TEST(GridLocatorTest, LocatorOfAPlotCommand) {
  // Longitude 139'44'28 plus 180 is 319.74: 15 fields of 20 degrees (P), 9 squares of 2, then 20
  // twelfths (U).
  const std::pair<const char*, const char*> cases[] = {
      {"ORD=POI/ido=35'39'29'0/kei=139'44'28'0", " PM95UP"},
      {"ORD=POI/ido=00'00'00'0/kei=000'00'00'0", " JJ00AA"},
      {"ORD=POI/ido=35'39'29'5/kei=139'44'28'3/tex=12:34", " PM95UP"},  // the label is not read
      {"ORD=POI/ido=89'59'59'9/kei=179'59'59'9", " RR99XX"},
      {"ORD=POI/ido=51'28'38'0/kei=000'00'05'3", " JO01AL"},
      {"ORD=POI/ido= 5'0 '  '0/kei=  9'xx'05'3", " JJ45MA"},  // blanks lead, garbage counts 0
      {"ORD=POI", " JJ00AA"},
      {"", " JJ00AA"},
  };
  for (const auto& [command, locator] : cases) {
    EXPECT_EQ(GridLocator(command), locator) << command;
  }
}

}  // namespace
}  // namespace monitor

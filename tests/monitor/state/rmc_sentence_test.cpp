#include "monitor/state/rmc_sentence.h"

#include <gtest/gtest.h>

#include <string>

namespace monitor {
namespace {

TEST(RmcSentenceTest, CompletenessFollowsTheCommasFound) {
  struct Case {
    const char* sentence;
    int fields;
    bool complete;
    bool valid;
  };
  const Case cases[] = {
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", 11, true, true},
      {"$GPRMC,123519.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A*3C", 11, true, true},
      {"$GPRMC,123519.00,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A,V*2B", 11, true, true},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1*6a", 10, true, true},
      {"$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394*6A", 9, false, false},
      {"$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", 11, true, false},
      {"$GPRMC,123519,,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A", 11, true, false},
      {"$GPRMC,123519,A ,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W", 11, true, false},
      {"$GPRMC,,A,,,,,,,,,", 11, true, true},
      {"$GPRMC", 0, false, false},
      {"", 0, false, false},
  };
  for (const Case& c : cases) {
    const nmea::Sentence sentence = nmea::Parse(c.sentence);
    EXPECT_EQ(rmc::FieldCount(sentence), c.fields) << c.sentence;
    EXPECT_EQ(rmc::Complete(sentence), c.complete) << c.sentence;
    EXPECT_EQ(rmc::Valid(sentence), c.valid) << c.sentence;
  }
}

TEST(RmcSentenceTest, FieldsAreTheTextsBetweenCommas) {
  const nmea::Sentence s = nmea::Parse("$GPRMC,123519,A,,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
  EXPECT_EQ(rmc::Field(s, 1), "$GPRMC");
  EXPECT_EQ(rmc::Field(s, rmc::kTimeField), "123519");
  EXPECT_EQ(rmc::Field(s, rmc::kLatitudeField), "");
  EXPECT_EQ(rmc::Field(s, rmc::kLongitudeField), "01131.000");
  EXPECT_EQ(rmc::Field(s, rmc::kDateField), "230394");
  EXPECT_EQ(rmc::Field(s, 11), "003.1");
  EXPECT_EQ(rmc::Field(s, 12), "");  // the text after the last comma is never a field
  EXPECT_EQ(s[12], "W");             // though the parsed sentence holds it
  // Ten commas: the eleventh field is the text after the last one, not a field.
  EXPECT_EQ(rmc::Field(nmea::Parse("$GPRMC,1,A,,,,,,,230394,003.1*6a"), 11), "");
}

TEST(RmcSentenceTest, PositionSecondsRoundsToTheNearestSecond) {
  struct Case {
    std::string field;
    std::int64_t seconds;
  };
  const Case cases[] = {
      {"3539.491", 35 * 3600 + 39 * 60 + 29},       // 29.46 s
      {"13944.47", 139 * 3600 + 44 * 60 + 28},      // 28.2 s
      {"3539.49", 35 * 3600 + 39 * 60 + 29},        // 2 decimals: 29.4 s
      {"3539.4917", 35 * 3600 + 39 * 60 + 30},      // 4 decimals: 29.502 s
      {"3539.49166666", 35 * 3600 + 39 * 60 + 29},  // 8 decimals: 29.4999996 s
      {"3539.49166667", 35 * 3600 + 39 * 60 + 30},  // 29.5000002 s
      {"3539.475", 35 * 3600 + 39 * 60 + 29},       // exactly 28.5 s: half up
      {"3539.9999", 35 * 3600 + 40 * 60},           // 59.994 s carries into the minute
      {"3559.9999", 36 * 3600},                     // and on into the degree
      {"4807.038abc", 48 * 3600 + 7 * 60 + 2},      // 2.28 s
      {"4807.", 48 * 3600 + 7 * 60},
      {".5", 30},
      {"", 0},
      {"abc", 0},
      {"-3539.491", 0},
      {std::string("48\0"
                   "07.038",
                   9),
       48 * 60},                                                           // stops at the NUL: 48 minutes
      {"99999999999999999999999.9", 9999999999999 * 3600 + 99 * 60 + 54},  // kept to 15 digits
      {"0003539.491", 35 * 3600 + 39 * 60 + 29},                           // leading zeros are no digits kept
      {"000000000000000000003539.491", 35 * 3600 + 39 * 60 + 29},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rmc::PositionSeconds(c.field), c.seconds) << c.field;
  }
}

}  // namespace
}  // namespace monitor

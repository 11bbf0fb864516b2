/*
 * Checks how a 13-character time field becomes display text and how the converted time leads to a
 * clock setting. FormatTimeField builds the text and, when Japan time is switched on, a conversion
 * with the time and a setClock flag. ClockSettingFor then turns that conversion, the line's
 * fraction and the last setting into the UTC instant to set, or into nothing. The flag says that
 * the moment is suitable; the check against the last setting comes in the second step.
 */
#include "monitor/display/time_field.h"

#include <gtest/gtest.h>

#include <string>

namespace monitor {
namespace {

struct TimeCase {
  // Year, month and day, then one character for source and weekday, then hours, minutes and
  // seconds. In 9506121030405 the middle 1 means UTC and Monday; a 7 there means UTC with no
  // weekday.
  std::string field;
  int jst;
  // Only its century is used: 95 is 1995 in a run of 1999 and 2095 in a run of 2025.
  int year;  // the run time's current year
  std::string text;
};

TEST(TimeFieldTest, TextsAsReceivedAndInJapanTime) {
  const TimeCase cases[] = {
      {"950612a030405", 0, 1999, "GPS: 1995/06/12 (SUN) 03:04:05"},
      {"950612B030405", 0, 1999, "MAN: 1995/06/12 (MON) 03:04:05"},
      {"950612G030405", 0, 1999, "MAN: 1995/06/12 (SAT) 03:04:05"},
      {"9506121030405", 0, 1999, "UTC: 1995/06/12 (MON) 03:04:05"},
      {"9506127030405", 0, 1999, "UTC: 1995/06/12     03:04:05"},
      {"9506127030405", 0, 2025, "UTC: 2095/06/12     03:04:05"},  // the century is today's
      {"950612H030405", 0, 1999, "???: 1995/06/12     03:04:05"},  // no such source
      {"950612h030405", 0, 1999, "???: 1995/06/12     03:04:05"},
      {"9506128030405", 0, 1999, "???: 1995/06/12     03:04:05"},
      {"9506", 0, 1999, "???: 1995/06/     ::"},  // cut short: what there is
      {"", 0, 1999, "???: 19//     ::"},
      {"95061\xB1"
       "7ab\x81"
       "405",
       0, 1999, "UTC: 1995/06/1\uFF71     ab:\uFFFD4:05"},
      // Japan time: UTC + 9 hours, W not used.
      {"950612a030405", 1, 1999, "JST: 1995/06/12 (月曜日) 12:04:05"},
      {"9506127200000", 1, 1999, "JST: 1995/06/13 (火曜日) 05:00:00"},  // across midnight
      {"9506307160000", 1, 1999, "JST: 1995/07/01 (土曜日) 01:00:00"},  // month end
      {"9912317150000", 1, 1999, "JST: 2000/01/01 (土曜日) 00:00:00"},  // year end
      {"9912317150000", 1, 2025, "JST: 2100/01/01 (金曜日) 00:00:00"},
      {"0002287200000", 1, 2000, "JST: 2000/02/29 (火曜日) 05:00:00"},  // leap day
      {"0002287200000", 1, 2100, "JST: 2100/03/01 (月曜日) 05:00:00"},  // no leap day
      // Japan time of something that is no date and time.
      {"0002297000000", 1, 2100, "JST: ??????"},
      {"9513127000000", 1, 1999, "JST: ??????"},
      {"9506007000000", 1, 1999, "JST: ??????"},
      {"9506127240000", 1, 1999, "JST: ??????"},
      {"9506127006000", 1, 1999, "JST: ??????"},
      {"9506127000060", 1, 1999, "JST: ??????"},
      {"95O6127000000", 1, 1999, "JST: ??????"},
      {"950612700 000", 1, 1999, "JST: ??????"},
      {"950612700000", 1, 1999, "JST: ??????"},
      {"", 1, 1999, "JST: ??????"},
  };
  for (const TimeCase& c : cases) {
    Settings settings;
    settings.JstDisplay = c.jst;
    const TimeFieldText result = FormatTimeField(c.field, settings, DecodeContext(c.year));
    EXPECT_EQ(result.text, c.text) << c.field << " jst " << c.jst << " in " << c.year;
    // A converted time is present exactly when Japan time was asked for and worked out, so callers
    // can rely on it instead of comparing texts.
    EXPECT_EQ(result.conversion.jst.has_value(), c.jst == 1 && c.text != "JST: ??????") << c.field;
  }
}

TEST(TimeFieldTest, JapanTimeIsKeptForTheNextLine) {
  Settings settings;
  settings.JstDisplay = 1;
  const TimeFieldText result = FormatTimeField("9506127200102", settings, DecodeContext(1999));
  ASSERT_TRUE(result.conversion.jst.has_value());
  // 20:01:02 UTC plus 9 hours is 29:01:02, so 05:01:02 on the next day.
  EXPECT_EQ(*result.conversion.jst, (forms::DateTime{1995, 6, 13, 5, 1, 2}));
  settings.JstDisplay = 0;
  // With Japan time off there is no converted time, even for a good field.
  EXPECT_FALSE(FormatTimeField("9506127200102", settings, DecodeContext(1999)).conversion.jst);
}

TEST(TimeFieldTest, ClockIsSetOnTheHourFromLiveDataOnly) {
  struct Case {
    const char* field;
    int jst;
    int setPcClock;
    int playback;
    bool sets;
  };
  // The fields are in UTC. The flag needs minute 0 and second 0 or 1, both settings on and no
  // playback; the hour itself does not matter. A second of 60 gives no time at all and so no
  // setting.
  const Case cases[] = {
      {"9506127150000", 1, 1, 0, true},  // 00:00:00 JST of the next day
      {"9506127150001", 1, 1, 0, true},  // the hour's second second: its first line may be lost
      {"9506127150002", 1, 1, 0, false}, {"9506127155900", 1, 1, 0, false},
      {"9506127030000", 1, 1, 0, true},                                      // 12:00:00 JST: every hour
      {"9506127150000", 1, 1, 1, false},                                     // never in playback
      {"9506127150000", 1, 0, 0, false}, {"9506127150000", 0, 1, 0, false},  // only with Japan time
      {"9506127150060", 1, 1, 0, false},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.JstDisplay = c.jst;
    settings.SetPcClock = c.setPcClock;
    DecodeContext context(1999);
    context.PlaybackActive = c.playback;
    const TimeFieldText result = FormatTimeField(c.field, settings, context);
    EXPECT_EQ(result.conversion.setClock, c.sets)
        << c.field << " jst " << c.jst << " clock " << c.setPcClock << " playback " << c.playback;
  }
  Settings settings;
  settings.JstDisplay = 1;
  settings.SetPcClock = 1;
  const TimeFieldText result = FormatTimeField("9506127150000", settings, DecodeContext(1999));
  EXPECT_EQ(result.conversion.jst, (forms::DateTime{1995, 6, 13, 0, 0, 0}));
}

// Once per whole hour, to the line's own instant with its fraction.
TEST(TimeFieldTest, TheClockIsSetOncePerHourToTheInstantWithItsFraction) {
  using std::chrono::milliseconds;
  // Builds a UTC instant on the test's day; the Japan times in the table are 9 hours ahead, so
  // 12:00 there is at(3, ...).
  const auto at = [](int hour, int minute, int second, int ms) {
    return ClockInstant{forms::ToSysSeconds({1995, 6, 12, hour, minute, second})} + milliseconds{ms};
  };
  struct Case {
    const char* name;
    forms::DateTime jst;
    int fraction;
    // The instant of the last setting in UTC; no value when the clock has not been set yet.
    std::optional<ClockInstant> last;
    std::optional<ClockInstant> set;  // UTC
  };
  // What counts is whether the last setting lies in the same hour, not whether it is earlier. A
  // last setting at 04:00:01 does not block one at 03:00:00, or a clock that went back would stay
  // unset until it caught up.
  const Case cases[] = {
      {"the first line of the hour", {1995, 6, 12, 12, 0, 0}, 0, std::nullopt, at(3, 0, 0, 0)},
      {"with its fraction", {1995, 6, 12, 12, 0, 0}, 300, std::nullopt, at(3, 0, 0, 300)},
      {"in the second second", {1995, 6, 12, 12, 0, 1}, 900, at(2, 0, 0, 0), at(3, 0, 1, 900)},
      {"set already this hour", {1995, 6, 12, 12, 0, 0}, 100, at(3, 0, 0, 0), std::nullopt},
      {"set already this hour, later", {1995, 6, 12, 12, 0, 1}, 0, at(3, 0, 0, 900), std::nullopt},
      {"set in the hour before", {1995, 6, 12, 12, 0, 0}, 0, at(2, 0, 0, 0), at(3, 0, 0, 0)},
      {"set in a later hour (the clock went back)", {1995, 6, 12, 12, 0, 0}, 0, at(4, 0, 1, 0), at(3, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    const TimeConversion conversion{c.jst, true};
    EXPECT_EQ(ClockSettingFor(conversion, milliseconds{c.fraction}, c.last), c.set) << c.name;
    // Without the flag nothing is set, even when no earlier setting stands in the way.
    EXPECT_EQ(ClockSettingFor({c.jst, false}, milliseconds{c.fraction}, std::nullopt), std::nullopt) << c.name;
  }
}

}  // namespace
}  // namespace monitor

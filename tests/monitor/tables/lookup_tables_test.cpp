/*
 * Checks the fixed text tables and the start values that go with them. Entry turns a letter code
 * into an index by subtracting the table's first code, and gives nothing outside the table; other
 * tables are indexed directly. ToCp932 encodes the UTF-8 texts so that their widths can be counted
 * in code page bytes, and Cp932ToUtf8 brings them back for the round trip. The last test fills
 * settings and state with other values and lets InitTables reset them.
 */
#include "monitor/tables/lookup_tables.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <string_view>

#include "monitor/display/cp932.h"
#include "monitor/state/monitor_state.h"
#include "monitor/state/settings.h"
#include "tests/support/settings_printer.h"

namespace monitor {
namespace {

// The text in the receiver's code page, as the windows' widths count it.
std::string ToCp932(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  // EXPECT and not ASSERT, here and below: ASSERT returns without a value, which a function
  // returning a string cannot do.
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // Room enough for any text: a character takes at most two bytes in the code page and at least
  // one in UTF-8.
  std::string out(utf8.size() * 2 + 4, '\0');
  // iconv takes a pointer to non-const input, though it only reads the text.
  char* inPtr = const_cast<char*>(utf8.data());
  char* outPtr = out.data();
  std::size_t inLeft = utf8.size();
  std::size_t outLeft = out.size();
  // iconv moves both pointers on and counts both lengths down, so outLeft ends as the unused part
  // of the buffer.
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // A character that the code page lacks makes iconv return -1; the handle is already closed by
  // then.
  EXPECT_NE(result, static_cast<std::size_t>(-1)) << utf8;
  out.resize(out.size() - outLeft);
  return out;
}

TEST(LookupTablesTest, FirstAndLastEntries) {
  EXPECT_EQ(Entry(DatumNames, 'A', 'A'), "WGS-84");
  EXPECT_EQ(Entry(DatumNames, 'Z', 'A'), "CORREGO ALEGRE");
  EXPECT_EQ(Entry(CountRangeTexts, 'A', 'A'), "1");
  EXPECT_EQ(Entry(CountRangeTexts, 'Q', 'A'), "100～");
  EXPECT_EQ(ElevationRanges[0][0], "  0ﾟ～+ 5ﾟ");
  EXPECT_EQ(ElevationRanges[1][9], "-86ﾟ～-90ﾟ");
  EXPECT_EQ(AzimuthRanges[0][0], "  0ﾟ～±5ﾟ");
  EXPECT_EQ(AzimuthRanges[1][17], "±175ﾟ～180ﾟ");
  EXPECT_EQ(WeekdayNames[0][0], "SUN");
  EXPECT_EQ(WeekdayNames[1][6], "土");
  // Each language row has an eighth, empty entry after its seven days.
  EXPECT_EQ(WeekdayNames[0][7], "");
  EXPECT_EQ(WeekdayNames[1][7], "");
  EXPECT_EQ(SatelliteStatusTexts.front(), "衛星探査中");
  EXPECT_EQ(SatelliteStatusTexts.back(), "衛星使用中");
  EXPECT_EQ(ReceiverCommandNames.front(), "@PT");
  EXPECT_EQ(ReceiverCommandNames.back(), "@LS");
  EXPECT_EQ(ReceiverCommandNames[kDmsCommand], "@DMS");
}

TEST(LookupTablesTest, EveryDatumNameUnderItsCode) {
  // Every code reads its own entry of the one table; the spot checks above
  // and below pin the texts.
  ASSERT_EQ(DatumNames.size(), 26u);
  for (std::size_t i = 0; i < DatumNames.size(); ++i) {
    const auto code = static_cast<unsigned char>('A' + i);
    EXPECT_EQ(Entry(DatumNames, code, 'A'), DatumNames[i]) << "code " << code;
  }
  EXPECT_EQ(Entry(DatumNames, 'B', 'A'), "TOKYO");
  EXPECT_EQ(Entry(DatumNames, 'O', 'A'), "ORDNANCE SURVEY OF GREAT BRITAIN 1936");
}

TEST(LookupTablesTest, DuplicatedDatumNamesKeepTheirOwnCodes) {
  EXPECT_EQ(Entry(DatumNames, 'I', 'A'), "INDIAN");
  EXPECT_EQ(Entry(DatumNames, 'J', 'A'), "INDIAN");
  EXPECT_EQ(Entry(DatumNames, 'P', 'A'), "NAHRWAN");
  EXPECT_EQ(Entry(DatumNames, 'Q', 'A'), "NAHRWAN");
  EXPECT_EQ(Entry(DatumNames, 'K', 'A'), "KERTAU 1948");
  EXPECT_EQ(Entry(DatumNames, 'R', 'A'), "OLD EGYPTIAN");
}

TEST(LookupTablesTest, CodesOutsideATableHaveNoEntry) {
  EXPECT_EQ(Entry(DatumNames, 'Z' + 1, 'A'), std::nullopt);
  // One below the first code must not wrap round to a valid index.
  EXPECT_EQ(Entry(DatumNames, 'A' - 1, 'A'), std::nullopt);
  EXPECT_EQ(Entry(CountRangeTexts, 'R', 'A'), std::nullopt);
  EXPECT_EQ(Entry(CountRangeTexts, 0xFF, 'A'), std::nullopt);
  EXPECT_EQ(Entry(CountRangeTexts, 0, 'A'), std::nullopt);
}

TEST(LookupTablesTest, RangeTextsHaveTheirFixedByteWidthsInCodePage932) {
  // The degree mark takes one byte and the tilde and plus-minus sign two each. "+96ﾟ～+105ﾟ" is
  // therefore 4 + 2 + 5 = 11 bytes, and "±175ﾟ～180ﾟ" is 6 + 2 + 4 = 12.
  for (std::size_t row = 0; row < 2; ++row) {
    for (const std::string_view text : ElevationRanges[row]) {
      EXPECT_EQ(ToCp932(text).size(), 10u) << text;
    }
    for (const std::string_view text : AzimuthRanges[row]) {
      const std::size_t width = ToCp932(text).size();
      EXPECT_GE(width, 10u) << text;
      EXPECT_LE(width, 12u) << text;
    }
  }
  EXPECT_EQ(ToCp932(AzimuthRanges[0][10]).size(), 11u);  // "+96ﾟ～+105ﾟ"
  EXPECT_EQ(ToCp932(AzimuthRanges[1][17]).size(), 12u);  // "±175ﾟ～180ﾟ"
  EXPECT_EQ(ToCp932(AzimuthRanges[0][11]).size(), 12u);  // "+106ﾟ～+115ﾟ"
  // The marks are the code page's own characters.
  EXPECT_EQ(ToCp932("ﾟ"), "\xDF");
  EXPECT_EQ(ToCp932("～"), "\x81\x60");
  EXPECT_EQ(ToCp932("±"), "\x81\x7D");
}

// Every table text is what the receiver's bytes decode to: no look-alike
// characters (a wave dash for the full-width tilde) that would encode to
// the same bytes but show differently.
TEST(LookupTablesTest, TextsSurviveTheTripThroughCodePage932) {
  // Comparing after the way back catches a look-alike, which the encoded bytes alone would not
  // show.
  const auto check = [](std::string_view text) { EXPECT_EQ(Cp932ToUtf8(ToCp932(text)), text) << text; };
  for (const auto& row : WeekdayNames)
    for (const std::string_view t : row) check(t);
  for (const std::string_view t : CountRangeTexts) check(t);
  for (const std::string_view t : DatumNames) check(t);
  for (const auto& row : ElevationRanges)
    for (const std::string_view t : row) check(t);
  for (const auto& row : AzimuthRanges)
    for (const std::string_view t : row) check(t);
  for (const std::string_view t : SatelliteStatusTexts) check(t);
}

TEST(LookupTablesTest, InitTablesGivesTheStartValues) {
  // Each value here differs from its start value below, so a field that InitTables leaves alone
  // fails the comparison.
  Settings settings{"COM3:", "4800", 1, 1, 1, 0, 1, 1, 1, 499, 10};
  MonitorState state;
  state.PlaybackActive = 1;
  state.RecordingActive = 1;
  // Three different counts, so that a reset of the wrong counter shows.
  state.LineCounters = {7, 8, 9};
  InitTables(settings, state);
  const Settings start{"COM1:", "9600", 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(settings, start);
  EXPECT_EQ(state.PlaybackActive, 0);
  EXPECT_EQ(state.RecordingActive, 0);
  EXPECT_EQ(state.LineCounters[kLinesSkipped], 0);
  EXPECT_EQ(state.LineCounters[kLinesStored], 8);  // the record file handling owns these
  EXPECT_EQ(state.LineCounters[kLinesReceived], 9);
  // A fresh state already holds the same values.
  EXPECT_EQ(Settings{}, start);
  // No time has been seen yet, which is kept apart from any real time by an empty optional.
  EXPECT_FALSE(MonitorState{}.LastJstTime.has_value());
}

}  // namespace
}  // namespace monitor

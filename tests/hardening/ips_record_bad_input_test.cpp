// IPS-3000 records of every length and with every byte in every coded
// position: the decisions never read outside the line, and each code gives
// its table text or the text the decoding core documents for an unknown one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "monitor/display/colour.h"
#include "monitor/display/line_decisions.h"
#include "monitor/display/satellite_table.h"
#include "monitor/receiver/line_assembler.h"
#include "monitor/state/receiver_kind.h"
#include "monitor/tables/lookup_tables.h"
#include "tests/hardening/safe_text.h"

namespace {

using monitor::DecodeContext;
using monitor::LineResult;
using monitor::Settings;

constexpr int kYear = 1999;
constexpr std::size_t kNone = ~std::size_t{0};

// A real-looking record: N 35 39 29.5, E 139 44 28.3, GPS time, DOP "E",
// datum "A", eight channel groups, TCXO "C", mode ":" (above "9").
constexpr std::string_view kRecordText =
    "SONY01950612a030405N3539295E1394428300123045090950612a030406E7A"
    "AAAFAhjrEZBCDFCEEEFDGHIBEKJKCFMaqDGXjrAH"
    "C00:0";
static_assert(kRecordText.size() == 108);
const std::string kRecord(kRecordText);

std::string Hex(unsigned byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

std::string WithByte(std::string record, std::size_t position, unsigned byte) {
  record[position - 1] = static_cast<char>(byte);
  return record;
}

// The rules that hold for any line handed to the IPS-3000 decisions.
void ExpectSafe(const std::string& line, const Settings& settings, const LineResult& r) {
  EXPECT_EQ(r.valid, line.size() >= 20 && line[19] == 'N' ? 1 : 0);
  ASSERT_TRUE(r.clipboard.has_value());
  EXPECT_EQ(hardening::MapCommandFault(*r.clipboard, settings.MapClearEachFix == 1, r.valid), "");
  EXPECT_EQ(r.locator.has_value(), r.valid == 1);
  EXPECT_TRUE(hardening::IsUtf8(r.lineText));
  EXPECT_TRUE(hardening::IsUtf8(*r.clipboard));
  for (const std::string& item : r.items) EXPECT_TRUE(hardening::IsUtf8(item)) << item;
  for (const auto& channel : r.satellites) {
    for (const std::string& text : channel) EXPECT_TRUE(hardening::IsUtf8(text)) << text;
  }
}

TEST(IpsRecordBadInput, EveryLengthFrom0To300WithAndWithoutTheMark) {
  Settings settings;
  settings.ShowErrorData = 1;  // the position is copied for every line
  // Lines cut from a stream of records, as a damaged delivery would give.
  std::string stream;
  while (stream.size() < 300) stream += kRecord + "\r\n";
  const LineResult whole = monitor::DecodeIpsLine(kRecord, settings, DecodeContext(kYear));
  for (const bool marked : {true, false}) {
    std::string source = stream;
    if (!marked) source.replace(0, 4, "sony");
    for (std::size_t length = 0; length <= 300; ++length) {
      const std::string line = source.substr(0, length);
      SCOPED_TRACE((marked ? "with the mark, length " : "without the mark, length ") + std::to_string(length));
      const LineResult r = monitor::DecodeIpsLine(line, settings, DecodeContext(kYear));
      ExpectSafe(line, settings, r);
      if (length >= kRecord.size()) {
        // Bytes after position 108 are never read.
        EXPECT_EQ(r.items, whole.items);
        EXPECT_EQ(r.satellites, whole.satellites);
        EXPECT_EQ(r.clipboard, whole.clipboard);
        EXPECT_EQ(r.locator, whole.locator);
        EXPECT_EQ(r.colours, whole.colours);
        continue;
      }
      // A code beyond the end of the line is an unknown code.
      if (length < 61) {
        EXPECT_EQ(r.items[7], std::string(monitor::kUnknownText) + " ");
      }
      if (length < 63) {
        EXPECT_EQ(r.items[9], " " + std::string(monitor::kUnknownText));
      }
      if (length < 104) {
        EXPECT_EQ(r.items[10], " ");
      }
      if (length < 107) {
        EXPECT_EQ(r.items[11], " DMD");
      }
      for (int k = 0; k < monitor::kChannelCount; ++k) {
        if (length >= static_cast<std::size_t>(63 + 5 * k + 4)) continue;  // the status letter is there
        EXPECT_EQ(r.satellites[static_cast<std::size_t>(k)][monitor::kStatusRow], monitor::kUnknownText) << k;
        EXPECT_EQ(r.colours.channels[static_cast<std::size_t>(k)], monitor::shade::kLightGrey) << "channel " << k;
      }
    }
  }
}

// Reception hands a line to the IPS-3000 decisions only when it is a whole
// record: "SONY" and 108 characters before CR LF.
TEST(IpsRecordBadInput, EveryRecordLengthThroughReception) {
  std::string bodies;
  while (bodies.size() < 300) bodies += kRecord;  // no CR inside
  const LineResult whole = monitor::DecodeIpsLine(kRecord + "\r\n", Settings{}, DecodeContext(kYear));
  for (const bool marked : {true, false}) {
    for (std::size_t length = 0; length <= 300; ++length) {
      SCOPED_TRACE((marked ? "with the mark, length " : "without the mark, length ") + std::to_string(length));
      std::string body = bodies.substr(0, length);
      if (!marked && length > 0) body[0] = 's';
      const std::string block = body + "\r\n" + kRecord.substr(0, 40);
      monitor::LineAssembler reception;
      reception.Feed("\r\n");  // the end of an earlier line
      reception.Feed(block);
      const std::string line = reception.Take().value_or("");
      // A line starts at its last mark: what came before belongs to a record
      // cut short. No bytes before the line end are no line.
      const std::size_t start = body.rfind("SONY");
      const std::string from = start == std::string::npos ? body : body.substr(start);
      EXPECT_EQ(line, from.empty() ? "" : from + "\r\n");
      const bool record = from.size() == kRecord.size() && from.starts_with("SONY");
      EXPECT_EQ(monitor::ClassifyReceivedLine(line), record ? monitor::LineKind::Ips : monitor::LineKind::Other);
      if (!record) continue;
      const LineResult r = monitor::DecodeIpsLine(line, Settings{}, DecodeContext(kYear));
      ExpectSafe(std::string(line), Settings{}, r);
      EXPECT_EQ(r.items, whole.items);
      EXPECT_EQ(r.clipboard, whole.clipboard);
    }
  }
}

// Japan time mode needs no weekday code: every W gives the same text.
TEST(IpsRecordBadInput, EveryWeekdayCodeInBothTimeFields) {
  struct Source {
    char first, last;
    const char* label;
    int weekdayOfFirst;
  };
  const Source sources[] = {{'A', 'G', "MAN", 0}, {'a', 'g', "GPS", 0}, {'0', '7', "UTC", 0}};
  Settings jst;
  jst.JstDisplay = 1;
  for (const auto& [position, item, clock, japan_clock] :
       {std::tuple{13u, 2u, "03:04:05", "12:04:05"}, std::tuple{54u, 6u, "03:04:06", "12:04:06"}}) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      SCOPED_TRACE("position " + std::to_string(position) + ", W " + Hex(byte));
      const std::string record = WithByte(kRecord, position, byte);
      std::string label = "???";
      std::string weekday;  // none
      for (const Source& s : sources) {
        if (byte >= static_cast<unsigned char>(s.first) && byte <= static_cast<unsigned char>(s.last)) {
          label = s.label;
          weekday = monitor::WeekdayNames[0][byte - static_cast<unsigned char>(s.first)];
        }
      }
      const std::string expected =
          " " + label + ": 1995/06/12" + (weekday.empty() ? "     " : " (" + weekday + ") ") + clock;
      const LineResult utc = monitor::DecodeIpsLine(record, Settings{}, DecodeContext(kYear));
      ExpectSafe(record, Settings{}, utc);
      EXPECT_EQ(utc.items[item], expected);
      const LineResult japan = monitor::DecodeIpsLine(record, jst, DecodeContext(kYear));
      EXPECT_EQ(japan.items[item], std::string(" JST: 1995/06/12 (月曜日) ") + japan_clock);
    }
  }
}

// One row per coded position: which text it decides and what each byte
// gives there. Everything else must stay as for the unchanged record. A
// position read through a lookup table is checked against that table for
// every byte; one read by a rule of its own has literal cases at the edges
// of its ranges and beyond them.
TEST(IpsRecordBadInput, EveryByteInEveryCodedPosition) {
  using Expected = std::function<std::string(unsigned char)>;
  using Cases = std::vector<std::pair<unsigned char, std::string>>;
  const auto in = [](unsigned char c, char first, char last) { return c >= first && c <= last; };
  struct Row {
    std::string name;
    std::size_t position;
    std::size_t item;                  // the display item it decides, or
    std::size_t channel = 0, row = 0;  // the satellite text (item kNone)
    Expected expected;                 // from the table, for every byte; or
    Cases cases = {};                  // literal, for these bytes
    std::string Text(const LineResult& r) const { return item != kNone ? r.items[item] : r.satellites[channel][row]; }
  };
  std::vector<Row> rows = {
      {"DOP", 61, 7, 0, 0,
       [&](unsigned char c) {
         return std::string(in(c, 'A', 'Q') ? monitor::CountRangeTexts[c - 'A'] : monitor::kUnknownText) + " ";
       }},
      {"datum", 63, 9, 0, 0,
       [&](unsigned char c) {
         return " " + std::string(in(c, 'A', 'Z') ? monitor::DatumNames[c - 'A'] : monitor::kUnknownText);
       }},
      {"TCXO",
       104,
       10,
       0,
       0,
       nullptr,
       {{'_', " UNLOCK"},
        {'A', " + 200Hz"},
        {'B', " + 400Hz"},
        {'Z', " + 5200Hz"},
        {'a', " - 200Hz"},
        {'z', " - 5200Hz"},
        {'@', " "},
        {'[', " "},
        {'`', " "},
        {'{', " "},
        {'0', " "},
        {0x00, " "},
        {0xFF, " "}}},
      {"display mode",
       107,
       11,
       0,
       0,
       nullptr,
       {{'0', " DMD"}, {'9', " DMD"}, {':', " DMS"}, {'A', " DMS"}, {' ', " DMD"}, {0x00, " DMD"}, {0xFF, " DMS"}}},
  };
  for (std::size_t k = 0; k < monitor::kChannelCount; ++k) {
    const std::size_t group = 64 + 5 * k;
    const std::string channel = "channel " + std::to_string(k) + " ";
    rows.push_back({channel + "satellite",
                    group,
                    kNone,
                    k,
                    monitor::kNumberRow,
                    nullptr,
                    {{'A', "SV  1"},
                     {'I', "SV  9"},
                     {'J', "SV 10"},
                     {'X', "SV 24"},
                     {'a', "SV 25"},
                     {'h', "SV 32"},
                     {'@', ""},
                     {'Y', ""},
                     {'`', ""},
                     {'i', ""},
                     {'1', ""},
                     {0x00, ""},
                     {0xFF, ""}}});
    rows.push_back({channel + "elevation", group + 1, kNone, k, monitor::kElevationRow, [&](unsigned char c) {
                      if (in(c, 'A', 'J')) return std::string(monitor::ElevationRanges[0][c - 'A']);
                      if (in(c, 'a', 'j')) return std::string(monitor::ElevationRanges[1][c - 'a']);
                      return std::string();
                    }});
    rows.push_back({channel + "azimuth", group + 2, kNone, k, monitor::kAzimuthRow, [&](unsigned char c) {
                      if (in(c, 'A', 'R')) return std::string(monitor::AzimuthRanges[0][c - 'A']);
                      if (in(c, 'a', 'r')) return std::string(monitor::AzimuthRanges[1][c - 'a']);
                      return std::string();
                    }});
    rows.push_back({channel + "status", group + 3, kNone, k, monitor::kStatusRow, [&](unsigned char c) {
                      return std::string(in(c, 'A', 'F') ? monitor::SatelliteStatusTexts[c - 'A']
                                                         : monitor::kUnknownText);
                    }});
    // The code minus "A" with a blank for its sign, then a blank.
    rows.push_back(
        {channel + "signal",
         group + 4,
         kNone,
         k,
         monitor::kSignalRow,
         nullptr,
         {{'A', " 0 "}, {'B', " 1 "}, {'z', " 57 "}, {'@', "-1 "}, {'0', "-17 "}, {0x00, "-65 "}, {0xFF, " 190 "}}});
  }

  const Settings settings;
  const LineResult base = monitor::DecodeIpsLine(kRecord, settings, DecodeContext(kYear));
  for (const Row& row : rows) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      SCOPED_TRACE(row.name + " (position " + std::to_string(row.position) + ") = " + Hex(byte));
      const std::string record = WithByte(kRecord, row.position, byte);
      const LineResult r = monitor::DecodeIpsLine(record, settings, DecodeContext(kYear));
      ExpectSafe(record, settings, r);
      const auto literal =
          std::find_if(row.cases.begin(), row.cases.end(), [&](const auto& c) { return c.first == byte; });
      if (row.expected) {
        EXPECT_EQ(row.Text(r), row.expected(static_cast<unsigned char>(byte)));
      } else if (literal != row.cases.end()) {
        EXPECT_EQ(row.Text(r), literal->second);
      }
      // Only that text may change, and for a status letter its channel's colour.
      LineResult same = r;
      if (row.item != kNone) {
        same.items[row.item] = base.items[row.item];
      } else {
        same.satellites[row.channel][row.row] = base.satellites[row.channel][row.row];
      }
      if (row.item == kNone && row.row == monitor::kStatusRow) {
        const auto colour = monitor::SatelliteStatusColour(static_cast<int>(byte) - 'A');
        EXPECT_EQ(r.colours.channels[row.channel], colour.value_or(monitor::shade::kLightGrey));
        same.colours.channels[row.channel] = base.colours.channels[row.channel];
      }
      EXPECT_EQ(same.items, base.items);
      EXPECT_EQ(same.satellites, base.satellites);
      EXPECT_EQ(same.colours, base.colours);
      EXPECT_EQ(r.clipboard, base.clipboard);
      EXPECT_EQ(r.locator, base.locator);
    }
  }
}

// A control byte in the position would split the map command (a line feed,
// which live reception can deliver inside a record) or end the clipboard
// text early (a NUL): it is sent as "?", and the locator reads it as the
// no-number it was.
TEST(IpsRecordBadInput, ControlBytesInThePositionNeverReachTheMapCommand) {
  // Record position -> index in "ORD=POI/ido=DD'MM'SS'T/kei=DDD'MM'SS'T".
  const std::pair<std::size_t, std::size_t> places[] = {{21, 12}, {22, 13}, {23, 15}, {24, 16}, {25, 18},
                                                        {26, 19}, {27, 21}, {29, 27}, {30, 28}, {31, 29},
                                                        {32, 31}, {33, 32}, {34, 34}, {35, 35}, {36, 37}};
  Settings settings;
  settings.MapClearEachFix = 0;
  const std::string base = *monitor::DecodeIpsLine(kRecord, settings, DecodeContext(kYear)).clipboard;
  ASSERT_EQ(base, "ORD=POI/ido=35'39'29'5/kei=139'44'28'3/col=14\r\n");
  for (const auto& [position, index] : places) {
    for (unsigned byte = 0; byte < 0x80; ++byte) {
      SCOPED_TRACE("position " + std::to_string(position) + " = " + Hex(byte));
      const std::string record = WithByte(kRecord, position, byte);
      const LineResult r = monitor::DecodeIpsLine(record, settings, DecodeContext(kYear));
      ExpectSafe(record, settings, r);
      const bool control = byte < 0x20 || byte == 0x7F;
      std::string expected = base;
      expected[index] = control ? '?' : static_cast<char>(byte);
      EXPECT_EQ(r.clipboard, expected);
      if (control) {
        const LineResult question =
            monitor::DecodeIpsLine(WithByte(kRecord, position, '?'), settings, DecodeContext(kYear));
        EXPECT_EQ(r.locator, question.locator);
      }
    }
  }
}

}  // namespace

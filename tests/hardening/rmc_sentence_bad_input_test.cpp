// $GPRMC sentences with each field empty, 10,000 bytes long, not a number or
// holding NUL bytes, and with 0 to 20 commas: no read outside the sentence,
// the validity rule holds, and what cannot be told reads "??????".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/display/line_decisions.h"
#include "monitor/receiver/line_assembler.h"
#include "monitor/state/receiver_kind.h"
#include "monitor/tables/lookup_tables.h"
#include "tests/hardening/safe_text.h"

namespace {

using monitor::DecodeContext;
using monitor::LineResult;
using monitor::Settings;

constexpr int kYear = 1999;
const std::string kUnknown(monitor::kUnknownText);

// Fields 1 to 12 of a sentence that the monitor takes as valid; the 12th is
// the variation's letter with the checksum, after the last comma.
const std::vector<std::string> kFields = {"$GPRMC", "030405", "A",    "3539.491", "N",   "13944.470",
                                          "E",      "000.5",  "54.7", "120695",   "3.1", "W*2D"};

std::string Sentence(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) text += (i == 0 ? "" : ",") + fields[i];
  return text;
}

// The rules that hold for any line handed to the $GPRMC decisions.
void ExpectSafe(const Settings& settings, const LineResult& r) {
  EXPECT_EQ(r.clipboard.has_value(), r.valid == 1);
  if (r.clipboard) {
    EXPECT_EQ(hardening::MapCommandFault(*r.clipboard, settings.MapClearEachFix == 1, 1), "");
    EXPECT_TRUE(hardening::IsUtf8(*r.clipboard));
  }
  EXPECT_EQ(r.locator.has_value(), r.valid == 1);
  EXPECT_TRUE(hardening::IsUtf8(r.lineText));
  for (const std::string& item : r.items) EXPECT_TRUE(hardening::IsUtf8(item));
  for (int i : {3, 6, 7, 8, 9, 10, 11, 12}) EXPECT_EQ(r.items[static_cast<std::size_t>(i)], "") << "item " << i;
  if (r.valid == 0) {
    for (int i : {0, 1, 2, 4, 5}) EXPECT_EQ(r.items[static_cast<std::size_t>(i)], kUnknown) << "item " << i;
  }
  EXPECT_EQ(r.satellites, monitor::SatelliteTexts{});
}

TEST(RmcSentenceBadInput, EveryFieldEmptyOverlongNotANumberOrWithNul) {
  struct Damage {
    std::string name;
    std::string text;
    std::string angle;    // the latitude's or longitude's angle with this text in its field
    std::string shown;    // the text as a hemisphere or speed shows it
    std::string heading;  // the text as a heading shows it: its first three characters
  };
  // An angle is the value of its leading digits: none count as 0. Texts are
  // shown as they came, read as code page 932.
  const std::string digits(10000, '9');
  const std::string letters(10000, 'A');
  const std::string nul(1, '\0');
  const std::string nulInside(
      "35\0"
      "39.4",
      7);
  const std::vector<Damage> damages = {
      {"empty", "", "000ﾟ00'00\"", "", ""},
      {"10,000 digits", digits, "000ﾟ39'00\"", digits, "999"},
      {"10,000 letters", letters, "000ﾟ00'00\"", letters, "AAA"},
      {"not a number", "abc", "000ﾟ00'00\"", "abc", "abc"},
      {"signed", "-12.5", "000ﾟ00'00\"", "-12.5", "-12"},
      {"exponent", "1e9", "000ﾟ01'00\"", "1e9", "1e9"},
      {"blank first", " 35", "000ﾟ00'00\"", " 35", " 35"},
      {"NUL alone", nul, "000ﾟ00'00\"", nul, nul},
      {"NUL inside", nulInside, "000ﾟ35'00\"", nulInside, std::string("35\0", 3)},
      {"high bytes", "\x81\xDF\xFF", "000ﾟ00'00\"", "≡\uFFFD", "≡\uFFFD"},
  };
  Settings japan;
  japan.JstDisplay = 1;
  for (std::size_t field = 1; field < kFields.size(); ++field) {
    for (const auto& [name, text, angle, shown, heading] : damages) {
      for (const Settings& settings : {Settings{}, japan}) {
        SCOPED_TRACE("field " + std::to_string(field + 1) + " " + name + (settings.JstDisplay ? ", JST" : ", UTC"));
        std::vector<std::string> fields = kFields;
        fields[field] = text;
        const LineResult r = monitor::DecodeRmcLine(monitor::ParseReceivedLine(Sentence(fields) + "\r\n"), settings,
                                                    DecodeContext(kYear));
        ExpectSafe(settings, r);
        // Only the status decides: no damage adds or removes a comma.
        EXPECT_EQ(r.valid, fields[2] == "A" ? 1 : 0);
        if (r.valid == 0) continue;
        // The undamaged sentence's items, but for the one its damaged field makes.
        std::string latitude = " N 035ﾟ39'29\"";
        std::string longitude = " E 139ﾟ44'28\"";
        std::string speed = " 000.5N";
        std::string course = " 54.ﾟ";
        if (field == 3) latitude = " N " + angle;
        if (field == 4) latitude = " " + shown + " 035ﾟ39'29\"";
        if (field == 5) longitude = " E " + angle;
        if (field == 6) longitude = " " + shown + " 139ﾟ44'28\"";
        if (field == 7) speed = " " + shown + "N";
        if (field == 8) course = " " + heading + "ﾟ";
        EXPECT_EQ(r.items[0], latitude);
        EXPECT_EQ(r.items[1], longitude);
        EXPECT_EQ(r.items[4], speed);
        EXPECT_EQ(r.items[5], course);
        // No damaged time or date is a real one to convert.
        if (settings.JstDisplay == 1 && (field == 1 || field == 9)) {
          EXPECT_EQ(r.items[2], " JST: " + kUnknown);
        }
      }
    }
  }
}

TEST(RmcSentenceBadInput, ValidOnlyFromTheTenthComma) {
  const std::vector<std::string> more = {"A", "x", "", "y", "", "", "z", "", "9"};
  std::vector<std::string> fields = kFields;
  fields.back() = "W";
  fields.insert(fields.end(), more.begin(), more.end());  // 20 commas in all
  const LineResult complete = monitor::DecodeRmcLine(
      monitor::ParsePlayedLine(Sentence({fields.begin(), fields.begin() + 11})), Settings{}, DecodeContext(kYear));
  ASSERT_EQ(complete.valid, 1);
  EXPECT_EQ(complete.items[0], " N 035ﾟ39'29\"");
  for (std::size_t commas = 0; commas <= 20; ++commas) {
    SCOPED_TRACE(std::to_string(commas) + " commas");
    const std::vector<std::string> cut(fields.begin(), fields.begin() + static_cast<long>(commas) + 1);
    // As reception cuts it from a block that goes on with the next sentence.
    const std::string block = Sentence(cut) + "*00\r\n" + Sentence(kFields).substr(0, 20);
    monitor::LineAssembler reception;
    reception.Feed("\r\n");  // the end of an earlier line
    reception.Feed(block);
    const std::string line = reception.Take().value_or("");
    ASSERT_EQ(monitor::ClassifyReceivedLine(line), monitor::LineKind::Rmc);
    const LineResult r = monitor::DecodeRmcLine(monitor::ParseReceivedLine(line), Settings{}, DecodeContext(kYear));
    ExpectSafe(Settings{}, r);
    EXPECT_EQ(r.valid, commas >= 10 ? 1 : 0);
    // Nothing after the tenth comma is read.
    if (commas >= 10) {
      EXPECT_EQ(r.items, complete.items);
    }
    // Bare commas: every field empty, the status too.
    const LineResult bare = monitor::DecodeRmcLine(monitor::ParsePlayedLine("$GPRMC" + std::string(commas, ',')),
                                                   Settings{}, DecodeContext(kYear));
    ExpectSafe(Settings{}, bare);
    EXPECT_EQ(bare.valid, 0);
  }
}

}  // namespace

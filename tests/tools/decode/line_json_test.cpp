/*
 * Checks how played lines are classified and turned into JSON, one object to a line. The string
 * writer and the line classifier are tested by themselves; the decoder is then fed several lines
 * in a row into one buffer, which collects their output. Colours and the receiver's view stay in
 * the decoder between calls, so the order of the Handle calls decides what the later objects hold.
 */
#include "tools/decode/line_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ips_test_record.h"
#include "monitor/display/receiver_sentences.h"
#include "monitor/state/ips_record.h"
#include "monitor/state/receiver_kind.h"

namespace decode {
namespace {

// Sizes the buffer by JsonStringBound before writing, because WriteJsonString gets a bare pointer
// and no length; the end pointer it returns gives the length to keep.
std::string Json(std::string_view text) {
  std::string out(JsonStringBound(text), '\0');
  out.resize(static_cast<std::size_t>(WriteJsonString(out.data(), text) - out.data()));
  return out;
}

TEST(LineJsonTest, StringsAreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain ﾟ～", "\"plain ﾟ～\""},
      {"\"\\/", "\"\\\"\\\\/\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
      {"\uFFFD", "\"\uFFFD\""},
      {"", "\"\""},
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(Json(text), json) << json;
  // The bound holds for the worst case.
  const std::string controls(100, '\x01');
  // Each 0x01 becomes six bytes, so 100 of them and the two quotes make 602, exactly the bound: it
  // is reached, not merely kept.
  EXPECT_EQ(Json(controls).size(), JsonStringBound(controls));
}

TEST(LineJsonTest, LinesAreToldApartAsInPlayback) {
  const std::string record = monitor::testing::IpsRecord().Str();
  EXPECT_EQ(monitor::ClassifyLine(record), monitor::LineKind::Ips);
  EXPECT_EQ(monitor::ClassifyLine(record + "\r"), monitor::LineKind::Other);  // 109 bytes
  // A record is 108 bytes long, so one byte more or less, or a changed first word, makes the line
  // Other.
  EXPECT_EQ(monitor::ClassifyLine(record.substr(0, 107)), monitor::LineKind::Other);
  EXPECT_EQ(monitor::ClassifyLine("SONX" + record.substr(4)), monitor::LineKind::Other);
  EXPECT_EQ(monitor::ClassifyLine("$GPRMC"), monitor::LineKind::Rmc);
  EXPECT_EQ(monitor::ClassifyLine("$GPRMC,,V,,,,,,,,,"), monitor::LineKind::Rmc);
  EXPECT_EQ(monitor::ClassifyLine("$GPRMB,A,0.66,L,003,004"), monitor::LineKind::Other);
  EXPECT_EQ(monitor::ClassifyLine(" $GPRMC,"), monitor::LineKind::Other);
  EXPECT_EQ(monitor::ClassifyLine(""), monitor::LineKind::Other);
}

TEST(LineJsonTest, StateCarriesFromLineToLine) {
  monitor::Settings settings;
  LineDecoder decoder(settings, 1995);
  JsonBuffer out;
  const std::string valid = monitor::testing::IpsRecord().Channel(2, "AAAEA").Str();
  decoder.Handle(valid, out);
  decoder.Handle("anything else", out);
  decoder.Handle("$GPRMC,123519,A,3539.491,N,13944.47,E,000.5,54.7,120695,003.1,W*6A", out);
  // Channel 1 with a status beyond the table keeps the colour it has.
  decoder.Handle(monitor::testing::IpsRecord().Channel(1, "AAAGA").Str(), out);
  std::vector<std::string> lines;
  for (std::string_view rest = out.View(); !rest.empty();) {
    const std::size_t end = rest.find('\n');
    lines.emplace_back(rest.substr(0, end + 1));
    rest.remove_prefix(end + 1);
  }
  // Four calls to Handle give four lines: a line of no known kind writes an object too.
  ASSERT_EQ(lines.size(), 4u);
  // The record's view of the receiver stays until another line changes it.
  std::string receiver;
  AppendReceiverJson(receiver, monitor::IpsReceiverView(valid));
  // The other line shows the colours the record left, and nothing else.
  EXPECT_EQ(lines[1], R"({"kind": "other", "valid": null, "items": null, "satellites": null, "sat_colours": null, )"
                      R"("fix_colours": ["#00ff00", "#00ff00", "#00ff00", "#00ff00", "#00ff00", "#00ff00"], )"
                      R"("clipboard": null, "locator": null, "receiver": )" +
                          receiver + "}\n");
  // The sentence unloads the satellite window: it shows its design grey
  // again, as the monitor's window does (live and in playback).
  EXPECT_NE(lines[2].find(R"("sat_colours": ["#c0c0c0", "#c0c0c0", "#c0c0c0", "#c0c0c0", "#c0c0c0")"),
            std::string::npos)
      << lines[2];
  EXPECT_NE(lines[2].find(R"("fix_colours": ["#00ff00", "#00ff00", "#00ff00", "#004000", "#00ff00", "#00ff00"])"),
            std::string::npos)
      << lines[2];
  // The sentence before turned the colours grey; index 1 keeps that grey while its neighbours take
  // the record's green.
  EXPECT_NE(lines[3].find(R"("sat_colours": ["#00ff00", "#c0c0c0", "#00ff00")"), std::string::npos) << lines[3];
}

TEST(LineJsonTest, LongLinesGrowTheBuffer) {
  LineDecoder decoder(monitor::Settings{}, 1995);
  JsonBuffer out;
  // Each quote is escaped to two bytes, so this field alone takes at least 200,000 bytes of
  // output.
  const std::string speed(100000, '"');
  decoder.Handle("$GPRMC,123519,A,3539.491,N,13944.47,E," + speed + ",54.7,120695,003.1,W*6A", out);
  EXPECT_NE(out.View().find(" \\\"\\\"\\\"\\\"\\\"\\\""), std::string::npos);
  EXPECT_EQ(out.View().back(), '\n');
}

}  // namespace
}  // namespace decode

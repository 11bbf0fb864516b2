// Received bytes through the line decisions of both kinds of line, under any
// settings: what the serial control delivers and what a played-back file
// holds are outside input.
//
// Input: four bytes of set-up, then the received block.
//   byte 0: ShowErrorData, MapClearEachFix, JstDisplay, PlotTimeLabels,
//           SetPcClock, PlaybackActive (bits 0..5); bit 6: a Japan time is
//           left from an earlier line
//   bytes 1, 2: the run time's year
//   byte 3: the left Japan time's hour, minute and second (with bit 6)
//
// Reception assembles the block's whole lines and hands each to the
// decisions of its kind. Beyond that, the whole block is decoded as an IPS-3000 record and as
// a $GPRMC sentence whatever it starts with, as a played-back file may hold
// anything. Each line is decoded twice in a row, so that the Japan time one
// line leaves reaches the next. Checked besides memory safety: the lines
// assembled and their recognition, the validity rules, the shape of the clipboard
// command, the locator, the documented texts for what cannot be told, and
// that every text for the windows is UTF-8.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "monitor/display/decode_context.h"
#include "monitor/display/line_decisions.h"
#include "monitor/receiver/line_assembler.h"
#include "monitor/state/parsed_line.h"
#include "monitor/state/receiver_kind.h"
#include "monitor/state/settings.h"
#include "monitor/tables/lookup_tables.h"
#include "tests/hardening/safe_text.h"

namespace {

using monitor::LineResult;

[[noreturn]] void Fail(const char* kind, const char* what) {
  std::fprintf(stderr, "check failed: %s line: %s\n", kind, what);
  std::abort();
}

// Every text the result puts on a window or the clipboard.
void CheckTexts(const char* kind, const LineResult& r) {
  if (!hardening::IsUtf8(r.lineText)) Fail(kind, "the text box text is no UTF-8");
  for (const std::string& item : r.items) {
    if (!hardening::IsUtf8(item)) Fail(kind, "a display item is no UTF-8");
  }
  for (const auto& channel : r.satellites) {
    for (const std::string& text : channel) {
      if (!hardening::IsUtf8(text)) Fail(kind, "a satellite text is no UTF-8");
    }
  }
  if (r.clipboard && !hardening::IsUtf8(*r.clipboard)) Fail(kind, "the clipboard text is no UTF-8");
}

void CheckClipboard(const char* kind, const std::string& text, const monitor::Settings& settings, int valid) {
  const std::string fault = hardening::MapCommandFault(text, settings.MapClearEachFix == 1, valid);
  if (!fault.empty()) Fail(kind, fault.c_str());
}

void CheckLocator(const char* kind, const LineResult& r) {
  if (r.locator.has_value() != (r.valid == 1)) Fail(kind, "a locator without a valid fix, or none with one");
  if (!r.locator) return;
  const std::string& l = *r.locator;
  if (l.size() != 7 || l[0] != ' ') Fail(kind, "the locator is not a blank and six characters");
  for (std::size_t i = 1; i < l.size(); ++i) {
    if (l[i] < '0' || l[i] > '~') Fail(kind, "the locator holds a character that is no letter or digit");
  }
}

bool InTable(std::span<const std::string_view> table, std::string_view text) {
  for (std::string_view entry : table) {
    if (entry == text) return true;
  }
  return false;
}

void CheckIps(std::string_view line, const monitor::Settings& settings, const monitor::DecodeContext& context,
              const LineResult& r) {
  const char* kind = "IPS-3000";
  const int valid = line.size() >= 20 && line[19] == 'N' ? 1 : 0;
  if (r.valid != valid) Fail(kind, "validity is not position 20 being \"N\"");
  if (!r.clipboard) Fail(kind, "no clipboard command");
  CheckClipboard(kind, *r.clipboard, settings, r.valid);
  CheckLocator(kind, r);
  CheckTexts(kind, r);
  const std::string& dop = r.items[7];
  if (dop.empty() || dop.back() != ' ' ||
      !(InTable(monitor::CountRangeTexts, std::string_view(dop).substr(0, dop.size() - 1)) ||
        dop == std::string(monitor::kUnknownText) + " ")) {
    Fail(kind, "the DOP item is neither a table text nor the unknown text");
  }
  const std::string& datum = r.items[9];
  if (datum.empty() || datum[0] != ' ' ||
      !(InTable(monitor::DatumNames, std::string_view(datum).substr(1)) || datum.substr(1) == monitor::kUnknownText)) {
    Fail(kind, "the datum item is neither a table text nor the unknown text");
  }
  if (r.items[11] != " DMS" && r.items[11] != " DMD") Fail(kind, "the display mode item is neither DMS nor DMD");
  for (const auto& channel : r.satellites) {
    if (!InTable(monitor::SatelliteStatusTexts, channel[3]) && channel[3] != monitor::kUnknownText) {
      Fail(kind, "a channel status is neither a table text nor the unknown text");
    }
  }
  if (r.clockSetting && (settings.SetPcClock != 1 || settings.JstDisplay != 1 || context.PlaybackActive != 0)) {
    Fail(kind, "the clock is set without being asked, or from playback");
  }
}

// The fields the monitor cuts, counted independently: complete at ten commas.
int RmcValidity(std::string_view line) {
  int commas = 0;
  std::size_t statusStart = 0;
  std::size_t statusEnd = 0;
  for (std::size_t i = 0; i < line.size() && commas < 11; ++i) {
    if (line[i] != ',') continue;
    ++commas;
    if (commas == 2) statusStart = i + 1;
    if (commas == 3) statusEnd = i;
  }
  return commas >= 10 && line.substr(statusStart, statusEnd - statusStart) == "A" ? 1 : 0;
}

void CheckRmc(std::string_view line, const monitor::Settings& settings, const monitor::DecodeContext& context,
              const LineResult& r) {
  const char* kind = "$GPRMC";
  if (r.valid != RmcValidity(line)) Fail(kind, "validity is not ten commas and status \"A\"");
  if (r.clipboard.has_value() != (r.valid == 1))
    Fail(kind, "a clipboard command without a valid fix, or none with one");
  if (r.clipboard) CheckClipboard(kind, *r.clipboard, settings, r.valid);
  CheckLocator(kind, r);
  CheckTexts(kind, r);
  for (int i : {3, 6, 7, 8, 9, 10, 11, 12}) {
    if (!r.items[static_cast<std::size_t>(i)].empty()) Fail(kind, "an item NMEA does not give is not empty");
  }
  if (r.valid == 0) {
    for (int i : {0, 1, 2, 4, 5}) {
      if (r.items[static_cast<std::size_t>(i)] != monitor::kUnknownText) Fail(kind, "an invalid fix shows a value");
    }
  }
  for (const auto& channel : r.satellites) {
    for (const std::string& text : channel) {
      if (!text.empty()) Fail(kind, "a satellite text is left");
    }
  }
  if (r.colours.fix[3] != monitor::shade::kDarkGreen) Fail(kind, "the altitude label is not dark");
  if (r.clockSetting && (settings.SetPcClock != 1 || settings.JstDisplay != 1 || context.PlaybackActive != 0)) {
    Fail(kind, "the clock is set without being asked, or from playback");
  }
}

template <typename Decode, typename Check>
void DecodeTwice(std::string_view line, const monitor::Settings& settings, monitor::DecodeContext context,
                 Decode decode, Check check) {
  LineResult result;
  for (int i = 0; i < 2; ++i) {
    decode(line, settings, context, result);
    check(line, settings, context, result);
    context.LastJstTime = result.LastJstTime;
    context.colours = result.colours;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const unsigned flags = data[0];
  monitor::Settings settings;
  settings.ShowErrorData = flags & 1U;
  settings.MapClearEachFix = (flags >> 1) & 1U;
  settings.JstDisplay = (flags >> 2) & 1U;
  settings.PlotTimeLabels = (flags >> 3) & 1U;
  settings.SetPcClock = (flags >> 4) & 1U;
  monitor::DecodeContext context(data[1] << 8 | data[2]);
  context.PlaybackActive = (flags >> 5) & 1U;
  if (flags & 0x40U) context.LastJstTime = forms::DateTime{2000, 1, 1, data[3] % 24, data[3] % 60, data[3] % 2};
  const std::string_view block(reinterpret_cast<const char*>(data + 4), size - 4);

  const auto ips = [](std::string_view l, const monitor::Settings& s, const monitor::DecodeContext& c, LineResult& r) {
    monitor::DecodeIpsLine(l, s, c, r);
  };
  const auto rmc = [](std::string_view l, const monitor::Settings& s, const monitor::DecodeContext& c, LineResult& r) {
    // Read as an RMC sentence whatever its mark says, as the handler reads
    // every line the table gives it.
    const monitor::ParsedLine parsed{l, monitor::LineKind::Rmc, monitor::nmea::Parse(l)};
    monitor::DecodeRmcLine(parsed, s, c, r);
  };
  // After the end of an earlier line, so that the first line counts too; in
  // pieces as the control delivers them, each taken before the next.
  monitor::LineAssembler reception;
  reception.Feed("\r\n");
  std::size_t handedUpTo = 0;
  for (std::size_t at = 0; at < block.size(); at += 1024) {
    reception.Feed(block.substr(at, 1024));
    while (const std::optional<std::string> taken = reception.Take()) {
      const std::string_view line = *taken;
      const std::size_t cr = line.find('\r');
      const bool ended = cr != std::string_view::npos && cr + 2 == line.size();
      if (!ended && line.size() != monitor::LineAssembler::kLongestLine) Fail("reception", "a line is cut wrongly");
      // Each line's bytes before its line end come from the block, in
      // order; a fragment before a mark is left out.
      const std::size_t from = block.find(line.substr(0, cr == std::string_view::npos ? line.size() : cr), handedUpTo);
      if (from == std::string_view::npos) Fail("reception", "a line is not the block's bytes in order");
      handedUpTo = from + (cr == std::string_view::npos ? line.size() : cr);
      const monitor::LineKind kind = monitor::ClassifyReceivedLine(line);
      const bool ipsLine = line.starts_with("SONY") && line.size() == 110;
      const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
      // A maker's own sentences ("$P...") are never an RMC.
      const bool rmcLine = line.size() >= 6 && line[0] == '$' && upper(line[1]) && line[1] != 'P' && upper(line[2]) &&
                           line.substr(3, 3) == "RMC";
      if ((kind == monitor::LineKind::Ips) != ipsLine || (kind == monitor::LineKind::Rmc) != rmcLine) {
        Fail("reception", "the line is taken for the wrong kind");
      }
      if (kind == monitor::LineKind::Ips) DecodeTwice(line, settings, context, ips, CheckIps);
      if (kind == monitor::LineKind::Rmc) DecodeTwice(line, settings, context, rmc, CheckRmc);
    }
  }

  DecodeTwice(block, settings, context, ips, CheckIps);
  DecodeTwice(block, settings, context, rmc, CheckRmc);
  return 0;
}

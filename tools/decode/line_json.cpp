/*
 * Turns one received line into one JSON object, carrying from line to line the state that a
 * running monitor would hold. A line is parsed, updates the receiver's view and the sentence
 * memory, and is then decoded into a result that is reused. The output is written through a raw
 * pointer after one reservation: the small writers take a position and return the one behind their
 * last byte, and none of them checks for room. So the bound taken beforehand must cover every
 * byte, and a new key or field has to fit it.
 */
#include "tools/decode/line_json.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "monitor/display/receiver_sentences.h"
#include "monitor/state/ips_record.h"
#include "monitor/state/parsed_line.h"

namespace decode {
namespace {

constexpr char kHex[] = "0123456789abcdef";

char* Write(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

constexpr std::size_t kColourBound = 9;  // "#rrggbb" with its quotes

char* WriteColour(char* p, const forms::Color& colour) {
  *p++ = '"';
  *p++ = '#';
  // The high half byte comes first: a part of 31 gives 31 >> 4 = 1 and 31 & 15 = 15, written as
  // "1f".
  for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
    *p++ = kHex[part >> 4];
    *p++ = kHex[part & 15];
  }
  *p++ = '"';
  return p;
}

// The element writer has the same shape as the other writers, so lists nest: the satellites are a
// list whose writer calls WriteList again. An empty list gives "[]".
template <typename List, typename WriteElement>
char* WriteList(char* p, const List& list, WriteElement write) {
  *p++ = '[';
  bool first = true;
  for (const auto& element : list) {
    if (!first) p = Write(p, ", ");
    first = false;
    p = write(p, element);
  }
  *p++ = ']';
  return p;
}

char* WriteText(char* p, const std::string& text) { return WriteJsonString(p, text); }

char* WriteOptionalText(char* p, const std::optional<std::string>& text) {
  return text ? WriteJsonString(p, *text) : Write(p, "null");
}

// 4 is the length of "null".
std::size_t OptionalBound(const std::optional<std::string>& text) { return text ? JsonStringBound(*text) : 4; }

// Room for every text of a result, with all separators and fixed parts.
std::size_t ResultBound(const monitor::LineResult& result) {
  // Covers the keys, the kind's name and the outer brackets; the "+ 2" beside each element below
  // is its ", ".
  constexpr std::size_t kFixedParts = 512;
  std::size_t bound = kFixedParts + (monitor::kChannelCount + monitor::kFixLabelCount) * (kColourBound + 2);
  for (const std::string& item : result.items) bound += JsonStringBound(item) + 2;
  for (const monitor::ChannelTexts& channel : result.satellites) {
    for (const std::string& text : channel) bound += JsonStringBound(text) + 2;
    // The channel's own two brackets and the ", " before the next channel.
    bound += 4;
  }
  return bound + OptionalBound(result.clipboard) + OptionalBound(result.locator);
}

std::string_view KindName(monitor::LineKind kind) {
  switch (kind) {
    case monitor::LineKind::Ips: return "ips";
    case monitor::LineKind::Rmc: return "rmc";
    case monitor::LineKind::Gga: return "gga";
    case monitor::LineKind::Gsa: return "gsa";
    case monitor::LineKind::Gsv: return "gsv";
    case monitor::LineKind::Other: break;
  }
  return "other";
}

// The quotes are part of these names, because the null of an unknown mode must stand without them.
// KindName returns bare names, and Handle writes their quotes.
std::string_view FixModeName(monitor::FixMode mode) {
  switch (mode) {
    case monitor::FixMode::None: return "\"none\"";
    case monitor::FixMode::TwoD: return "\"2D\"";
    case monitor::FixMode::ThreeD: return "\"3D\"";
  }
  return "null";
}

void AppendNumber(std::string& out, std::optional<double> value) {
  // JSON has no NaN and no infinity, so they become null like a missing value.
  if (!value || !std::isfinite(*value)) {
    out += "null";
    return;
  }
  char buffer[32];
  // The shortest text that reads back as the same double, at most 24 characters, whatever the
  // locale.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value);
  out.append(buffer, result.ptr);
}

void AppendWhole(std::string& out, std::optional<int> value) { out += value ? std::to_string(*value) : "null"; }

}  // namespace

char* JsonBuffer::Reserve(std::size_t n) {
  // The vector's size is the room and used_ the written part. Growing at least twofold keeps
  // copying rare: with 1000 bytes of room, 900 used and 300 wanted, it becomes 2000. Resizing may
  // move the bytes, so a pointer from an earlier Reserve is void after this.
  if (bytes_.size() - used_ < n) bytes_.resize(std::max(2 * bytes_.size(), used_ + n));
  return bytes_.data() + used_;
}

char* WriteJsonString(char* p, std::string_view text) {
  *p++ = '"';
  for (const char byte : text) {
    // Where char is signed, the bytes of multibyte UTF-8 characters are negative and would pass
    // for control characters; as unsigned they are 0x80 or more and are copied unchanged.
    const auto c = static_cast<unsigned char>(byte);
    if (c >= 0x20 && c != '"' && c != '\\') {
      *p++ = byte;
      continue;
    }
    *p++ = '\\';
    switch (c) {
      case '"': *p++ = '"'; break;
      case '\\': *p++ = '\\'; break;
      case '\b': *p++ = 'b'; break;
      case '\f': *p++ = 'f'; break;
      case '\n': *p++ = 'n'; break;
      case '\r': *p++ = 'r'; break;
      case '\t': *p++ = 't'; break;
      default:
        p = Write(p, "u00");
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 15];
    }
  }
  *p++ = '"';
  return p;
}

LineDecoder::LineDecoder(const monitor::Settings& settings, int currentYear)
    : settings_(settings), context_(currentYear) {
  // Lines come from a file, as in playback: the computer's clock is left alone.
  context_.PlaybackActive = 1;
}

void LineDecoder::Handle(std::string_view text, JsonBuffer& out) {
  // The receiver-kind table decides, as playback does.
  const monitor::ParsedLine line = monitor::ParsePlayedLine(text);
  const monitor::LineKind kind = line.kind;
  // A line without a time leaves the clock at the last time known.
  if (const std::optional<double> seconds = monitor::SentenceTimeOfDay(line)) now_ = *seconds;
  const monitor::SentenceEffect effect = monitor::ApplySentence(line, now_, memory_, view_);
  std::string receiver;
  // An IPS record starts over: what NMEA sentences left in the memory is forgotten, and the view
  // comes from this record alone. This has to follow ApplySentence, which writes to both.
  if (kind == monitor::LineKind::Ips) {
    memory_ = monitor::SentenceMemory{};
    view_ = monitor::IpsReceiverView(line.text);
  }
  AppendReceiverJson(receiver, view_);
  const bool status =
      kind == monitor::LineKind::Gga || kind == monitor::LineKind::Gsa || kind == monitor::LineKind::Gsv;
  // Such a line changes no window. result_ stays as it is, so a later GGA, GSA or GSV that is used
  // still reports the texts from before.
  if (kind == monitor::LineKind::Other || (status && !effect.used)) {
    char* p = out.Reserve(512 + receiver.size());
    p = Write(p, "{\"kind\": \"");
    p = Write(p, KindName(kind));
    p = Write(p, R"(", "valid": null, "items": null, "satellites": null, )"
                 R"("sat_colours": null, "fix_colours": )");
    p = WriteList(p, context_.colours.fix, WriteColour);
    p = Write(p, ", \"clipboard\": null, \"locator\": null, \"receiver\": ");
    p = Write(p, receiver);
    p = Write(p, "}\n");
    out.Commit(p);
    return;
  }
  if (kind == monitor::LineKind::Ips) {
    monitor::DecodeIpsLine(line.text, settings_, context_, result_);
  } else if (kind == monitor::LineKind::Rmc) {
    // Reception and playback unload the satellite window before the
    // sentence's handler writes it again (unless the receiver's GGA, GSA or
    // GSV fill it): it comes back in its design colours, and that is what
    // the user sees and what is printed.
    if (!memory_.fillsWindows) context_.colours.channels = monitor::kDesignLabelColours.channels;
    monitor::DecodeRmcLine(line, settings_, context_, result_);
  } else {
    // The windows keep the last line's texts, and what the receiver's view changes.
    result_.clipboard.reset();
    result_.locator.reset();
  }
  // Runs after the decoding, because it lays the receiver's texts over what result_ holds by then.
  if (kind != monitor::LineKind::Ips && memory_.fillsWindows) {
    monitor::ShowReceiverTexts(monitor::NmeaReceiverTexts(view_, memory_, settings_, context_), result_);
  }
  // The next line is decoded from this context, so the time and colours just reached must go back
  // into it.
  context_.LastJstTime = result_.LastJstTime;
  context_.colours = result_.colours;

  // The bound holds only for the final texts, so nothing may change result_ from here on.
  char* p = out.Reserve(ResultBound(result_) + receiver.size());
  p = Write(p, "{\"kind\": \"");
  p = Write(p, KindName(kind));
  p = Write(p, R"(", "valid": )");
  // These kinds run no decoder, and result_.valid still belongs to an earlier line.
  if (status) {
    p = Write(p, "null");
  } else {
    *p++ = result_.valid == 1 ? '1' : '0';
  }
  p = Write(p, R"(, "items": )");
  p = WriteList(p, result_.items, WriteText);
  p = Write(p, R"(, "satellites": )");
  p = WriteList(p, result_.satellites,
                [](char* q, const monitor::ChannelTexts& texts) { return WriteList(q, texts, WriteText); });
  p = Write(p, R"(, "sat_colours": )");
  p = WriteList(p, result_.colours.channels, WriteColour);
  p = Write(p, R"(, "fix_colours": )");
  p = WriteList(p, result_.colours.fix, WriteColour);
  p = Write(p, R"(, "clipboard": )");
  p = WriteOptionalText(p, result_.clipboard);
  p = Write(p, R"(, "locator": )");
  p = WriteOptionalText(p, result_.locator);
  p = Write(p, R"(, "receiver": )");
  p = Write(p, receiver);
  p = Write(p, "}\n");
  out.Commit(p);
}

void AppendReceiverJson(std::string& out, const monitor::ReceiverView& view) {
  out += "{\"altitude_m\": ";
  AppendNumber(out, view.altitudeM);
  out += ", \"satellites_used\": ";
  AppendWhole(out, view.satellitesUsed);
  out += ", \"hdop\": ";
  AppendNumber(out, view.hdop);
  out += ", \"pdop\": ";
  AppendNumber(out, view.pdop);
  out += ", \"vdop\": ";
  AppendNumber(out, view.vdop);
  out += ", \"fix_mode\": ";
  out += view.fixMode ? FixModeName(*view.fixMode) : "null";
  out += ", \"sky\": ";
  // No knowledge of the sky is null; a known sky without satellites is an empty list.
  if (!view.sky) {
    out += "null}";
    return;
  }
  out += '[';
  bool first = true;
  for (const monitor::SkySatellite& s : *view.sky) {
    if (!first) out += ", ";
    first = false;
    out += "{\"talker\": \"";
    // The talker comes from a sentence: only its letters are written as they are.
    for (const char c : s.talker) out += (c >= 'A' && c <= 'Z') ? c : '?';
    out += "\", \"prn\": ";
    out += std::to_string(s.prn);
    out += ", \"elevation\": ";
    AppendWhole(out, s.elevation);
    out += ", \"azimuth\": ";
    AppendWhole(out, s.azimuth);
    out += ", \"snr\": ";
    AppendWhole(out, s.snr);
    out += ", \"used\": ";
    out += s.used ? "true" : "false";
    out += '}';
  }
  out += "]}";
}

}  // namespace decode

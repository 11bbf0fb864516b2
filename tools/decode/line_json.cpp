#include "tools/decode/line_json.h"

#include <cstring>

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
  for (const std::uint8_t part : {colour.red, colour.green, colour.blue}) {
    *p++ = kHex[part >> 4];
    *p++ = kHex[part & 15];
  }
  *p++ = '"';
  return p;
}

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

std::size_t OptionalBound(const std::optional<std::string>& text) {
  return text ? JsonStringBound(*text) : 4;
}

// Room for every text of a result, with all separators and fixed parts.
std::size_t ResultBound(const monitor::LineResult& result) {
  constexpr std::size_t kFixedParts = 512;
  std::size_t bound = kFixedParts + (monitor::kChannelCount + monitor::kFixLabelCount) * (kColourBound + 2);
  for (const std::string& item : result.items) bound += JsonStringBound(item) + 2;
  for (const monitor::ChannelTexts& channel : result.satellites) {
    for (const std::string& text : channel) bound += JsonStringBound(text) + 2;
    bound += 4;
  }
  return bound + OptionalBound(result.clipboard) + OptionalBound(result.locator);
}

}  // namespace

char* JsonBuffer::Reserve(std::size_t n) {
  if (bytes_.size() - used_ < n) bytes_.resize(std::max(2 * bytes_.size(), used_ + n));
  return bytes_.data() + used_;
}

char* WriteJsonString(char* p, std::string_view text) {
  *p++ = '"';
  for (const char byte : text) {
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
  if (kind == monitor::LineKind::Other) {
    char* p = out.Reserve(512);
    p = Write(p, R"({"kind": "other", "valid": null, "items": null, "satellites": null, )"
                 R"("sat_colours": null, "fix_colours": )");
    p = WriteList(p, context_.colours.fix, WriteColour);
    p = Write(p, ", \"clipboard\": null, \"locator\": null}\n");
    out.Commit(p);
    return;
  }
  if (kind == monitor::LineKind::Ips) {
    monitor::DecodeIpsLine(line.text, settings_, context_, result_);
  } else {
    // Reception and playback unload the satellite window before the
    // sentence's handler writes it again: it comes back in its design
    // colours, and that is what the user sees and what is printed.
    context_.colours.channels = monitor::kDesignLabelColours.channels;
    monitor::DecodeRmcLine(line, settings_, context_, result_);
  }
  context_.LastJstTime = result_.LastJstTime;
  context_.colours = result_.colours;

  char* p = out.Reserve(ResultBound(result_));
  p = Write(p, kind == monitor::LineKind::Ips ? R"({"kind": "ips", "valid": )" : R"({"kind": "rmc", "valid": )");
  *p++ = result_.valid == 1 ? '1' : '0';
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
  p = Write(p, "}\n");
  out.Commit(p);
}

}  // namespace decode

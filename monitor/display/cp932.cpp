#include "monitor/display/cp932.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace monitor {
namespace {

constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

int LeadIndex(unsigned char b) { return b <= 0x9F ? b - 0x81 : b - 0xE0 + (0x9F - 0x81 + 1); }

// Every two-byte character, code point by lead and trail byte (0: none).
// Filled once from the C library's converter, on the first lead byte seen.
struct DoubleByteTable {
  std::array<std::array<char16_t, 256>, kLeadCount> code{};

  DoubleByteTable() {
    iconv_t cd = iconv_open("UTF-32LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;  // every pair decodes to U+FFFD
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        unsigned char out[8] = {};
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        std::size_t inLeft = sizeof in;
        std::size_t outLeft = sizeof out;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
            outLeft != sizeof out - 4) {
          iconv(cd, nullptr, nullptr, nullptr, nullptr);
          continue;
        }
        const std::uint32_t cp = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<std::uint32_t>(out[3]) << 24);
        if (cp != 0 && cp <= 0xFFFF) {
          code[static_cast<std::size_t>(LeadIndex(static_cast<unsigned char>(lead)))][static_cast<std::size_t>(trail)] =
              static_cast<char16_t>(cp);
        }
      }
    }
    iconv_close(cd);
  }
};

const DoubleByteTable& DoubleBytes() {
  static const DoubleByteTable kTable;
  return kTable;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    const char bytes[2] = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 2);
  } else {
    const char bytes[3] = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (cp & 0x3F))};
    out.append(bytes, 3);
  }
}

}  // namespace

void AppendCp932AsUtf8(std::string& out, std::string_view bytes) {
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    // Runs of ASCII, the common case, go across in one piece; eight bytes
    // are tested at a time.
    std::size_t run = i;
    for (std::uint64_t word = 0; run + 8 <= n; run += 8) {
      std::memcpy(&word, bytes.data() + run, 8);
      if (word & 0x8080808080808080ULL) break;
    }
    while (run < n && static_cast<unsigned char>(bytes[run]) < 0x80) ++run;
    if (run > i) {
      out.append(bytes.data() + i, run - i);
      i = run;
      if (i == n) break;
    }
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0xA1 && b <= 0xDF) {  // half-width katakana
      AppendUtf8(out, 0xFF61 + (b - 0xA1));
      ++i;
      continue;
    }
    if (IsLeadByte(b) && i + 1 < n) {
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      const char16_t cp = DoubleBytes().code[static_cast<std::size_t>(LeadIndex(b))][trail];
      if (cp != 0) {
        AppendUtf8(out, cp);
        i += 2;
        continue;
      }
    }
    // No character: the byte alone becomes U+FFFD and the next byte is read
    // afresh, so an ASCII byte after a stray lead byte survives.
    AppendUtf8(out, 0xFFFD);
    ++i;
  }
}

std::string Cp932ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendCp932AsUtf8(out, bytes);
  return out;
}

}  // namespace monitor

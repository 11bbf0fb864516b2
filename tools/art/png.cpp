/*
 * Writes an indexed image as an uncompressed PNG. PngFile builds header, palette and rows as byte
 * vectors, ZlibStored wraps the rows as a zlib stream, and PutChunk frames each part with its
 * length and checksum. Pixels stay palette indices throughout, so the palette must be written in
 * VgaPalette's order.
 */
#include "tools/art/png.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace art {
namespace {

// Returns the running value without the final inversion, which PutChunk applies.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFU) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (std::size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFFU] ^ (crc >> 8);
  return crc;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length in front of them.
  const std::uint32_t crc = Crc32(out.data() + typeAt, out.size() - typeAt) ^ 0xFFFFFFFFU;
  PutBig32(out, crc);
}

// A zlib stream of stored blocks (no compression: the icons are small).
std::vector<std::uint8_t> ZlibStored(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  std::size_t at = 0;
  // A do loop, so that empty input still yields the final block a zlib stream needs.
  do {
    // A stored block gives its length in 16 bits, followed by the complement of that length.
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(n & 0xFF));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    out.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  // Adler-32 over the raw bytes, not the blocks: a single zero byte gives a = 1, b = 1.
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(out, b << 16 | a);
  return out;
}

}  // namespace

IndexedImage ScaledNearest(const IndexedImage& image, int size) {
  IndexedImage out(size, size);
  for (int y = 0; y < size; ++y) {
    // Rounds down to a source pixel: from 32 to 48, columns 0, 1, 2, 3 read 0, 0, 1, 2.
    for (int x = 0; x < size; ++x) out.At(x, y) = image.At(x * image.width / size, y * image.height / size);
  }
  return out;
}

std::vector<std::uint8_t> PngFile(const IndexedImage& image) {
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(image.width));
  PutBig32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, no filter set, not interlaced
  PutChunk(out, "IHDR", header);
  std::vector<std::uint8_t> palette;
  for (const Rgb& c : VgaPalette()) palette.insert(palette.end(), {c.r, c.g, c.b});
  PutChunk(out, "PLTE", palette);
  std::vector<std::uint8_t> raw;
  // Each row has one extra byte for its filter type, so 32 x 32 pixels take 33 * 32 = 1056 bytes.
  raw.reserve(static_cast<std::size_t>(image.width + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter on this row
    for (int x = 0; x < image.width; ++x) raw.push_back(image.At(x, y));
  }
  PutChunk(out, "IDAT", ZlibStored(raw));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace art

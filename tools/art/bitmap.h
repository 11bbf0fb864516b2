// Indexed 16-colour images and their Windows bitmap and icon files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace art {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The sixteen colours of a 16-colour VGA display under Windows, in the
// order the display driver gives them, so that index n means the same
// colour in every picture we draw.
enum Colour : std::uint8_t {
  kBlack,
  kMaroon,
  kDarkGreen,
  kOlive,
  kNavy,
  kPurple,
  kTeal,
  kLightGrey,
  kGrey,
  kRed,
  kGreen,
  kYellow,
  kBlue,
  kMagenta,
  kCyan,
  kWhite
};
const std::array<Rgb, 16>& VgaPalette();

// Pixels top row first, one palette index (0..15) per pixel.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  IndexedImage() = default;
  IndexedImage(int w, int h, std::uint8_t fill = 0)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const IndexedImage&) const = default;
};

enum class Compression : std::uint32_t { Rgb = 0, Rle4 = 2 };

// 4-bit run-length coding of the rows bottom up, as the bitmap format
// stores them: each row ends with an end-of-line code, except the last,
// which ends with the end-of-bitmap code.
std::vector<std::uint8_t> EncodeRle4(const IndexedImage& image);
// Decodes a 4-bit run-length stream into an image of the given size; pixels
// that the stream skips (delta codes, short lines) stay 0. Fails on a
// stream that runs past the image or its own end, or lacks end-of-bitmap.
std::optional<IndexedImage> DecodeRle4(const std::vector<std::uint8_t>& data, int width, int height);

// A complete .bmp file: file header, BITMAPINFOHEADER, the 16 colours and
// the pixels, uncompressed (rows padded to 4 bytes) or 4-bit run-length coded.
std::vector<std::uint8_t> BmpFile(const IndexedImage& image, Compression compression);

// A complete .ico file holding one 16-colour picture, fully opaque.
std::vector<std::uint8_t> IcoFile(const IndexedImage& image);

// What a .bmp file declares about itself, read back for checks.
struct BmpInfo {
  std::uint32_t fileSize = 0;
  std::uint32_t pixelOffset = 0;
  std::uint32_t headerSize = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;
  std::uint32_t coloursUsed = 0;
  std::array<Rgb, 16> palette{};
};
std::optional<BmpInfo> ReadBmpInfo(const std::vector<std::uint8_t>& file);
// Pixels of a 16-colour .bmp file of either compression.
std::optional<IndexedImage> ReadBmp(const std::vector<std::uint8_t>& file);

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path);

}  // namespace art

/*
 * Converts 16-colour indexed images to BMP and ICO bytes and reads BMP bytes back. The writers
 * build the pixel data first, as plain rows or RLE4, because the headers in front state its size;
 * ReadBmp goes the other way, checking the headers before it unpacks the pixels. Images keep their
 * top row first while the files store the bottom row first, so every packer and reader flips the
 * rows. Pixels stay palette indices throughout: ReadBmp returns them without looking at the file's
 * colours. Apart from the two file helpers at the end, everything works in memory.
 */
#include "tools/art/bitmap.h"

#include <fstream>
#include <iterator>

namespace art {

// A colour's place is the pixel value that selects it, and PutPalette writes this order into every
// file; moving an entry recolours existing images.
const std::array<Rgb, 16>& VgaPalette() {
  static const std::array<Rgb, 16> kColours{{
      {0, 0, 0},
      {128, 0, 0},
      {0, 128, 0},
      {128, 128, 0},
      {0, 0, 128},
      {128, 0, 128},
      {0, 128, 128},
      {192, 192, 192},
      {128, 128, 128},
      {255, 0, 0},
      {0, 255, 0},
      {255, 255, 0},
      {0, 0, 255},
      {255, 0, 255},
      {0, 255, 255},
      {255, 255, 255},
  }};
  return kColours;
}

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPaletteSize = 16 * 4;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch

// Low byte first, as BMP and ICO require: 0x1234 goes out as 34 12.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// No bounds check: the caller makes sure that both bytes exist.
std::uint32_t Get16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::uint32_t>(in[at] | (in[at + 1] << 8));
}
std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
  return Get16(in, at) | (Get16(in, at + 2) << 16);
}

// Writes exactly kInfoHeaderSize bytes; ReadBmpInfo finds the same fields at fixed offsets, so
// order and widths must not change. A positive height means rows stored bottom up.
void PutInfoHeader(std::vector<std::uint8_t>& out, int width, int height, Compression compression,
                   std::uint32_t imageSize) {
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);  // planes
  Put16(out, 4);  // bits per pixel
  Put32(out, static_cast<std::uint32_t>(compression));
  Put32(out, imageSize);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 16);  // colours used
  Put32(out, 0);   // all colours important
}

void PutPalette(std::vector<std::uint8_t>& out) {
  for (const Rgb& c : VgaPalette()) {
    // The file wants blue, green, red and a zero byte.
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
}

// Rows bottom up, two pixels a byte, each row padded to 4 bytes.
std::vector<std::uint8_t> PackedRows(const IndexedImage& image) {
  // Eight pixels fill four bytes: width 8 gives a stride of 4, width 9 gives 8.
  const std::size_t stride = ((static_cast<std::size_t>(image.width) + 7) / 8) * 4;
  std::vector<std::uint8_t> out(stride * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = &out[stride * (image.height - 1 - y)];
    for (int x = 0; x < image.width; ++x) {
      // Even columns take the high half of the byte. The mask keeps an index above 15 out of its
      // neighbour's half, and the OR relies on the zeroed buffer.
      const auto v = static_cast<std::uint8_t>(image.At(x, y) & 0x0F);
      row[x / 2] = static_cast<std::uint8_t>(row[x / 2] | (x % 2 == 0 ? v << 4 : v));
    }
  }
  return out;
}

// Length of the run from x on that repeats the two pixels at x and x+1
// alternately, which is what one encoded pair can carry (at most 255).
int AlternatingRun(const std::uint8_t* row, int width, int x) {
  // Even n is compared with pixel x, odd n with x + 1. At n = 1 a pixel meets itself, so the
  // result is at least 2 except on the row's last pixel. Pixels 3 5 3 5 5 give 4.
  int n = 1;
  while (x + n < width && n < 255 && row[x + n] == row[x + n % 2]) ++n;
  return n;
}

// Below this an encoded run costs as much as the pixels carried literally.
constexpr int kWorthwhileRun = 4;

// Pixels must be 0 to 15, as nothing is masked here. The row 1 2 3 4 5 5 5 5 5 becomes 00 04 12 34
// for the literal part, then 05 55 for the run.
void EncodeRow(std::vector<std::uint8_t>& out, const std::uint8_t* row, int width) {
  int x = 0;
  while (x < width) {
    const int run = AlternatingRun(row, width, x);
    // A short run that reaches the end of the row is encoded too: two bytes finish the row.
    if (run >= kWorthwhileRun || x + run == width) {
      const std::uint8_t second = run > 1 ? row[x + 1] : 0;
      out.push_back(static_cast<std::uint8_t>(run));
      out.push_back(static_cast<std::uint8_t>(row[x] << 4 | second));
      x += run;
      continue;
    }
    // The literal stretch grows until a worthwhile run starts or its one-byte count is full.
    int end = x + 1;
    while (end < width && end - x < 255 && AlternatingRun(row, width, end) < kWorthwhileRun) ++end;
    const int count = end - x;
    // After a zero byte, the values 0, 1 and 2 are the end of line, end of bitmap and move codes,
    // so they cannot serve as a count.
    if (count < 3) {
      // Absolute mode starts at three pixels; fewer go as one encoded run.
      out.push_back(static_cast<std::uint8_t>(count));
      out.push_back(static_cast<std::uint8_t>(row[x] << 4 | (count == 2 ? row[x + 1] : 0)));
    } else {
      out.push_back(0);
      out.push_back(static_cast<std::uint8_t>(count));
      // Five pixels take three bytes, and the padding below makes it four.
      const std::size_t bytes = (static_cast<std::size_t>(count) + 1) / 2;
      for (std::size_t i = 0; i < bytes; ++i) {
        const int a = x + static_cast<int>(2 * i);
        const std::uint8_t lo = a + 1 < end ? row[a + 1] : 0;
        out.push_back(static_cast<std::uint8_t>(row[a] << 4 | lo));
      }
      if (bytes % 2 != 0) out.push_back(0);  // absolute runs end on a 16-bit boundary
    }
    x = end;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeRle4(const IndexedImage& image) {
  std::vector<std::uint8_t> out;
  for (int y = image.height - 1; y >= 0; --y) {
    EncodeRow(out, &image.pixels[static_cast<std::size_t>(y) * image.width], image.width);
    out.push_back(0);
    // Each row ends with 00 00, the last one written with 00 01 instead.
    out.push_back(y == 0 ? 1 : 0);
  }
  // Without rows the loop writes no end mark, and DecodeRle4 rejects data that lacks one.
  if (image.height == 0) {
    out.push_back(0);
    out.push_back(1);
  }
  return out;
}

// Gives nullopt for a negative size, a pixel outside the picture, data cut short or a missing end
// mark. Pixels the data skips keep the value the new image gave them.
std::optional<IndexedImage> DecodeRle4(const std::vector<std::uint8_t>& data, int width, int height) {
  if (width < 0 || height < 0) return std::nullopt;
  IndexedImage image(width, height);
  int x = 0;
  int line = 0;  // counted from the bottom
  std::size_t i = 0;
  auto put = [&](std::uint8_t v) {
    // x may rest at `width` after a full row; only another pixel there is an error, as rows do not
    // wrap by themselves.
    if (line >= height || x >= width) return false;
    image.At(x, height - 1 - line) = v;
    ++x;
    return true;
  };
  while (i + 1 < data.size()) {
    const std::uint8_t first = data[i];
    const std::uint8_t second = data[i + 1];
    i += 2;
    if (first > 0) {
      // The two halves alternate, high one first: 05 34 gives 3 4 3 4 3.
      for (int k = 0; k < first; ++k)
        if (!put(static_cast<std::uint8_t>(k % 2 == 0 ? second >> 4 : second & 0x0F))) return std::nullopt;
      continue;
    }
    switch (second) {
      case 0:
        x = 0;
        ++line;
        break;
      case 1: return image;
      case 2:
        // Moves right and up by two unsigned bytes, so never back. Landing exactly on the edge is
        // allowed, since an end mark may follow; put refuses a pixel there.
        if (i + 1 >= data.size()) return std::nullopt;
        x += data[i];
        line += data[i + 1];
        i += 2;
        if (x > width || line > height) return std::nullopt;
        break;
      default: {
        const std::size_t bytes = (second + 1u) / 2;
        const std::size_t padded = bytes + bytes % 2;
        // Checked with the padding included, before any pixel byte is read.
        if (i + padded > data.size()) return std::nullopt;
        for (int k = 0; k < second; ++k) {
          const std::uint8_t b = data[i + k / 2];
          if (!put(static_cast<std::uint8_t>(k % 2 == 0 ? b >> 4 : b & 0x0F))) return std::nullopt;
        }
        i += padded;
      }
    }
  }
  return std::nullopt;  // no end-of-bitmap
}

std::vector<std::uint8_t> BmpFile(const IndexedImage& image, Compression compression) {
  const std::vector<std::uint8_t> pixels = compression == Compression::Rle4 ? EncodeRle4(image) : PackedRows(image);
  // 14 + 40 + 64 = 118 bytes come before the pixels.
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
  std::vector<std::uint8_t> out;
  out.reserve(offset + pixels.size());
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(out, 0);
  Put32(out, offset);
  PutInfoHeader(out, image.width, image.height, compression, static_cast<std::uint32_t>(pixels.size()));
  PutPalette(out);
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

std::vector<std::uint8_t> IcoFile(const IndexedImage& image) {
  const std::vector<std::uint8_t> colour = PackedRows(image);
  // One bit a pixel, padded to 4 bytes: width 32 gives 4, width 33 gives 8.
  const std::size_t maskStride = ((static_cast<std::size_t>(image.width) + 31) / 32) * 4;
  const std::vector<std::uint8_t> mask(maskStride * image.height, 0);  // 0: opaque
  const std::uint32_t imageBytes =
      kInfoHeaderSize + kPaletteSize + static_cast<std::uint32_t>(colour.size() + mask.size());
  std::vector<std::uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // icon
  Put16(out, 1);  // one image
  // One byte each for width and height; 256 turns into 0, which the format reads as 256.
  out.push_back(static_cast<std::uint8_t>(image.width));
  out.push_back(static_cast<std::uint8_t>(image.height));
  out.push_back(16);  // colours
  out.push_back(0);
  Put16(out, 1);  // planes
  Put16(out, 4);  // bits per pixel
  Put32(out, imageBytes);
  Put32(out, 6 + 16);  // the image follows the one directory entry
  // In an icon the height counts the colour picture and the mask together.
  PutInfoHeader(out, image.width, image.height * 2, Compression::Rgb,
                static_cast<std::uint32_t>(colour.size() + mask.size()));
  PutPalette(out);
  out.insert(out.end(), colour.begin(), colour.end());
  out.insert(out.end(), mask.begin(), mask.end());
  return out;
}

// Checks only the signature, the header size and that 16 palette entries are present; depth,
// compression and dimensions are left to ReadBmp.
std::optional<BmpInfo> ReadBmpInfo(const std::vector<std::uint8_t>& file) {
  if (file.size() < kFileHeaderSize + kInfoHeaderSize || file[0] != 'B' || file[1] != 'M') return std::nullopt;
  BmpInfo info;
  info.fileSize = Get32(file, 2);
  info.pixelOffset = Get32(file, 10);
  info.headerSize = Get32(file, 14);
  info.width = static_cast<std::int32_t>(Get32(file, 18));
  // Signed, because a BMP with its top row first has a negative height.
  info.height = static_cast<std::int32_t>(Get32(file, 22));
  info.planes = static_cast<std::uint16_t>(Get16(file, 26));
  info.bitsPerPixel = static_cast<std::uint16_t>(Get16(file, 28));
  info.compression = Get32(file, 30);
  info.imageSize = Get32(file, 34);
  info.coloursUsed = Get32(file, 46);
  // The palette follows the info header, whose own size field allows for headers longer than 40
  // bytes.
  const std::size_t paletteAt = kFileHeaderSize + info.headerSize;
  if (info.headerSize < kInfoHeaderSize || file.size() < paletteAt + kPaletteSize) return std::nullopt;
  for (std::size_t k = 0; k < 16; ++k) {
    const std::size_t at = paletteAt + 4 * k;
    info.palette[k] = Rgb{file[at + 2], file[at + 1], file[at]};
  }
  return info;
}

std::optional<IndexedImage> ReadBmp(const std::vector<std::uint8_t>& file) {
  const auto info = ReadBmpInfo(file);
  // Pictures stored top row first are refused here by their negative height.
  if (!info || info->bitsPerPixel != 4 || info->width <= 0 || info->height <= 0 || info->pixelOffset > file.size())
    return std::nullopt;
  const std::vector<std::uint8_t> data(file.begin() + info->pixelOffset, file.end());
  if (info->compression == static_cast<std::uint32_t>(Compression::Rle4))
    return DecodeRle4(data, info->width, info->height);
  if (info->compression != static_cast<std::uint32_t>(Compression::Rgb)) return std::nullopt;
  const std::size_t stride = ((static_cast<std::size_t>(info->width) + 7) / 8) * 4;
  // Must come before the row pointers below, which rely on every row being there; extra bytes are
  // ignored.
  if (data.size() < stride * info->height) return std::nullopt;
  IndexedImage image(info->width, info->height);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = &data[stride * (image.height - 1 - y)];
    for (int x = 0; x < image.width; ++x)
      image.At(x, y) = static_cast<std::uint8_t>(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
  }
  return image;
}

// Replaces an existing file. If it cannot be opened, the write does nothing and the result is
// false.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// An empty file gives an empty vector; nullopt means that it could not be opened.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace art

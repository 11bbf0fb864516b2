// PNG files of the indexed pictures, for the desktop's icon theme.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/art/bitmap.h"

namespace art {

// The sizes desktops ask the hicolor icon theme for.
inline constexpr int kIconThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The picture at size x size pixels, each pixel taken from the nearest
// source pixel, so the pixel art keeps its hard edges.
IndexedImage ScaledNearest(const IndexedImage& image, int size);

// A complete PNG file: 8-bit palette image with the sixteen colours, its
// pixel data in stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> PngFile(const IndexedImage& image);

}  // namespace art

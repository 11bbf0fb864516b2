/*
 * Tests the run-length coding of 16-colour bitmaps and the picture files kept in the source tree.
 * Coded images are read back by the project's decoder and by Qt's, so a mistake shared by the
 * project's encoder and decoder still shows. Kept files are checked three ways: their headers,
 * their pixels as Qt sees them, and their bytes against what the drawing code makes now. Expected
 * colours come from one palette, looked up by pixel index.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/qt_test_environment.h"
#include "tools/art/bitmap.h"
#include "tools/art/pictures.h"
#include "tools/art/png.h"

namespace {

using art::Compression;
using art::IndexedImage;

// A file that can't be read becomes an empty vector, which then fails the caller's comparison
// instead of throwing here.
std::vector<std::uint8_t> Committed(const std::string& relative) {
  const auto bytes = art::ReadFile(std::string(ROVANTIS_SOURCE_DIR) + "/" + relative);
  return bytes.value_or(std::vector<std::uint8_t>{});
}

QImage QtImage(const std::vector<std::uint8_t>& bytes, const char* format) {
  return QImage::fromData(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                          format);
}

// Qt's reader is an independent decoder: every pixel it shows must be the
// palette colour of the index we meant.
void ExpectQtSees(const QImage& shown, const IndexedImage& meant) {
  // A failed ASSERT leaves only this helper, not the calling test. The sizes are settled before
  // any pixel is read, so the loops stay inside both images.
  ASSERT_FALSE(shown.isNull());
  ASSERT_EQ(shown.width(), meant.width);
  ASSERT_EQ(shown.height(), meant.height);
  for (int y = 0; y < meant.height; ++y)
    for (int x = 0; x < meant.width; ++x) {
      const art::Rgb want = art::VgaPalette()[meant.At(x, y)];
      const QRgb got = shown.pixel(x, y);
      // Alpha is forced to opaque on Qt's side, so only colour is compared here.
      ASSERT_EQ(qRgb(want.r, want.g, want.b), (got & 0xFFFFFFu) | 0xFF000000u) << "pixel " << x << "," << y;
    }
}

// The same seed gives the same image everywhere: the standard fixes mt19937's sequence, and plain
// remainders avoid the library-dependent distributions. A failing round can therefore be repeated
// from its number.
IndexedImage RandomImage(std::uint32_t seed, int width, int height, int style) {
  std::mt19937 random(seed);
  IndexedImage image(width, height);
  std::uint8_t a = 0, b = 0;
  for (auto& p : image.pixels) {
    switch (style) {
      case 0:  // noise: absolute runs of every length
        p = static_cast<std::uint8_t>(random() % 16);
        break;
      case 1:  // runs of one colour, some very long
        // A new colour is drawn about once in 40 pixels, and one draw in 16 picks the old colour
        // again.
        if (random() % 40 == 0) a = static_cast<std::uint8_t>(random() % 16);
        p = a;
        break;
      default:  // dithered stretches of two colours, broken by noise
        if (random() % 30 == 0) {
          a = static_cast<std::uint8_t>(random() % 16);
          b = static_cast<std::uint8_t>(random() % 16);
        }
        // The swap below happens after noise too, so the alternation keeps its phase: with 1 and
        // 2, noise of 9 at the third pixel gives 1 2 9 2 1.
        p = random() % 12 == 0 ? static_cast<std::uint8_t>(random() % 16) : a;
        std::swap(a, b);
    }
  }
  return image;
}

TEST(Rle4, EncodesRunsAbsoluteRunsAndLineEndsInTheBitmapLayout) {
  IndexedImage image(9, 3);
  const std::uint8_t rows[3][9] = {
      {1, 2, 1, 2, 1, 2, 1, 2, 3},  // top: one alternating pair, then a lone pixel
      {7, 7, 7, 7, 7, 7, 7, 7, 7},
      {1, 2, 3, 4, 5, 6, 6, 6, 6},  // bottom, stored first: odd absolute run, padded
  };
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x) image.At(x, y) = rows[y][x];
  // A nonzero first byte is a count, followed by two colours used in turn: 0x08 0x12 is 1 2 four
  // times. A zero with a count of three or more starts literal pixels: 0x05 covers 1 2 3 4 5 in
  // 0x12 0x34 0x50, whose last half is filler, and one more 0x00 makes the data an even number of
  // bytes. The top row closes with the end of bitmap alone, without an end of line before it.
  const std::vector<std::uint8_t> expected = {
      0x00, 0x05, 0x12, 0x34, 0x50, 0x00, 0x04, 0x66, 0x00, 0x00,  // bottom row, end of line
      0x09, 0x77, 0x00, 0x00,                                      // middle row, end of line
      0x08, 0x12, 0x01, 0x30, 0x00, 0x01,                          // top row, end of bitmap
  };
  EXPECT_EQ(art::EncodeRle4(image), expected);
}

TEST(Rle4, RandomImagesRoundTripThroughOurDecoderAndQts) {
  std::mt19937 sizes(99);
  for (int round = 0; round < 90; ++round) {
    // The wide rounds are 0, 10, 20 and so on to 80; since 10 leaves 1 when divided by 3, each
    // style gets three of them.
    const int style = round % 3;
    // Widths past 255 force runs to be split.
    const int width = 1 + static_cast<int>(sizes() % (round % 10 == 0 ? 700 : 40));
    const int height = 1 + static_cast<int>(sizes() % 12);
    const IndexedImage image = RandomImage(static_cast<std::uint32_t>(round + 1), width, height, style);
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(width) + " x " + std::to_string(height));
    const std::vector<std::uint8_t> stream = art::EncodeRle4(image);
    ASSERT_GE(stream.size(), 2u);
    EXPECT_EQ(stream[stream.size() - 2], 0);
    EXPECT_EQ(stream.back(), 1);  // end of bitmap closes the stream
    // Every code is a pair of bytes and literal data is padded to pairs, so an odd length means
    // missing padding.
    EXPECT_EQ(stream.size() % 2, 0u);
    const auto decoded = art::DecodeRle4(stream, width, height);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, image);
    ExpectQtSees(QtImage(art::BmpFile(image, Compression::Rle4), "BMP"), image);
  }
}

TEST(Rle4, RunsCompressSolidAndDitheredAreas) {
  IndexedImage solid(320, 240, art::kOlive);
  // Two runs of two bytes and a two-byte line end make 6 per row; the last row's end of bitmap is
  // also two bytes, so the product is exact.
  EXPECT_EQ(art::EncodeRle4(solid).size(), 240u * 6);  // 255 + 65 pixels and a line end per row
  IndexedImage checker(320, 240);
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) checker.At(x, y) = (x + y) % 2 == 0 ? art::kMaroon : art::kOlive;
  // 255 is odd, so the second run starts on the other colour. Its pair must be swapped, but the
  // size stays that of a solid row.
  EXPECT_EQ(art::EncodeRle4(checker).size(), 240u * 6);
}

TEST(Rle4, DecoderRejectsBrokenStreams) {
  // Each stream is read as an image 4 wide and 2 high. A count of 5 therefore overruns the row, a
  // third line has no place, and three literal pixels need two data bytes where the cut stream has
  // one.
  const struct {
    const char* what;
    std::vector<std::uint8_t> stream;
  } cases[] = {
      {"no end of bitmap", {0x04, 0x11, 0x00, 0x00}},
      {"run past the row", {0x05, 0x11, 0x00, 0x01}},
      {"absolute run past the row", {0x00, 0x06, 0x12, 0x34, 0x56, 0x00, 0x00, 0x01}},
      {"absolute run cut short", {0x00, 0x03, 0x12}},
      {"more lines than the image", {0x04, 0x11, 0x00, 0x00, 0x04, 0x11, 0x00, 0x00, 0x04, 0x11, 0x00, 0x01}},
      {"delta past the image", {0x00, 0x02, 0x09, 0x00, 0x00, 0x01}},
      {"empty", {}},
  };
  for (const auto& c : cases) EXPECT_FALSE(art::DecodeRle4(c.stream, 4, 2).has_value()) << c.what;
  // A delta skips pixels, which stay 0.
  const auto skipped = art::DecodeRle4({0x00, 0x02, 0x02, 0x01, 0x02, 0x99, 0x00, 0x01}, 4, 2);
  ASSERT_TRUE(skipped.has_value());
  // Decoding starts at the bottom left, which is (0, 1) here. The delta 0x02 0x01 goes two right
  // and one row up to (2, 0), where 0x02 0x99 writes two pixels of 9.
  EXPECT_EQ(skipped->At(2, 0), 9);
  EXPECT_EQ(skipped->At(3, 0), 9);
  EXPECT_EQ(skipped->At(0, 1), 0);
}

// Ties a kept file to the function that draws it, so the tests below can walk one table; the path
// is relative to the source tree.
struct Asset {
  const char* path;
  int width;
  int height;
  Compression compression;
  IndexedImage (*draw)();
};

// PalettePicture needs a face, while draw takes no argument. The lambdas fix the face, and having
// no captures they convert to plain function pointers.
const Asset kAssets[] = {
    {"monitor/windows/assets/title.bmp", 320, 240, Compression::Rle4, art::TitlePicture},
    {"monitor/windows/assets/icon.bmp", 32, 32, Compression::Rgb, art::ProgramIcon},
    {"serial/palette/palette_8000.bmp", 28, 28, Compression::Rgb,
     [] { return art::PalettePicture(art::PaletteFace::Normal); }},
    {"serial/palette/palette_8001.bmp", 28, 28, Compression::Rgb,
     [] { return art::PalettePicture(art::PaletteFace::Pressed); }},
    {"serial/palette/palette_8003.bmp", 28, 28, Compression::Rgb,
     [] { return art::PalettePicture(art::PaletteFace::Monochrome); }},
    {"serial/palette/palette_8006.bmp", 28, 22, Compression::Rgb,
     [] { return art::PalettePicture(art::PaletteFace::LowResolution); }},
};

TEST(Assets, HeadersDeclareSixteenColourBitmapsOfTheRightSize) {
  for (const Asset& asset : kAssets) {
    SCOPED_TRACE(asset.path);
    const std::vector<std::uint8_t> file = Committed(asset.path);
    const auto info = art::ReadBmpInfo(file);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->fileSize, file.size());
    EXPECT_EQ(info->headerSize, 40u);
    EXPECT_EQ(info->width, asset.width);
    EXPECT_EQ(info->height, asset.height);  // positive: rows bottom up, as run-length coding requires
    EXPECT_EQ(info->planes, 1);
    EXPECT_EQ(info->bitsPerPixel, 4);
    EXPECT_EQ(info->compression, static_cast<std::uint32_t>(asset.compression));
    EXPECT_EQ(info->coloursUsed, 16u);
    // A 14-byte file header, the 40-byte information header and 16 palette entries of 4 bytes: the
    // pixels start at byte 118.
    EXPECT_EQ(info->pixelOffset, 14u + 40 + 64);
    // Together with the offset this accounts for the whole file, so trailing bytes fail the test.
    EXPECT_EQ(info->imageSize, file.size() - info->pixelOffset);
    EXPECT_EQ(info->palette, art::VgaPalette());
  }
}

// The drawing code plays no part here, so this can pass while the byte comparison below fails;
// that points to an outdated file rather than a broken one.
TEST(Assets, QtLoadsEachFileWithThePixelsWeDecode) {
  for (const Asset& asset : kAssets) {
    SCOPED_TRACE(asset.path);
    const std::vector<std::uint8_t> file = Committed(asset.path);
    const auto ours = art::ReadBmp(file);
    ASSERT_TRUE(ours.has_value());
    ExpectQtSees(QtImage(file, "BMP"), *ours);
  }
}

TEST(Assets, CommittedFilesAreWhatTheDrawingCodeMakes) {
  // Fails after a drawing change until `build/bin/rovantis-art .` is rerun.
  for (const Asset& asset : kAssets)
    EXPECT_TRUE(Committed(asset.path) == art::BmpFile(asset.draw(), asset.compression)) << asset.path;
  // Kept out of the table because IcoFile wraps the picture differently from BmpFile.
  EXPECT_TRUE(Committed("monitor/windows/assets/icon.ico") == art::IcoFile(art::ProgramIcon()));
}

TEST(Assets, IconFileShowsTheIconPicture) {
  const QImage shown = QtImage(Committed("monitor/windows/assets/icon.ico"), "ICO");
  ExpectQtSees(shown, art::ProgramIcon());
  // ExpectQtSees ignores alpha, so the icon's opacity is sampled separately at a corner.
  EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 255);
}

// The desktop's icons: the program icon at every theme size, as Qt's PNG
// reader (an independent decoder) sees them, and as the drawing code makes them.
TEST(Assets, ThemeIconsShowTheProgramIconAtEverySize) {
  const IndexedImage icon = art::ProgramIcon();
  for (const int size : art::kIconThemeSizes) {
    const std::string n = std::to_string(size);
    const std::string path = "packaging/icons/" + n + "x" + n + "/rovantis.png";
    SCOPED_TRACE(path);
    const std::vector<std::uint8_t> file = Committed(path);
    // EXPECT rather than ASSERT: Qt's view of an outdated file is still checked below.
    EXPECT_TRUE(file == art::PngFile(art::ScaledNearest(icon, size))) << "rerun build/bin/rovantis-art .";
    const QImage shown = QtImage(file, "PNG");
    ASSERT_EQ(shown.width(), size);
    ASSERT_EQ(shown.height(), size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Multiplying before dividing keeps the integer scaling right: at size 64, x = 63 gives
        // 2016 / 64 = 31, the last icon column, whereas 63 / 64 first would give 0.
        const art::Rgb want = art::VgaPalette()[icon.At(x * 32 / size, y * 32 / size)];
        const QRgb got = shown.pixel(x, y);
        // The extra parentheses keep the macro from splitting its arguments at the commas inside
        // the braces.
        ASSERT_EQ((art::Rgb{static_cast<std::uint8_t>(qRed(got)), static_cast<std::uint8_t>(qGreen(got)),
                            static_cast<std::uint8_t>(qBlue(got))}),
                  want)
            << x << "," << y;
      }
    }
  }
}

TEST(Assets, PalettePicturesKeepToTheirColours) {
  const IndexedImage mono = art::PalettePicture(art::PaletteFace::Monochrome);
  for (std::uint8_t p : mono.pixels) EXPECT_TRUE(p == art::kBlack || p == art::kWhite);
  const IndexedImage normal = art::PalettePicture(art::PaletteFace::Normal);
  const IndexedImage pressed = art::PalettePicture(art::PaletteFace::Pressed);
  EXPECT_EQ(normal.At(14, 14), art::kLightGrey);  // button face
  EXPECT_EQ(normal.At(1, 1), art::kWhite);        // raised: light top left
  EXPECT_EQ(pressed.At(1, 1), art::kGrey);        // pressed: shaded top left
  // Pressing swaps the edges, so the light one is now at the bottom right.
  EXPECT_EQ(pressed.At(26, 26), art::kWhite);
}

}  // namespace

int main(int argc, char** argv) {
  // Declared before the application so that it is destroyed after it, and the runtime directory
  // outlasts Qt's use of it.
  testsupport::QtTestEnvironment environment;
  QGuiApplication app(argc, argv);  // image format plugins (the icon reader) need an application
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// Redraws the program's pictures into the source tree:
//   rovantis-art SOURCE_DIR
// The files are committed; the build never runs this.
#include <cstdio>
#include <string>

#include "tools/art/bitmap.h"
#include "tools/art/pictures.h"
#include "tools/art/png.h"

// Exits with 2 on wrong usage, 1 if at least one file could not be written and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rovantis-art SOURCE_DIR\n");
    return 2;
  }
  const std::string root = argv[1];
  // The initialiser draws and encodes these images in memory, so none of them is written until all
  // of them are ready.
  const struct {
    const char* path;
    std::vector<std::uint8_t> bytes;
  } files[] = {
      {"monitor/windows/assets/title.bmp", art::BmpFile(art::TitlePicture(), art::Compression::Rle4)},
      {"monitor/windows/assets/icon.bmp", art::BmpFile(art::ProgramIcon(), art::Compression::Rgb)},
      {"monitor/windows/assets/icon.ico", art::IcoFile(art::ProgramIcon())},
      {"serial/palette/palette_8000.bmp",
       art::BmpFile(art::PalettePicture(art::PaletteFace::Normal), art::Compression::Rgb)},
      {"serial/palette/palette_8001.bmp",
       art::BmpFile(art::PalettePicture(art::PaletteFace::Pressed), art::Compression::Rgb)},
      {"serial/palette/palette_8003.bmp",
       art::BmpFile(art::PalettePicture(art::PaletteFace::Monochrome), art::Compression::Rgb)},
      {"serial/palette/palette_8006.bmp",
       art::BmpFile(art::PalettePicture(art::PaletteFace::LowResolution), art::Compression::Rgb)},
  };
  int failures = 0;
  // A failed write is reported and counted but does not stop the run, so one run names each path
  // that cannot be written.
  const auto write = [&](const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (!art::WriteFile(path, bytes)) {
      std::fprintf(stderr, "rovantis-art: cannot write %s\n", path.c_str());
      ++failures;
    }
  };
  for (const auto& file : files) write(root + "/" + file.path, file.bytes);
  // The theme icons are scaled from the same 32 x 32 drawing as the .ico file; a size of 48 would
  // go to packaging/icons/48x48/rovantis.png.
  for (const int size : art::kIconThemeSizes) {
    const std::string n = std::to_string(size);
    write(root + "/packaging/icons/" + n + "x" + n + "/rovantis.png",
          art::PngFile(art::ScaledNearest(art::ProgramIcon(), size)));
  }
  return failures == 0 ? 0 : 1;
}

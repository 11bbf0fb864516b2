// The pictures that ship with the program, drawn from code so that they can
// be redrawn and checked.
#pragma once

#include "tools/art/bitmap.h"

namespace art {

// 320 x 240: a line figure on desert ground seen from the air, with the
// program's name, its subtitle and the place name.
IndexedImage TitlePicture();

// 32 x 32: the Earth on a starry sky with a satellite on its orbit.
IndexedImage ProgramIcon();

// The serial control on the form designer's tool palette: 28 x 28 for the
// normal, pressed and monochrome faces, 28 x 22 for low-resolution screens.
enum class PaletteFace { Normal, Pressed, Monochrome, LowResolution };
IndexedImage PalettePicture(PaletteFace face);

}  // namespace art

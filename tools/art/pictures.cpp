/*
 * Draws the title, the program icon and the tool palette faces from constants and fixed seeds, so
 * the pixels repeat from run to run. The title starts as a field of continuous tones, to which
 * ground, hills, lines and figure are applied in that order. TitlePicture then dithers the field
 * into earth colours and paints sky and lettering straight onto the indexed image. The other
 * pictures have no tone stage: they paint palette colours directly, and later shapes cover earlier
 * ones.
 */
#include "tools/art/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/art/canvas.h"
#include "tools/art/font.h"

namespace art {

namespace {

// ---- title picture ---------------------------------------------------------

constexpr int kTitleWidth = 320;
constexpr int kTitleHeight = 240;
constexpr double kHorizon = 44;

// Smooth noise: random values on a coarse lattice, blended with a cosine.
class ValueNoise {
 public:
  // The lattice has one more point than cells in each direction, so the last cell also has a far
  // edge: 6 cells need 7 * 7 = 49 values.
  ValueNoise(std::uint32_t seed, int cells) : cells_(cells), values_((cells + 1) * (cells + 1)) {
    Random random(seed);
    for (double& v : values_) v = random.Unit();
  }
  // u, v in [0, 1].
  double At(double u, double v) const {
    const double fx = std::clamp(u, 0.0, 1.0) * cells_;
    const double fy = std::clamp(v, 0.0, 1.0) * cells_;
    // At u = 1 this stays in the last cell with a blend of 1, which reads the final lattice column
    // and not one past it.
    const int ix = std::min(static_cast<int>(fx), cells_ - 1);
    const int iy = std::min(static_cast<int>(fy), cells_ - 1);
    const double tx = Ease(fx - ix);
    const double ty = Ease(fy - iy);
    const double top = Lerp(Value(ix, iy), Value(ix + 1, iy), tx);
    const double bottom = Lerp(Value(ix, iy + 1), Value(ix + 1, iy + 1), tx);
    return Lerp(top, bottom, ty);
  }

 private:
  // The slope is zero at both ends, so neighbouring cells join without a visible crease.
  static double Ease(double t) { return (1 - std::cos(t * M_PI)) / 2; }
  static double Lerp(double a, double b, double t) { return a + (b - a) * t; }
  double Value(int x, int y) const { return values_[static_cast<std::size_t>(y) * (cells_ + 1) + x]; }
  int cells_;
  std::vector<double> values_;
};

// A tone per pixel, turned into palette colours at the end by dithering
// between neighbouring steps of a ramp.
struct ToneField {
  int width;
  int height;
  std::vector<double> tone;
  ToneField(int w, int h, double start) : width(w), height(h), tone(static_cast<std::size_t>(w) * h, start) {}
  double& At(int x, int y) { return tone[static_cast<std::size_t>(y) * width + x]; }
  // Adds on each call, so crossing lines and overlapping joints grow brighter. The callback keeps
  // a pointer to the field and does not check the range: the field must outlive it, and the shape
  // function must be given the field's own width and height.
  PaintFn RaiseBy(double amount) {
    return [this, amount](int x, int y) { At(x, y) += amount; };
  }
  // Painting a pixel twice changes nothing here, so a path of many segments keeps an even tone at
  // its joints.
  PaintFn SetTo(double value) {
    return [this, value](int x, int y) { At(x, y) = value; };
  }
};

// The whole part of the tone picks two neighbouring ramp colours and the fraction is the share of
// the upper one: tone 1.55 mixes entries 1 and 2, with entry 2 on 9 of every 16 pixels. The ramp
// needs at least two entries.
template <std::size_t N>
std::uint8_t RampColour(const std::array<std::uint8_t, N>& ramp, double tone, int x, int y) {
  const double t = std::clamp(tone, 0.0, static_cast<double>(N - 1));
  // The top tone N - 1 would otherwise read past the ramp; it becomes step N - 2 with share 1, the
  // pure last colour.
  const auto step = std::min(static_cast<std::size_t>(t), N - 2);
  return Dither(ramp[step], ramp[step + 1], t - static_cast<double>(step), x, y);
}

// The ground seen obliquely from high up: figure coordinates (u across,
// v towards the viewer) to screen pixels. Far ground is squeezed but not
// to a vanishing point, as in a photograph taken with a long lens.
constexpr double kFarV = -140;  // at the horizon
constexpr double kNearV = 70;   // at the bottom edge
// At the horizon t is 0 and the scale 0.45, at the bottom edge both are 1, so 100 units across
// take 117 pixels far off and 260 near by. Values of v beyond kNearV land below the picture and
// are clipped by the shape functions.
Point OnGround(double u, double v) {
  const double t = (v - kFarV) / (kNearV - kFarV);
  const double depthScale = 0.45 + 0.55 * t;
  // The max matters because pow of a negative base with the exponent 1.25 is not a number.
  return {145 + 2.6 * u * depthScale, kHorizon + (kTitleHeight - kHorizon) * std::pow(std::max(t, 0.0), 1.25)};
}

// Maps the corners only, so edges stay straight on the screen although OnGround would bend them.
std::vector<Point> ToScreen(const std::vector<Point>& figure) {
  std::vector<Point> out;
  for (Point p : figure) out.push_back(OnGround(p.x, p.y));
  return out;
}

// Left half of the hummingbird's outline, from the tip of the beak down to
// the middle of the tail; the right half mirrors it.
std::vector<Point> HummingbirdOutline() {
  const std::vector<Point> left = {
      {-0.8, -100}, {-1.5, -42},                         // beak
      {-5, -40},    {-8, -35},   {-7, -28},  {-4, -25},  // head
      {-7, -21},    {-60, -34},  {-62, -29},             // leading edge of the wing
      {-44, -25},   {-58, -21},  {-56, -17},             // feathers
      {-40, -16},   {-52, -11},  {-49, -7},  {-34, -9}, {-42, -2}, {-38, 1}, {-20, -6},
      {-10, -6},    {-7, -2},    {-6, 8},    {-4, 15},                                 // body
      {-12, 34},    {-8, 36},    {-4, 25},   {-5, 40},  {-1, 41},  {-1, 27}, {0, 27},  // tail
  };
  std::vector<Point> outline = left;
  // Walking backwards keeps the outline in one continuous round, from the tail up to the beak. The
  // middle point at x = 0 is its own mirror image and is not repeated; closing the path joins the
  // two points at the beak's tip.
  for (auto it = left.rbegin(); it != left.rend(); ++it)
    if (it->x < 0) outline.push_back({-it->x, it->y});
  return outline;
}

// Random numbers for the grain are taken pixel by pixel in row order, so changing the loops
// changes the picture. The broad noise has cells about 53 pixels wide, the fine noise 8.
void DrawGround(ToneField& field) {
  const ValueNoise broad(11, 6);
  const ValueNoise fine(23, 40);
  Random grain(7);
  for (int y = static_cast<int>(kHorizon); y < field.height; ++y) {
    const double nearness = (y - kHorizon) / (field.height - kHorizon);  // 0 at the horizon
    for (int x = 0; x < field.width; ++x) {
      const double u = x / double(field.width);
      const double v = nearness;
      double tone = 1.55 + 0.35 * (broad.At(u, v) - 0.5) + 0.3 * (fine.At(u, v) - 0.5);
      tone += (grain.Unit() - 0.5) * 0.6 * nearness;  // pebbles show only near by
      tone += 0.7 * (1 - nearness) * (1 - nearness);  // haze towards the horizon
      field.At(x, y) = tone;
    }
  }
}

// Top of the distant hills along the horizon.
double HillTop(int x) {
  // Static, so the lattice is built once although DrawSky asks for the height at each pixel it
  // tests.
  static const ValueNoise kRidge(5, 9);
  // Lies 3 to 14 pixels above the horizon, between rows 30 and 41. DrawHills and DrawSky both cut
  // at this value, so they meet without a gap.
  return kHorizon - 3 - 11 * kRidge.At(x / double(kTitleWidth), 0.3);
}

// Must follow DrawGround, because the hills overwrite its first two rows, 44 and 45. The tone
// rises from about 1.1 at the ridge towards 1.9 at the foot.
void DrawHills(ToneField& field) {
  for (int x = 0; x < field.width; ++x) {
    const double top = HillTop(x);
    for (int y = static_cast<int>(top); y < static_cast<int>(kHorizon) + 2; ++y)
      field.At(x, y) = 1.1 + 0.8 * (y - top) / (kHorizon - top + 2);
  }
}

// Raising the tone, not setting it, lets the ground's texture show through the lines. They start
// at the horizon, and those ending at v = 90 run off the bottom edge.
void DrawPampaLines(ToneField& field) {
  const int w = field.width;
  const int h = field.height;
  // Long straight lines and a trapezoid cleared across the plain.
  StrokeSegment(w, h, OnGround(-160, -140), OnGround(120, 90), 1.2, field.RaiseBy(0.9));
  StrokeSegment(w, h, OnGround(60, -140), OnGround(10, 90), 1.0, field.RaiseBy(0.8));
  StrokeSegment(w, h, OnGround(-150, 20), OnGround(200, -60), 1.0, field.RaiseBy(0.8));
  FillPolygon(w, h, ToScreen({{70, -140}, {85, -140}, {135, 60}, {100, 60}}), field.RaiseBy(0.5));
}

void DrawSky(IndexedImage& image) {
  static constexpr std::array<std::uint8_t, 4> kSky = {kNavy, kBlue, kCyan, kWhite};
  for (int x = 0; x < image.width; ++x)
    for (int y = 0; y < static_cast<int>(HillTop(x)); ++y) {
      // Squaring t holds the upper sky near navy and blue and brings in cyan only low down: the
      // tone is 0.3 in the top row and about 2.1 at row 40.
      const double t = y / kHorizon;
      image.At(x, y) = RampColour(kSky, 0.3 + 2.2 * t * t, x, y);
    }
}

void DrawLettering(IndexedImage& image) {
  const int w = image.width;
  const int h = image.height;
  // The edge colour goes first, 2 pixels thicker and moved by (1, 1). It therefore stays flush on
  // the left and top and shows 2 pixels wide on the right and bottom, like a shadow.
  auto outlined = [&](std::string_view text, Point at, TextStyle style, std::uint8_t fill, std::uint8_t edge) {
    TextStyle thick = style;
    thick.weight += 2;
    DrawText(w, h, text, {at.x + 1, at.y + 1}, thick, Painter(image, edge));
    DrawText(w, h, text, at, style, Painter(image, fill));
  };
  outlined("ROVANTIS", {8, 7}, {.height = 22, .weight = 3.6, .slant = 0.3, .spacing = 1.6}, kWhite, kBlack);
  outlined("GPS RECEIVER MONITOR", {13, 34}, {.height = 6, .weight = 1.3, .slant = 0.3, .spacing = 1.8}, kWhite, kNavy);
  const TextStyle subtitle{.height = 10, .weight = 2, .slant = 0.2, .spacing = 1.6};
  // Right-aligned: the text is 53.3 pixels wide, so it starts at 320 - 10 - 53.3 = 256.7. The
  // slant then pushes the letter tops 2 pixels into the margin.
  outlined("LGXGPS", {w - 10 - TextWidth("LGXGPS", subtitle), 8}, subtitle, kYellow, kBlack);
  const TextStyle place{.height = 26, .weight = 4.4, .slant = 0, .spacing = 1.8};
  DrawText(w, h, "NAZCA", {w - 9 - TextWidth("NAZCA", place), h - 26.0 - 9}, place, Painter(image, kBlack));
}

// ---- program icon ----------------------------------------------------------

void DrawStars(IndexedImage& image) {
  const struct {
    int x, y;
    std::uint8_t c;
  } stars[] = {
      {2, 2, kWhite},  {9, 1, kLightGrey},  {17, 3, kGrey},   {24, 1, kWhite}, {30, 4, kLightGrey}, {1, 10, kGrey},
      {28, 13, kGrey}, {3, 29, kLightGrey}, {30, 30, kWhite}, {26, 25, kGrey}, {14, 31, kGrey},
  };
  // Written without a range check, so the coordinates above must stay within 0..31.
  for (const auto& s : stars) image.At(s.x, s.y) = s.c;
}

}  // namespace

IndexedImage TitlePicture() {
  // The starting tone remains only above the hills, where DrawSky paints over it.
  ToneField field(kTitleWidth, kTitleHeight, 1.5);
  DrawGround(field);
  DrawHills(field);
  DrawPampaLines(field);
  // On the six-colour ramp 4.05 is light grey with one white pixel in 16. It is set after the
  // lines so that they do not shine through the figure.
  StrokePath(field.width, field.height, ToScreen(HummingbirdOutline()), 2.2, true, field.SetTo(4.05));
  static constexpr std::array<std::uint8_t, 6> kEarth = {kBlack, kMaroon, kOlive, kGrey, kLightGrey, kWhite};
  IndexedImage image(kTitleWidth, kTitleHeight);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) image.At(x, y) = RampColour(kEarth, field.At(x, y), x, y);
  // The sky has its own colour ramp, so it can only be painted once the tones have become palette
  // indices.
  DrawSky(image);
  DrawLettering(image);
  return image;
}

IndexedImage ProgramIcon() {
  IndexedImage image(32, 32, kBlack);
  DrawStars(image);
  const Point centre{13, 17};
  const int w = image.width;
  const int h = image.height;
  FillEllipse(w, h, centre, 12.4, 12.4, Painter(image, kYellow));  // the lit limb
  // The smaller disc, moved left and down, leaves a yellow rim about 1.7 pixels wide on the right
  // and 0.5 on the left.
  FillEllipse(w, h, {centre.x - 0.6, centre.y + 0.4}, 11.3, 11.3, Painter(image, kBlue));
  // Land masses, darker towards the night side.
  const std::vector<std::vector<Point>> land = {
      {{6, 9}, {11, 7}, {14, 10}, {12, 14}, {9, 15}, {10, 20}, {7, 22}, {4, 17}, {4, 12}},
      {{15, 15}, {20, 13}, {22, 18}, {19, 24}, {16, 27}, {14, 22}},
      {{16, 7}, {20, 8}, {18, 10}},
  };
  for (const auto& shape : land) FillPolygon(w, h, shape, Painter(image, kGreen));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = x + 0.5 - centre.x;
      const double dy = y + 0.5 - centre.y;
      // dx + dy grows towards the lower right, so only that part of the globe is shaded.
      if (std::hypot(dx, dy) > 11.3 || dx + dy < 6) continue;  // the far side is in shadow
      // A share of 0.5 gives a checkerboard of blue and navy. Only blue and green are replaced
      // here, so the yellow rim keeps its colour.
      if (image.At(x, y) == kBlue) image.At(x, y) = Dither(kBlue, kNavy, 0.5, x, y);
      if (image.At(x, y) == kGreen) image.At(x, y) = kDarkGreen;
    }
  // Orbit arc at the right, the satellite on it.
  for (double a = -1.25; a <= 1.35; a += 0.01) {
    // A step of 0.01 moves the point by at most 0.17 pixel, so the arc has no holes.
    const int x = static_cast<int>(std::lround(13 + 17 * std::cos(a)));
    const int y = static_cast<int>(std::lround(17 + 14 * std::sin(a)));
    if (x >= 0 && x < w && y >= 0 && y < h && std::hypot(x - 13.0, y - 17.0) > 12.8) image.At(x, y) = kWhite;
  }
  // The satellite comes last because it sits on the arc and has to cover it.
  FillRect(image, 22, 7, 30, 9, kGrey);        // solar panels
  FillRect(image, 25, 5, 27, 10, kLightGrey);  // body
  image.At(26, 4) = kWhite;                    // antenna
  return image;
}

// The faces share one drawing: mono changes the colours, pressed swaps the bevel and shifts the
// contents by a pixel, and low resolution squeezes them vertically.
IndexedImage PalettePicture(PaletteFace face) {
  const bool mono = face == PaletteFace::Monochrome;
  const bool pressed = face == PaletteFace::Pressed;
  const int w = 28;
  const int h = face == PaletteFace::LowResolution ? 22 : 28;
  const std::uint8_t faceColour = mono ? kWhite : kLightGrey;
  const std::uint8_t light = kWhite;
  const std::uint8_t shade = mono ? kBlack : kGrey;
  IndexedImage image(w, h, faceColour);
  // Bevel: raised, or sunken when pressed.
  const std::uint8_t topLeft = pressed ? shade : light;
  const std::uint8_t bottomRight = pressed ? light : shade;
  FillRect(image, 0, 0, w, 1, kBlack);
  FillRect(image, 0, h - 1, w, h, kBlack);
  FillRect(image, 0, 0, 1, h, kBlack);
  FillRect(image, w - 1, 0, w, h, kBlack);
  if (!mono) {
    // The four strips do not overlap: the top right and bottom left corner pixels belong to the
    // bottomRight colour.
    FillRect(image, 1, 1, w - 2, 2, topLeft);
    FillRect(image, 1, 1, 2, h - 2, topLeft);
    FillRect(image, 1, h - 2, w - 1, h - 1, bottomRight);
    FillRect(image, w - 2, 1, w - 1, h - 1, bottomRight);
  }
  const int dx = pressed ? 1 : 0;
  const int dy = pressed ? 1 : 0;
  const double squeeze = h / 28.0;
  // Squeezes about row 3, which stays put. At height 22 the factor is 0.786, so y = 18 becomes
  // 14.8 and y = 24 becomes 19.5, still above the bevel.
  auto at = [&](double x, double y) { return Point{x + dx, 3 + (y - 3) * squeeze + dy}; };
  // Port connector: a nine-pin shell, wider at the top.
  const std::uint8_t shell = mono ? kWhite : kGrey;
  FillPolygon(w, h, {at(7, 4), at(21, 4), at(19, 10), at(9, 10)}, Painter(image, kBlack));
  // The smaller shape inside the black one leaves the connector's outline.
  FillPolygon(w, h, {at(8, 5), at(20, 5), at(18.4, 9), at(9.6, 9)}, Painter(image, shell));
  for (int i = 0; i < 5; ++i) {
    // The pins fall on every second column, 9 to 17, and the row below uses the columns between.
    // Squeezed, the two rows still differ: 5 and 6.
    const Point p = at(9.5 + 2 * i, 6);
    image.At(static_cast<int>(p.x), static_cast<int>(p.y)) = mono ? kBlack : kYellow;
  }
  for (int i = 0; i < 4; ++i) {
    const Point p = at(10.5 + 2 * i, 8);
    image.At(static_cast<int>(p.x), static_cast<int>(p.y)) = mono ? kBlack : kYellow;
  }
  // Cable from the connector down to the box.
  StrokePath(w, h, {at(14, 10), at(14, 13), at(18, 15), at(18, 18)}, 1.0, false, Painter(image, kBlack));
  // The box, a receiver with a lamp.
  FillRect(image, static_cast<int>(at(8, 18).x), static_cast<int>(at(8, 18).y), static_cast<int>(at(23, 24).x),
           static_cast<int>(at(23, 24).y), kBlack);
  // Inset by one unit, which leaves a black frame of one pixel even when squeezed: rows 15 to 17
  // within 14 to 18.
  FillRect(image, static_cast<int>(at(9, 19).x), static_cast<int>(at(9, 19).y), static_cast<int>(at(22, 23).x),
           static_cast<int>(at(22, 23).y), mono ? kWhite : kTeal);
  const Point lamp = at(11, 20);
  image.At(static_cast<int>(lamp.x), static_cast<int>(lamp.y)) = mono ? kBlack : kGreen;
  return image;
}

}  // namespace art

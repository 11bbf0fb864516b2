// The drawing control: a display list painted once per change, at the
// device pixel ratio.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include "platform/forms/controls.h"
#include "platform/forms/widget_access.h"
#include "tests/support/one_drawing_form.h"

namespace {

using forms::Rgb;

using DrawnForm = testsupport::OneDrawingForm<100>;
using testsupport::LetPaintsRun;

// Checks the drawing control from two sides: how often it paints, by its paint counter, and what
// it paints, by reading pixels from images. A paint asked for by SetPicture waits until
// LetPaintsRun lets events run, so the counting test calls that before it reads the counter. The
// pixel tests use render or grab, which draw the widget on demand even when its form was never
// shown. Where an image is made at ratio 1 or 2, its pixels are read at the logical position times
// the ratio.
forms::DisplayList Cross(forms::Color colour) {
  // A line of width 1 centred on 50.5 covers 50 to 51, which is pixel row 50 at ratio 1 and device
  // rows 100 and 101 at ratio 2.
  return {Rgb(255, 255, 255),
          {forms::DrawLines{{{0, 50.5}, {100, 50.5}}, {colour, 1}},
           forms::DrawLines{{{50.5, 0}, {50.5, 100}}, {colour, 1}}},
          {},
          {}};
}

TEST(Drawing, PaintsOncePerChangedPictureAndNeverForAnEqualOne) {
  DrawnForm form;
  form.Show();
  LetPaintsRun();
  // Showing the form may take more than one paint, so the later counts are measured from here
  // instead of from zero.
  const std::uint64_t shown = form.plot.PaintCount();
  EXPECT_GE(shown, 1u);

  // Three lists set between two paints cost one paint.
  form.plot.SetPicture(Cross(Rgb(255, 0, 0)));
  form.plot.SetPicture(Cross(Rgb(0, 255, 0)));
  form.plot.SetPicture(Cross(Rgb(0, 0, 255)));
  LetPaintsRun();
  EXPECT_EQ(form.plot.PaintCount(), shown + 1);

  form.plot.SetPicture(Cross(Rgb(0, 0, 255)));
  LetPaintsRun();
  EXPECT_EQ(form.plot.PaintCount(), shown + 1) << "an equal picture is not painted again";

  form.Hide();
  form.plot.SetPicture(Cross(Rgb(0, 0, 0)));
  LetPaintsRun();
  EXPECT_EQ(form.plot.PaintCount(), shown + 1) << "a hidden window paints nothing";
  EXPECT_EQ(form.plot.PixelWidth(), 100);
  EXPECT_EQ(form.plot.PixelHeight(), 100);
  form.Unload();
}

// The list's logical pixels become device pixels: at ratio 2 a one-pixel
// line is two device rows thick, at its place, with white beside it.
TEST(Drawing, DrawsAtTheDevicePixelRatio) {
  DrawnForm form;
  form.plot.SetPicture(Cross(Rgb(0, 0, 0)));
  QWidget* plot = forms::inspect::WidgetOf(form, "Plot");
  for (const int ratio : {1, 2}) {
    // The image has ratio times as many device pixels each way. Setting its ratio makes the
    // painter count in logical pixels again, so the widget fills the whole image.
    QImage image(plot->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Red gives away whatever was left unpainted: it is not the white of the ground, and its grey
    // value of 87 is not under 64, so it does not pass for a line either.
    image.fill(Qt::red);
    plot->render(&image);
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 64; };
    int thick = 0;
    // Column 10 is clear of the vertical line at 50, so going down it meets the horizontal line
    // alone and counts its thickness.
    for (int y = 0; y < image.height(); ++y) thick += dark(10 * ratio, y) ? 1 : 0;
    EXPECT_EQ(thick, ratio) << "ratio " << ratio;
    EXPECT_TRUE(dark(10 * ratio, 50 * ratio)) << "ratio " << ratio;
    EXPECT_EQ(image.pixel(10 * ratio, 48 * ratio), qRgb(255, 255, 255)) << "ground, ratio " << ratio;
  }
  form.Unload();
}

TEST(Drawing, EveryShapeKindPaintsInsideItsPlace) {
  DrawnForm form;
  const forms::Color ink = Rgb(0, 0, 255);
  std::vector<forms::Shape> shapes = {forms::DrawCircle{{20, 20}, 8, std::nullopt, ink},
                                      forms::DrawRect{60, 10, 20, 20, std::nullopt, ink}};
  const forms::MarkShape marks[] = {forms::MarkShape::Circle,       forms::MarkShape::Square,
                                    forms::MarkShape::Diamond,      forms::MarkShape::TriangleUp,
                                    forms::MarkShape::TriangleDown, forms::MarkShape::Hexagon};
  // Centres at x = 10, 25, 40, 55, 70 and 85; the check below repeats the same sum, so the two
  // must change together.
  for (int i = 0; i < 6; ++i) shapes.emplace_back(forms::DrawMark{{10.0 + 15 * i, 60}, marks[i], 10, ink, {ink, 1}});
  forms::DrawText text;
  text.at = {50, 88};
  text.text = std::string("N 30°");
  text.font = {"ＭＳ ゴシック", 9};
  text.color = ink;
  text.align = forms::Alignment::Center;
  shapes.emplace_back(std::move(text));
  form.plot.SetPicture({Rgb(255, 255, 255), std::move(shapes), {}, {}});
  const QImage image = forms::inspect::WidgetOf(form, "Plot")->grab().toImage();
  const auto inked = [&](int x, int y) { return image.pixelColor(x, y) == QColor(0, 0, 255); };
  EXPECT_TRUE(inked(20, 20));
  // This point is 10 below the centre of a circle with radius 8, so it must still show the ground.
  EXPECT_FALSE(inked(20, 30));
  EXPECT_TRUE(inked(70, 20));
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(inked(10 + 15 * i, 60)) << "mark " << i;
  int textInk = 0;
  for (int x = 30; x < 70; ++x) {
    // Glyph edges may be blended with the ground, so ink is counted by threshold instead of by
    // exact colour. White has a red of 255 and is left out by the second condition.
    for (int y = 80; y < 96; ++y) textInk += qBlue(image.pixel(x, y)) > 200 && qRed(image.pixel(x, y)) < 128 ? 1 : 0;
  }
  EXPECT_GT(textInk, 10) << "the text is drawn around its anchor";
  form.Unload();
}

// The ground stays under every new picture until it changes itself; at
// ratio 2 it is kept at the device pixels too.
TEST(Drawing, TheGroundStaysUnderNewShapesUntilItChanges) {
  DrawnForm form;
  QWidget* plot = forms::inspect::WidgetOf(form, "Plot");
  // The two parameters change different layers: dotX moves a shape that is drawn anew, ground
  // recolours the rectangle beneath, which starts at row 60.
  const auto picture = [](forms::Color ground, double dotX) {
    return forms::DisplayList{Rgb(255, 255, 255),
                              {forms::DrawCircle{{dotX, 20}, 4, std::nullopt, Rgb(255, 0, 0)}},
                              {forms::DrawRect{0, 60, 100, 40, std::nullopt, ground}},
                              {}};
  };
  const auto shot = [&](int ratio) {
    QImage image(plot->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    plot->render(&image);
    return image;
  };
  for (const int ratio : {1, 2}) {
    form.plot.SetPicture(picture(Rgb(0, 0, 255), 20));
    QImage a = shot(ratio);
    EXPECT_EQ(a.pixel(20 * ratio, 20 * ratio), qRgb(255, 0, 0)) << ratio;
    EXPECT_EQ(a.pixel(50 * ratio, 80 * ratio), qRgb(0, 0, 255)) << ratio;
    // The ground shapes equal those of the last picture and only the dot moves, so a ground kept
    // from before must not bring the old dot along.
    form.plot.SetPicture(picture(Rgb(0, 0, 255), 70));
    QImage b = shot(ratio);
    EXPECT_EQ(b.pixel(20 * ratio, 20 * ratio), qRgb(255, 255, 255)) << "the old dot is gone, ratio " << ratio;
    EXPECT_EQ(b.pixel(70 * ratio, 20 * ratio), qRgb(255, 0, 0)) << ratio;
    EXPECT_EQ(b.pixel(50 * ratio, 80 * ratio), qRgb(0, 0, 255)) << "the ground stays, ratio " << ratio;
    // Now the dot stays and only the ground differs; a ground kept too long would still be blue
    // here.
    form.plot.SetPicture(picture(Rgb(0, 255, 0), 70));
    EXPECT_EQ(shot(ratio).pixel(50 * ratio, 80 * ratio), qRgb(0, 255, 0)) << "a new ground, ratio " << ratio;
    // Row 50 lies above the rectangle, so a new ground must leave it white.
    EXPECT_EQ(shot(ratio).pixel(50 * ratio, 50 * ratio), qRgb(255, 255, 255)) << ratio;
  }
  form.Unload();
}

// Steady shapes are kept as a picture, mended where they change. Each step
// looks as a window shown for the first time with the same list.
TEST(Drawing, SteadyShapesAddedToOrChangedLookAsWhenDrawnAfresh) {
  const forms::Color cyan = Rgb(0, 200, 255);
  const auto dot = [&](double x, double y) { return forms::Shape{forms::DrawCircle{{x, y}, 2.6, std::nullopt, cyan}}; };
  const auto list = [&](std::vector<forms::Shape> steady) {
    return forms::DisplayList{Rgb(20, 20, 20),
                              {forms::DrawCircle{{50, 50}, 30, forms::Pen{Rgb(0, 255, 0), 1.5}, std::nullopt}},
                              {forms::DrawRect{0, 80, 100, 20, std::nullopt, Rgb(90, 90, 90)}},
                              std::move(steady)};
  };
  struct Step {
    const char* name;
    std::vector<forms::Shape> steady;
  };
  // The steps append, overlap, move, remove and empty. The dots at (40.2, 82.7) and (41.1, 83.2)
  // are about one pixel apart with a radius of 2.6, so taking the last one away must bring back
  // the part of the other that it covered.
  const Step steps[] = {
      {"two dots", {dot(20.3, 20.2), dot(30.6, 22.1)}},
      {"one added", {dot(20.3, 20.2), dot(30.6, 22.1), dot(40.2, 82.7)}},
      {"one more over another", {dot(20.3, 20.2), dot(30.6, 22.1), dot(40.2, 82.7), dot(41.1, 83.2)}},
      {"the first moved", {dot(60.3, 20.2), dot(30.6, 22.1), dot(40.2, 82.7), dot(41.1, 83.2)}},
      {"the last gone", {dot(60.3, 20.2), dot(30.6, 22.1), dot(40.2, 82.7)}},
      {"none", {}},
      {"one again", {dot(70.5, 60.5)}},
  };
  // This form lives through all the steps and carries its kept picture from one to the next, so an
  // error in mending would stay visible in later steps.
  DrawnForm kept;
  kept.Show();
  LetPaintsRun();
  const auto shot = [](DrawnForm& form) { return forms::inspect::WidgetOf(form, "Plot")->grab().toImage(); };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    kept.plot.SetPicture(list(step.steady));
    LetPaintsRun();
    // A new form has no kept picture, so its grab shows the list drawn from nothing.
    DrawnForm fresh;
    fresh.plot.SetPicture(list(step.steady));
    // The images are compared exactly; a single differing pixel fails the step.
    EXPECT_TRUE(shot(kept) == shot(fresh)) << "differs from the list drawn afresh";
    fresh.Unload();
  }
  kept.Unload();
}

}  // namespace

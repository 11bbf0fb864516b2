// A drawing paints again only where a new picture differs from the one
// shown, and what it shows then is what the new picture painted whole
// shows, pixel for pixel. Also run on a screen scaled by two.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/forms/controls.h"
#include "platform/forms/widget_access.h"
#include "tests/support/one_drawing_form.h"
#include "tests/support/region_painting.h"

namespace {

using forms::Rgb;

using RegionForm = testsupport::OneDrawingForm<120>;
using testsupport::LetPaintsRun;

// Sets one picture after another on a drawing 120 pixels square and checks that mending only the
// changed part leaves the same pixels as painting it whole. Dot, Words, EveryKind and Picture
// build the display lists. RegionPainting works on the drawing's widget: it paints what changed,
// answers with an empty text when nothing differs, and tells what share of the area it painted.
// The steps of the first test form a chain, since a step's allowed share holds only against the
// picture set just before it.
const forms::Color kBack = Rgb(30, 30, 30), kDot = Rgb(0, 200, 255), kInk = Rgb(255, 255, 255);

// A fill without an outline, 1.6 in radius and so about 3.2 pixels across: small enough that one
// more dot should cost very little repainting.
forms::Shape Dot(double x, double y) { return forms::DrawCircle{{x, y}, 1.6, std::nullopt, kDot}; }

forms::Shape Words(double x, double y, std::string text, forms::Alignment align = forms::Alignment::Left) {
  forms::DrawText t;
  t.at = {x, y};
  t.text = std::move(text);
  t.font = {"ＭＳ ゴシック", 9};
  t.color = kInk;
  t.align = align;
  return t;
}

// One of each kind, some with wide or dashed outlines and texts whose
// glyphs reach beyond their advance (W, j, °, kana).
std::vector<forms::Shape> EveryKind() {
  return {forms::DrawLines{{{5.3, 100.2}, {40.7, 88.1}, {60.2, 110.6}}, {Rgb(255, 0, 0), 3}},
          forms::DrawLines{{{70, 5}, {115, 40}}, {kInk, 1, true}},
          forms::DrawCircle{{60, 60}, 21.5, forms::Pen{Rgb(0, 255, 0), 2.5}, std::nullopt},
          forms::DrawRect{80.5, 70.5, 25, 12.3, forms::Pen{kInk, 2}, Rgb(90, 0, 90)},
          forms::DrawMark{{20.4, 20.6}, forms::MarkShape::TriangleUp, 11, Rgb(255, 255, 0), {Rgb(0, 0, 0), 1}},
          forms::DrawMark{{35.2, 20.1}, forms::MarkShape::Diamond, 11, Rgb(255, 0, 0), {kInk, 1.5}},
          forms::DrawMark{{50.7, 20.3}, forms::MarkShape::Hexagon, 11, Rgb(0, 255, 0), {kInk, 1}},
          Words(4, 60, "Wj 30°"),
          Words(60, 100, "A\U0001D11E 1"),  // a glyph the font lacks: laid out with a fallback
          Words(118, 115, "衛星ｹﾞ", forms::Alignment::Right)};
}

// The steady shapes are the first parameter but the last part of the list, which runs ground
// colour, changing shapes, ground shapes, steady shapes. The frame belongs to the ground shapes,
// so another frame colour means a new ground.
forms::DisplayList Picture(std::vector<forms::Shape> steady, std::vector<forms::Shape> shapes,
                           forms::Color frame = Rgb(128, 128, 128)) {
  return {kBack,
          std::move(shapes),
          {forms::DrawRect{2, 2, 116, 116, forms::Pen{frame, 1}, Rgb(0, 0, 0)}},
          std::move(steady)};
}

TEST(DrawingRegions, EachPictureRepaintsWhatChangedAndLooksAsPaintedWhole) {
  const std::vector<forms::Shape> dots = {Dot(30.2, 40.7), Dot(31.9, 41.3), Dot(29.4, 38.8)};
  // Takes the first list by value and appends to that copy, so dots and spread stay as they are
  // for later steps.
  const auto plus = [](std::vector<forms::Shape> v, const std::vector<forms::Shape>& more) {
    v.insert(v.end(), more.begin(), more.end());
    return v;
  };
  const auto ring = [](double radius) {
    return forms::DrawCircle{{31, 40}, radius, forms::Pen{kInk, 1}, std::nullopt};
  };
  // Centred on the third dot, so moving it away must bring that dot back into view.
  const forms::Shape highlight = forms::DrawCircle{{29.4, 38.8}, 4, forms::Pen{Rgb(0, 0, 0), 1}, Rgb(255, 255, 0)};
  // The red and blue squares overlap from 80 to 90 both ways. Swapping their order alters only
  // that patch of 100 pixels out of 14400, well under the 0.1 allowed for the swap.
  const forms::Shape red = forms::DrawRect{70, 70, 20, 20, std::nullopt, Rgb(255, 0, 0)};
  const forms::Shape blue = forms::DrawRect{80, 80, 20, 20, std::nullopt, Rgb(0, 0, 255)};
  const auto axis = [](double y) { return forms::DrawLines{{{2, y}, {118, y}}, {Rgb(128, 128, 128), 1, true}}; };
  std::vector<forms::Shape> spread;  // more dots than the drawing boxes one by one
  // Eight rows of eight dots, 15 pixels apart: i = 9 gives column 1 and row 1, at (20.3, 20.6).
  for (int i = 0; i < 64; ++i) spread.push_back(Dot(5.3 + 15 * (i % 8), 5.6 + 15 * (i / 8)));
  struct Step {
    const char* name;
    forms::DisplayList picture;
    // A share of 1 sets no limit. For the dot inside the ring, 0.01 allows 144 of 14400 pixels:
    // room for the dot, but not for the box around the ring.
    double mostShare;  // of the drawing's area repainted
  };
  const Step steps[] = {
      {"dots and a ring", Picture(dots, {ring(8), highlight, Words(10, 100, "12")}), 1},
      {"a dot added, the highlight moved",
       Picture(plus(dots, {Dot(33.6, 37.2)}),
               {ring(8), forms::DrawCircle{{33.6, 37.2}, 4, forms::Pen{Rgb(0, 0, 0), 1}, Rgb(255, 255, 0)},
                Words(10, 100, "13")}),
       0.25},
      {"a dot replaced in place, the ring a pixel wider",
       Picture({Dot(30.2, 40.7), Dot(52.5, 41.1), Dot(29.4, 38.8), Dot(33.6, 37.2)}, {ring(9), Words(10, 100, "13")}),
       0.2},
      {"a wide ring", Picture(dots, {forms::DrawCircle{{60.5, 60}, 54.6, forms::Pen{kInk, 2.5}, std::nullopt}}), 1},
      {"the wide ring a pixel up and wider",
       Picture(dots, {forms::DrawCircle{{60.5, 59}, 55.6, forms::Pen{kInk, 2.5}, std::nullopt}}), 1},
      {"a dot inside the ring",
       Picture(plus(dots, {Dot(60, 60)}), {forms::DrawCircle{{60.5, 59}, 55.6, forms::Pen{kInk, 2.5}, std::nullopt}}),
       0.01},
      {"an axis and dots across the drawing", Picture(plus({axis(50)}, spread), {}), 1},
      {"the axis a pixel down and a dot added at the end", Picture(plus({axis(51)}, plus(spread, {Dot(60, 20)})), {}),
       0.35},
      {"overlapping shapes change order", Picture(dots, {red, blue}), 1},
      {"and back", Picture(dots, {blue, red}), 0.1},
      {"every kind added to both layers", Picture(EveryKind(), EveryKind()), 1},
      {"every kind gone from the steady shapes", Picture({}, EveryKind()), 1},
      {"every kind gone", Picture({}, {}), 1},
      {"a new ground", Picture(dots, {}, Rgb(255, 0, 0)), 1},
  };
  RegionForm form;
  form.Show();
  // The first paint has to be over before the painting is set up, so that it starts from a form
  // already shown.
  LetPaintsRun();
  testsupport::RegionPainting painting(forms::inspect::WidgetOf(form, "Plot"));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    form.plot.SetPicture(step.picture);
    // The change is painted and compared here, before LetPaintsRun gives the window's own waiting
    // paint its turn.
    EXPECT_EQ(painting.PaintChanged(), "");
    EXPECT_LE(painting.PaintedShare(), step.mostShare);
    LetPaintsRun();
  }
  // Goes from the red frame back to the grey one while the ring, highlight and text return, so the
  // ground and the changing shapes differ at once.
  form.plot.SetPicture(steps[0].picture);
  EXPECT_EQ(painting.PaintChanged(), "") << "the first picture again";
  form.Unload();
}

// A hidden drawing marks nothing to mend: shown again it paints whole,
// the new picture over the kept steady shapes of an older one.
TEST(DrawingRegions, APictureSetWhileHiddenShowsWholeWhenShown) {
  RegionForm form;
  form.Show();
  form.plot.SetPicture(Picture({Dot(20, 20), Dot(40, 40)}, {Words(10, 100, "a")}));
  LetPaintsRun();
  form.Hide();
  // The second steady dot moves from (40, 40) to (60, 60) and the text changes too, so both layers
  // are out of date while nothing can be painted.
  form.plot.SetPicture(Picture({Dot(20, 20), Dot(60, 60)}, {Words(10, 100, "b")}));
  QWidget* plot = forms::inspect::WidgetOf(form, "Plot");
  // A cast to a reference throws if the widget is of another type, so there is no null to check.
  EXPECT_TRUE(dynamic_cast<forms::detail::DrawingWidget&>(*plot).PendingRegion().isEmpty());
  form.Show();
  LetPaintsRun();
  testsupport::RegionPainting painting(plot);  // the shown pixels, painted whole
  // Only the dot at (80, 30) is new, so this mend builds on the steady shapes as the change made
  // while hidden left them.
  form.plot.SetPicture(Picture({Dot(20, 20), Dot(60, 60), Dot(80, 30)}, {Words(10, 100, "b")}));
  EXPECT_EQ(painting.PaintChanged(), "");
  form.Unload();
}

}  // namespace

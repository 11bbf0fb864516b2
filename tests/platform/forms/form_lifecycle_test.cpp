// Loading on first use, unloading back to the design, QueryUnload modes,
// geometry, and the end of the program.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/forms/widget_access.h"
#include "tests/platform/forms/sample_form.h"

namespace {

using sample::SampleForm;

// Takes forms through load, show, hide and unload, and Run through its ways of ending. Using a
// control's handle loads an unloaded form without showing it, so the tests often bring a form back
// just by reading a caption. Unloading drops what was written, and the next load starts from the
// design. A window given up by Unload may linger until DeleteUnloadedWindows is called. The
// program tests that act while Run is going queue their steps with zero timers, which fire once
// its event loop turns.
TEST(FormLifecycle, ControlWriteLoadsHiddenAndUnloadReturnsToDesign) {
  SampleForm form;
  int loads = 0;
  form.OnLoad([&] { ++loads; });
  ASSERT_FALSE(form.Loaded());

  form.title.SetCaption("更新");
  EXPECT_TRUE(form.Loaded());
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(form.title.Caption(), "更新");
  form.OptionA2.SetValue(true);
  form.value(1).SetCaption("9");
  // A QPointer turns null when its widget is destroyed, so it can still be asked after the window
  // is gone, which a plain pointer could not.
  QPointer<QWidget> firstWindow = forms::inspect::WindowOf(form);

  EXPECT_TRUE(form.Unload());
  EXPECT_FALSE(form.Loaded());
  forms::inspect::DeleteUnloadedWindows();
  EXPECT_TRUE(firstWindow.isNull()) << "unloading destroys the widgets";

  // The next access loads a fresh copy of the design.
  EXPECT_EQ(form.title.Caption(), "見出し");
  // OptionA2 was chosen before the unload, so this shows that the design's own choice is back.
  EXPECT_TRUE(form.OptionA1.Value());
  EXPECT_EQ(form.value(1).Caption(), "");
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(form.Visible());
}

// A window of fields only, as the monitor's view windows are.
const forms::FormDesign& FieldsDesign() {
  static const forms::FormDesign kDesign{
      .name = "Fields",
      .caption = "欄",
      .client = {1500, 1800, 3000, 1500},
      .controls =
          {
              {.kind = sample::ControlKind::Label,
               .name = "Field",
               .at = {120, 120, 2000, 375},
               .caption = "設計",
               .back = forms::Rgb(0, 255, 0),
               .fore = forms::Rgb(0, 0, 128)},
              {.kind = sample::ControlKind::Line,
               .name = "Bevel",
               .ends = {120, 600, 2000, 600},
               .lineColor = forms::Rgb(128, 128, 128),
               .lineWidth = 3},
              {.kind = sample::ControlKind::CommandButton, .name = "Off", .at = {120, 900, 900, 375}, .caption = "OFF"},
          },
  };
  return kDesign;
}

// The handles find their controls by the names in FieldsDesign. The button is there so that a case
// can write to something that is neither a label nor a line.
class FieldsForm : public forms::Form {
 public:
  FieldsForm() : Form(FieldsDesign()) {}
  forms::Label field{*this, "Field"};
  forms::Line bevel{*this, "Bevel"};
  forms::CommandButton offButton{*this, "Off"};
};

// A hidden window whose handles wrote only labels and lines comes back from
// its design without being built again; any other change, or having been
// shown, builds it anew. Either way the next load shows the design.
TEST(FormLifecycle, UnloadedHiddenWindowOfFieldsServesTheNextLoadAsDesigned) {
  struct Case {
    const char* name;
    std::function<void(FieldsForm&)> use;
    bool reused;
  };
  const Case cases[] = {
      {"labels and lines written",
       [](FieldsForm& f) {
         f.field.SetCaption("受信");
         f.field.SetBackColor(forms::Rgb(255, 255, 0));
         f.field.SetForeColor(forms::Rgb(255, 0, 0));
         f.field.SetVisible(false);
         f.bevel.SetBorderColor(forms::Rgb(0, 0, 0));
       },
       true},
      {"shown and hidden",
       [](FieldsForm& f) {
         f.field.SetCaption("受信");
         f.Show();
         f.Hide();
       },
       false},
      {"a button written", [](FieldsForm& f) { f.offButton.SetCaption("ON"); }, false},
      {"the window moved", [](FieldsForm& f) { f.Move(0, 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldsForm form;
    int loads = 0;
    form.OnLoad([&] { ++loads; });
    c.use(form);
    // Taken while the form is still loaded. After the unload only the address is compared, and the
    // old widget is not touched through it.
    QWidget* before = form.field.Widget();
    ASSERT_TRUE(form.Unload());
    EXPECT_FALSE(form.Loaded());
    // This read loads the form for the second time, so it must come before the count of 2 is
    // checked.
    EXPECT_EQ(form.field.Caption(), "設計");
    EXPECT_EQ(form.field.Widget() == before, c.reused);
    EXPECT_EQ(loads, 2) << "a reused window raises Load again";
    EXPECT_EQ(form.field.BackColor(), forms::Rgb(0, 255, 0));
    EXPECT_EQ(form.field.ForeColor(), forms::Rgb(0, 0, 128));
    EXPECT_TRUE(form.field.Visible());
    EXPECT_EQ(form.bevel.BorderColor(), forms::Rgb(128, 128, 128));
    EXPECT_EQ(form.offButton.Caption(), "OFF");
    EXPECT_FALSE(form.Visible());
    // Left to the end of the case: if the old widgets were destroyed before the addresses are
    // compared, a new widget could be given the same address and look reused.
    forms::inspect::DeleteUnloadedWindows();
  }
}

TEST(FormLifecycle, ShowLoadsOnceAndHideKeepsLoaded) {
  SampleForm form;
  int loads = 0;
  form.OnLoad([&] { ++loads; });
  form.Show();
  form.Show();
  EXPECT_TRUE(form.Visible());
  form.Hide();
  EXPECT_TRUE(form.Loaded());
  EXPECT_FALSE(form.Visible());
  form.Show();
  EXPECT_EQ(loads, 1);
}

TEST(FormLifecycle, HideOfUnloadedFormDoesNotLoadIt) {
  SampleForm form;
  // Unlike a write to a control, hiding must not build a window just to have it out of sight.
  form.Hide();
  EXPECT_FALSE(form.Loaded());
}

TEST(FormLifecycle, QueryUnloadTellsUserCloseFromProgramUnload) {
  SampleForm form;
  std::vector<int> modes;
  int answer = 1;
  int unloadEvents = 0;
  form.OnQueryUnload([&](int& cancel, int mode) {
    modes.push_back(mode);
    // A nonzero cancel keeps the form loaded. With 1 both the close box and Unload are refused,
    // with 0 both go through, which makes four queries: user, code, user, code.
    cancel = answer;
  });
  form.OnUnload([&](int&) { ++unloadEvents; });

  form.Show();
  forms::inspect::WindowOf(form)->close();  // the close box
  EXPECT_TRUE(form.Loaded()) << "QueryUnload cancelled the close";
  EXPECT_TRUE(form.Visible());
  EXPECT_FALSE(form.Unload()) << "and the program's unload";

  answer = 0;
  forms::inspect::WindowOf(form)->close();
  EXPECT_FALSE(form.Loaded());
  form.Show();
  EXPECT_TRUE(form.Unload());
  EXPECT_EQ(modes,
            (std::vector<int>{forms::kUnloadByUser, forms::kUnloadByCode, forms::kUnloadByUser, forms::kUnloadByCode}));
  // Unload is raised only once QueryUnload has let the request pass, so the two refused attempts
  // do not count.
  EXPECT_EQ(unloadEvents, 2);
}

TEST(FormLifecycle, QueryUnloadHandlerMayUnloadItsOwnForm) {
  SampleForm form;
  int queries = 0;
  form.OnQueryUnload([&](int&, int mode) {
    ++queries;
    // This unload runs while the close is still waiting for its answer. It raises no second query,
    // so the count stays at 1, and the close then has to cope with a form that is already
    // unloaded.
    if (mode == forms::kUnloadByUser) form.Unload();
  });
  form.Show();
  forms::inspect::WindowOf(form)->close();
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(queries, 1);
}

TEST(FormGeometry, ClientAreaIsTheDesignRectangleBelowTheMenuBar) {
  SampleForm form;
  form.Show();
  EXPECT_EQ(form.Geometry(), sample::Design().client);
  auto* window = static_cast<QMainWindow*>(forms::inspect::WindowOf(form));
  // The bar's height is measured because it depends on the style and font. The window starts that
  // much higher and is that much taller, so the client area keeps its place at 120 and its 300
  // pixels.
  int bar = window->menuBar()->height();
  EXPECT_GT(bar, 0);
  // 1500, 1800, 6000, 4500 twips are 100, 120, 400, 300 pixels at 96 dpi.
  EXPECT_EQ(window->geometry(), QRect(100, 120 - bar, 400, 300 + bar));
  EXPECT_EQ(forms::inspect::ClientOf(form)->geometry(), QRect(0, bar, 400, 300));
  // Controls in a frame are placed relative to the frame.
  EXPECT_EQ(forms::inspect::WidgetOf(form, "OptionA2")->geometry(), QRect(8, 48, 80, 20));
  EXPECT_EQ(forms::inspect::WidgetOf(form, "Value", 1)->geometry(), QRect(264, 232, 40, 20));

  // At 15 twips to the pixel this is (200, 100), whole pixels, so the same twips can be read back;
  // the size stays as it was.
  form.Move(3000, 1500);
  EXPECT_EQ(form.Geometry(), (forms::TwipsRect{3000, 1500, 6000, 4500}));
}

TEST(FormGeometry, ResizingMovesNoControl) {
  SampleForm form;
  form.Show();
  QRect before = forms::inspect::WidgetOf(form, "Cancel")->geometry();
  forms::inspect::WindowOf(form)->resize(700, 500);
  EXPECT_EQ(forms::inspect::WidgetOf(form, "Cancel")->geometry(), before);
}

TEST(Program, EndDuringStartupLoadReturnsWithoutShowing) {
  SampleForm form;
  // The end comes from inside the load that Run itself starts, so Run has to notice it before it
  // shows the form or waits for events.
  form.OnLoad([] { forms::EndProgram(); });
  EXPECT_EQ(forms::Run(form), 0);
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(forms::ProgramEnded());
}

TEST(Program, EndsWhenTheLastLoadedFormUnloads) {
  SampleForm main, other;
  // The write loads this form without showing it; being loaded is enough to keep the program
  // going.
  other.title.SetCaption("hidden but loaded");
  QTimer::singleShot(0, [&] {
    main.Unload();
    EXPECT_FALSE(forms::ProgramEnded()) << "another form is still loaded";
    // Queued from within the first timer, so the loop gets a turn between the two unloads. If
    // hidden forms did not count, Run would already have ended there.
    QTimer::singleShot(0, [&] { other.Unload(); });
  });
  EXPECT_EQ(forms::Run(main), 0);
  EXPECT_TRUE(forms::ProgramEnded());
  EXPECT_FALSE(main.Loaded());
  EXPECT_FALSE(other.Loaded());
}

TEST(Program, EndProgramStopsTheLoopWithFormsLoaded) {
  SampleForm main;
  // Ending this way does not unload the forms, unlike the test above, where the last unload is
  // what ends the loop.
  QTimer::singleShot(0, [] { forms::EndProgram(); });
  EXPECT_EQ(forms::Run(main), 0);
  EXPECT_TRUE(main.Loaded()) << "the form object destroys its window later";
}

}  // namespace

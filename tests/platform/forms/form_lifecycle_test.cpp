// Loading on first use, unloading back to the design, QueryUnload modes,
// geometry, and the end of the program.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/forms/widget_access.h"
#include "tests/platform/forms/sample_form.h"

namespace {

using sample::SampleForm;

TEST(FormLifecycle, ControlWriteLoadsHiddenAndUnloadReturnsToDesign) {
  SampleForm form;
  int loads = 0;
  form.onLoad([&] { ++loads; });
  ASSERT_FALSE(form.loaded());

  form.Title.setCaption("更新");
  EXPECT_TRUE(form.loaded());
  EXPECT_FALSE(form.visible());
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(form.Title.caption(), "更新");
  form.OptionA2.setValue(true);
  form.Value(1).setCaption("9");
  QPointer<QWidget> firstWindow = forms::inspect::windowOf(form);

  EXPECT_TRUE(form.unload());
  EXPECT_FALSE(form.loaded());
  forms::inspect::deleteUnloadedWindows();
  EXPECT_TRUE(firstWindow.isNull()) << "unloading destroys the widgets";

  // The next access loads a fresh copy of the design.
  EXPECT_EQ(form.Title.caption(), "見出し");
  EXPECT_TRUE(form.OptionA1.value());
  EXPECT_EQ(form.Value(1).caption(), "");
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(form.visible());
}

// A window of fields only, as the monitor's view windows are.
const forms::FormDesign& fieldsDesign() {
  static const forms::FormDesign d{
      .name = "Fields",
      .caption = "欄",
      .client = {1500, 1800, 3000, 1500},
      .controls =
          {
              {.kind = sample::ControlKind::Label, .name = "Field", .at = {120, 120, 2000, 375}, .caption = "設計",
               .back = forms::rgb(0, 255, 0), .fore = forms::rgb(0, 0, 128)},
              {.kind = sample::ControlKind::Line, .name = "Bevel", .ends = {120, 600, 2000, 600},
               .lineColor = forms::rgb(128, 128, 128), .lineWidth = 3},
              {.kind = sample::ControlKind::CommandButton, .name = "Off", .at = {120, 900, 900, 375}, .caption = "OFF"},
          },
  };
  return d;
}

class FieldsForm : public forms::Form {
 public:
  FieldsForm() : Form(fieldsDesign()) {}
  forms::Label Field{*this, "Field"};
  forms::Line Bevel{*this, "Bevel"};
  forms::CommandButton Off{*this, "Off"};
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
      {"labels and lines written", [](FieldsForm& f) {
         f.Field.setCaption("受信");
         f.Field.setBackColor(forms::rgb(255, 255, 0));
         f.Field.setForeColor(forms::rgb(255, 0, 0));
         f.Field.setVisible(false);
         f.Bevel.setColor(forms::rgb(0, 0, 0));
       }, true},
      {"shown and hidden", [](FieldsForm& f) {
         f.Field.setCaption("受信");
         f.show();
         f.hide();
       }, false},
      {"a button written", [](FieldsForm& f) { f.Off.setCaption("ON"); }, false},
      {"the window moved", [](FieldsForm& f) { f.move(0, 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldsForm form;
    int loads = 0;
    form.onLoad([&] { ++loads; });
    c.use(form);
    QWidget* before = form.Field.widget();
    ASSERT_TRUE(form.unload());
    EXPECT_FALSE(form.loaded());
    EXPECT_EQ(form.Field.caption(), "設計");
    EXPECT_EQ(form.Field.widget() == before, c.reused);
    EXPECT_EQ(loads, 2) << "a reused window raises Load again";
    EXPECT_EQ(form.Field.backColor(), forms::rgb(0, 255, 0));
    EXPECT_EQ(form.Field.foreColor(), forms::rgb(0, 0, 128));
    EXPECT_TRUE(form.Field.visible());
    EXPECT_EQ(form.Bevel.color(), forms::rgb(128, 128, 128));
    EXPECT_EQ(form.Off.caption(), "OFF");
    EXPECT_FALSE(form.visible());
    forms::inspect::deleteUnloadedWindows();
  }
}

TEST(FormLifecycle, ShowLoadsOnceAndHideKeepsLoaded) {
  SampleForm form;
  int loads = 0;
  form.onLoad([&] { ++loads; });
  form.show();
  form.show();
  EXPECT_TRUE(form.visible());
  form.hide();
  EXPECT_TRUE(form.loaded());
  EXPECT_FALSE(form.visible());
  form.show();
  EXPECT_EQ(loads, 1);
}

TEST(FormLifecycle, HideOfUnloadedFormDoesNotLoadIt) {
  SampleForm form;
  form.hide();
  EXPECT_FALSE(form.loaded());
}

TEST(FormLifecycle, QueryUnloadTellsUserCloseFromProgramUnload) {
  SampleForm form;
  std::vector<int> modes;
  int answer = 1;
  int unloadEvents = 0;
  form.onQueryUnload([&](int& cancel, int mode) {
    modes.push_back(mode);
    cancel = answer;
  });
  form.onUnload([&](int&) { ++unloadEvents; });

  form.show();
  forms::inspect::windowOf(form)->close();  // the close box
  EXPECT_TRUE(form.loaded()) << "QueryUnload cancelled the close";
  EXPECT_TRUE(form.visible());
  EXPECT_FALSE(form.unload()) << "and the program's unload";

  answer = 0;
  forms::inspect::windowOf(form)->close();
  EXPECT_FALSE(form.loaded());
  form.show();
  EXPECT_TRUE(form.unload());
  EXPECT_EQ(modes, (std::vector<int>{forms::kUnloadByUser, forms::kUnloadByCode, forms::kUnloadByUser,
                                     forms::kUnloadByCode}));
  EXPECT_EQ(unloadEvents, 2);
}

TEST(FormLifecycle, QueryUnloadHandlerMayUnloadItsOwnForm) {
  SampleForm form;
  int queries = 0;
  form.onQueryUnload([&](int&, int mode) {
    ++queries;
    if (mode == forms::kUnloadByUser) form.unload();
  });
  form.show();
  forms::inspect::windowOf(form)->close();
  EXPECT_FALSE(form.loaded());
  EXPECT_EQ(queries, 1);
}

TEST(FormGeometry, ClientAreaIsTheDesignRectangleBelowTheMenuBar) {
  SampleForm form;
  form.show();
  EXPECT_EQ(form.geometry(), sample::design().client);
  auto* window = static_cast<QMainWindow*>(forms::inspect::windowOf(form));
  int bar = window->menuBar()->height();
  EXPECT_GT(bar, 0);
  // 1500, 1800, 6000, 4500 twips are 100, 120, 400, 300 pixels at 96 dpi.
  EXPECT_EQ(window->geometry(), QRect(100, 120 - bar, 400, 300 + bar));
  EXPECT_EQ(forms::inspect::clientOf(form)->geometry(), QRect(0, bar, 400, 300));
  // Controls in a frame are placed relative to the frame.
  EXPECT_EQ(forms::inspect::widgetOf(form, "OptionA2")->geometry(), QRect(8, 48, 80, 20));
  EXPECT_EQ(forms::inspect::widgetOf(form, "Value", 1)->geometry(), QRect(264, 232, 40, 20));

  form.move(3000, 1500);
  EXPECT_EQ(form.geometry(), (forms::TwipsRect{3000, 1500, 6000, 4500}));
}

TEST(FormGeometry, ResizingMovesNoControl) {
  SampleForm form;
  form.show();
  QRect before = forms::inspect::widgetOf(form, "Cancel")->geometry();
  forms::inspect::windowOf(form)->resize(700, 500);
  EXPECT_EQ(forms::inspect::widgetOf(form, "Cancel")->geometry(), before);
}

TEST(Program, EndDuringStartupLoadReturnsWithoutShowing) {
  SampleForm form;
  form.onLoad([] { forms::endProgram(); });
  EXPECT_EQ(forms::run(form), 0);
  EXPECT_FALSE(form.visible());
  EXPECT_TRUE(forms::programEnded());
}

TEST(Program, EndsWhenTheLastLoadedFormUnloads) {
  SampleForm main, other;
  other.Title.setCaption("hidden but loaded");
  QTimer::singleShot(0, [&] {
    main.unload();
    EXPECT_FALSE(forms::programEnded()) << "another form is still loaded";
    QTimer::singleShot(0, [&] { other.unload(); });
  });
  EXPECT_EQ(forms::run(main), 0);
  EXPECT_TRUE(forms::programEnded());
  EXPECT_FALSE(main.loaded());
  EXPECT_FALSE(other.loaded());
}

TEST(Program, EndProgramStopsTheLoopWithFormsLoaded) {
  SampleForm main;
  QTimer::singleShot(0, [] { forms::endProgram(); });
  EXPECT_EQ(forms::run(main), 0);
  EXPECT_TRUE(main.loaded()) << "the form object destroys its window later";
}

}  // namespace

// Every window's client area and a sample of controls against their twips
// (15 twips a pixel on the 96 dpi offscreen screen), and the fonts.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QWidget>
#include <cstdlib>
#include <functional>

#include "monitor/windows/windows.h"
#include "platform/forms/widget_access.h"
#include "tests/monitor/windows/fake_serial_control.h"
#include "tests/support/test_services.h"

namespace {

using monitor::Windows;

// The provider and the services come before windows_ because construction follows the order of
// declaration, and the forms need both while they are built.
class WindowGeometry : public ::testing::Test {
 protected:
  monitor_test::InstalledFakeSerialControls controls_;
  forms::TestServices services_;
  Windows windows_;
};

// The position is the client's top left corner in screen coordinates, so title bar and frame are
// left out. The widget's own geometry() would be relative to its parent and could not be compared
// with the design's screen position.
QRect ClientPixels(forms::Form& form) {
  QWidget* client = forms::inspect::ClientOf(form);
  return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
}

TEST_F(WindowGeometry, ClientAreasAreTheDesignsTwips) {
  struct Row {
    forms::Form& form;
    QRect pixels;  // left, top, width, height
  };
  // Pixels are twips divided by 15. For form1, 45, 675, 7575 and 4095 twips give 3, 45, 505 and
  // 273 pixels.
  const Row rows[] = {
      {windows_.form1, {3, 45, 505, 273}},   // 45, 675, 7575, 4095
      {windows_.form2, {66, 68, 443, 417}},  // 990, 1020, 6645, 6255
      {windows_.form3, {3, 44, 569, 256}},   // 45, 660, 8535, 3840
      {windows_.form5, {3, 327, 569, 169}},  // 45, 4905, 8535, 2535
      {windows_.form6, {377, 26, 196, 26}},  // 5655, 390, 2940, 390
      {windows_.form7, {6, 68, 552, 304}},   // 90, 1020, 8280, 4560
  };
  for (const Row& row : rows) {
    // Shown first, so that the place measured is the one the window has on the screen.
    row.form.Show();
    EXPECT_EQ(ClientPixels(row.form), row.pixels) << row.form.Name();
    // The way back is checked as well: the form must report exactly the twips of its design, not
    // merely a value that falls on the same pixels.
    EXPECT_EQ(row.form.Geometry(), row.form.Design().client) << row.form.Name();
  }
}

TEST_F(WindowGeometry, PictureWindowIsCentredOnTheScreen) {
  windows_.form4.Show();
  forms::TwipsSize screen = forms::ScreenSize();
  forms::TwipsRect at = windows_.form4.Geometry();
  EXPECT_EQ(at.width, 4800);
  EXPECT_EQ(at.height, 3585);
  // One pixel of tolerance, since a window can only sit on whole pixels. On a screen 768 pixels
  // high, which is 11520 twips, the centred top is 3967 twips, or about 264.5 pixels.
  EXPECT_NEAR(at.left, (screen.width - 4800) / 2, 15);
  EXPECT_NEAR(at.top, (screen.height - 3585) / 2, 15);
}

TEST_F(WindowGeometry, ControlsSitWhereTheTablesSay) {
  struct Row {
    forms::Form& form;
    const char* name;
    // -1 stands for a control found by its name alone; other values pick one element of a control
    // array.
    int index;
    QRect pixels;  // in the container
  };
  // Positions count from the container, not from the window. Label15(2) is 840 twips into Frame1
  // and so has left 56, wherever the frame itself lies.
  const Row rows[] = {
      {windows_.form1, "Label3", -1, {256, 8, 73, 25}},       // 3840, 120, 1095, 375
      {windows_.form1, "Text1", -1, {8, 40, 489, 65}},        // 120, 600, 7335, 975
      {windows_.form1, "Frame1", -1, {8, 112, 489, 153}},     // 120, 1680, 7335, 2295
      {windows_.form1, "Label15", 2, {56, 72, 425, 26}},      // in Frame1: 840, 1080, 6375, 390
      {windows_.form1, "Label4", 3, {336, 112, 49, 25}},      // in Frame1: 5040, 1680, 735, 375
      {windows_.form2, "Option9", -1, {224, 24, 185, 18}},    // in Frame4: 3360, 360, 2775, 270
      {windows_.form2, "Frame2", -1, {248, 16, 161, 89}},     // in Frame1: 3720, 240, 2415, 1335
      {windows_.form2, "HScroll2", -1, {208, 352, 225, 25}},  // 3120, 5280, 3375, 375
      {windows_.form2, "Combo1", -1, {144, 384, 289, 25}},    // 2160, 5760, 4335, 375
      {windows_.form3, "Frame1", 6, {304, 136, 129, 113}},    // 720 + 1920 * 2, 2040, 1935, 1695
      {windows_.form3, "Label10", 6, {8, 88, 113, 17}},       // in Frame1(6): 120, 1320, 1695, 255
      {windows_.form3, "Label1", -1, {8, 160, 41, 17}},       // 120, 2400, 615, 255
      {windows_.form4, "Picture1", -1, {0, 0, 321, 241}},     // 0, 0, 4815, 3615
      {windows_.form5, "Label15", 12, {488, 56, 57, 25}},     // in Frame2: 7320, 840, 855, 375
      {windows_.form5, "Command1", -1, {488, 120, 57, 26}},   // in Frame2: 7320, 1800, 855, 390
      {windows_.form6, "Label8", -1, {48, 0, 97, 25}},        // 720, 0, 1455, 375
      {windows_.form6, "Command1", -1, {152, 0, 41, 25}},     // 2280, 0, 615, 375
      {windows_.form7, "dirF", -1, {224, 72, 185, 142}},      // 3360, 1080, 2775, 2130
      {windows_.form7, "cmdCancel", -1, {440, 56, 97, 33}},   // 6600, 840, 1455, 495
  };
  for (const Row& row : rows) {
    EXPECT_EQ(forms::inspect::WidgetOf(row.form, row.name, row.index)->geometry(), row.pixels)
        << row.form.Name() << "." << row.name << "(" << row.index << ")";
  }
}

TEST_F(WindowGeometry, GridLocatorWindowIsOneLineFilledByItsFields) {
  // The client is 26 pixels high and the fields 25 (390 and 375 twips), which is why the height
  // check below allows one pixel less.
  QRect client = forms::inspect::ClientOf(windows_.form6)->rect();
  for (const char* name : {"Label7", "Label8", "Command1"}) {
    QRect field = forms::inspect::WidgetOf(windows_.form6, name)->geometry();
    EXPECT_TRUE(client.contains(field)) << name;
    EXPECT_GE(field.height(), client.height() - 1) << name;
  }
}

// The Gothic is the installed face nearest to the design's metrics: the
// runs that hide faces from the font configuration name the one expected.
TEST_F(WindowGeometry, GothicIsTheJapaneseFontAndOtherwiseTheDefault) {
  // Without the variable the expected face is IPAGothic. A run with other fonts has to set it, or
  // each family check fails.
  const char* named = std::getenv("ROVANTIS_EXPECTED_FACE");
  const QString expected = QString::fromUtf8(named ? named : "IPAGothic");
  struct Row {
    forms::Form& form;
    const char* name;
    int pixelSize;
    bool bold;
  };
  // Pixel size is points times 96 / 72: 13.5 pt gives 18 pixels and 8.25 pt gives 11.
  const Row rows[] = {
      {windows_.form1, "Label1", 18, true},     // 13.5 pt bold
      {windows_.form1, "Label3", 24, false},    // 18 pt
      {windows_.form2, "Option8", 18, false},   // the window's controls: 13.5 pt
      {windows_.form3, "Command1", 11, false},  // 8.25 pt
      {windows_.form5, "Command1", 16, false},  // 12 pt
  };
  for (const Row& row : rows) {
    // QFontInfo tells which face was really matched, while the QFont would only repeat what was
    // asked for and hide a substitution.
    QFontInfo font(forms::inspect::WidgetOf(row.form, row.name)->font());
    EXPECT_EQ(font.family(), expected) << row.form.Name() << "." << row.name;
    EXPECT_EQ(font.pixelSize(), row.pixelSize) << row.form.Name() << "." << row.name;
    EXPECT_EQ(font.bold(), row.bold) << row.form.Name() << "." << row.name;
  }
  // Controls with no font of their own share the window system's default.
  QFont standard = forms::inspect::WidgetOf(windows_.form7, "Label1")->font();
  // Compares the complete fonts of controls in two different windows, not just the family.
  EXPECT_EQ(forms::inspect::WidgetOf(windows_.form2, "Check4")->font(), standard);
  EXPECT_EQ(QFontInfo(standard).family(), expected) << "so that Japanese texts come from one font";
}

TEST_F(WindowGeometry, ResizingTheMainWindowMovesNothing) {
  windows_.form1.Show();
  QRect before = forms::inspect::WidgetOf(windows_.form1, "Label15", 5)->geometry();
  // Far larger than the designed 505 by 273 pixels, so a control that stretched or followed an
  // edge would change its geometry.
  forms::inspect::WindowOf(windows_.form1)->resize(900, 600);
  EXPECT_EQ(forms::inspect::WidgetOf(windows_.form1, "Label15", 5)->geometry(), before);
}

}  // namespace

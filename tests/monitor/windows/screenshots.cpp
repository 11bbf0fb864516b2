// Renders every window as designed, and the fields of the display windows
// filled with sample texts, to PNG files for a look against the layouts:
//   windows_screenshots OUTPUT_FOLDER [en]
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>
#include <filesystem>
#include <string>

#include "monitor/state/shades.h"
#include "monitor/windows/windows.h"
#include "platform/forms/widget_access.h"
#include "tests/support/test_services.h"
#include "tests/monitor/windows/fake_serial_control.h"
#include "tests/support/qt_test_environment.h"

namespace {

namespace fs = std::filesystem;

// The null check comes first because an empty grab has nothing to write. Either failure is
// reported on stderr and returned as false, so the caller can go on with the next picture; a
// success prints the path with its size in pixels.
bool Save(const QImage& image, const fs::path& file) {
  if (image.isNull() || !image.save(QString::fromStdString(file.string()))) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
  }
  std::printf("%s %dx%d\n", file.c_str(), image.width(), image.height());
  return true;
}

// Events are processed between showing and grabbing, so that pending layout and painting are done
// before the picture is taken. The form is not hidden afterwards; a second shot of the same form
// finds it already shown.
bool Shoot(forms::Form& form, const fs::path& file) {
  form.Show();
  forms::DoEvents();
  return Save(forms::inspect::Grab(form), file);
}

void FillMainWindow(monitor::Form1& f) {
  f.Text1.SetText(
      "SONY0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789ABCD\r\n");
  const char* values[] = {" N 035ﾟ39'29.5\"", " E 139ﾟ44'28.3\"", " JST: 1995/06/12 (月曜日) 12:04:05", " 00035m",
                          " 005km/h", " 054ﾟ"};
  // The bound follows the six entries of `values`: entry i goes to Label15(i), so index 3 gets "
  // 00035m". Array and bound have to change together.
  for (int i = 0; i <= 5; ++i) {
    f.Label15(i).SetCaption(values[i]);
    f.Label15(i).SetBackColor(monitor::shade::kGreen);
  }
  f.Label3.SetCaption(" 1234");
  f.Label3.SetBackColor(monitor::shade::kYellow);
  f.Label6.SetCaption(" 56");
  f.Label6.SetBackColor(monitor::shade::kYellow);
}

void FillSatelliteWindow(monitor::Form3& f) {
  // Eight rows, indexes 0 to 7. Only the first column differs by row: k + 10 gives " 10" to " 17",
  // so it has two digits throughout.
  for (int k = 0; k < 8; ++k) {
    f.Label6(k).SetCaption(" " + std::to_string(k + 10));
    f.Label7(k).SetCaption("30ﾟ～45ﾟ");
    f.Label8(k).SetCaption("135ﾟ～180ﾟ");
    f.Label9(k).SetCaption("追尾中");
    f.Label10(k).SetCaption(" 8");
  }
}

void FillStatusWindow(monitor::Form5& f) {
  // Each text carries its own label index because the filled part of the array starts at 6, not at
  // 0.
  const std::pair<int, const char*> items[] = {{6, " GPS: 1995/06/12 (MON) 03:04:05"},
                                               {7, "100～ "},
                                               {8, " 5 SATELLITES"},
                                               {9, " WGS-84"},
                                               {10, " + 600Hz"},
                                               {11, " DMS"},
                                               {12, " 12"}};
  for (const auto& [index, text] : items) f.Label15(index).SetCaption(text);
}

}  // namespace

int main(int argc, char** argv) {
  // A third argument other than "en" leaves this false with argc at 3, so the check below prints
  // the usage and returns 2.
  const bool english = argc == 3 && std::string(argv[2]) == "en";
  if (argc != 2 && !english) {
    std::fprintf(stderr, "usage: windows_screenshots OUTPUT_FOLDER [en]\n");
    return 2;
  }
  testsupport::QtTestEnvironment environment;
  fs::path out = argv[1];
  fs::create_directories(out);
  bool ok = true;
  {
    // The inner block destroys the windows, then the services and controls, and the application
    // last, all before main returns and while `environment` still exists.
    forms::Application app(argc, argv, "ROVANTIS");
    // The language is chosen before `windows` is built below, so no window exists yet in the other
    // language.
    if (english && !forms::UseLanguage(forms::Language::English, ROVANTIS_TRANSLATIONS_DIR)) {
      std::fprintf(stderr, "no English catalogue in %s\n", ROVANTIS_TRANSLATIONS_DIR);
      return 1;
    }
    monitor_test::InstalledFakeSerialControls controls;
    forms::TestServices services;
    monitor::Windows windows;
    forms::Form* all[] = {&windows.form1, &windows.form2, &windows.form3, &windows.form4, &windows.form5,
                          &windows.form6, &windows.form7, &windows.form8, &windows.form9};
    // Shoot stands before `&& ok` so that it runs even after an earlier failure; the other way
    // round, the first failed picture would skip the rest.
    for (forms::Form* form : all) ok = Shoot(*form, out / (std::string(form->Name()) + ".png")) && ok;

    // Filling waits until the design pictures above are taken, or those would show the sample
    // texts.
    FillMainWindow(windows.form1);
    FillSatelliteWindow(windows.form3);
    FillStatusWindow(windows.form5);
    windows.form6.Label8.SetCaption(" PM95UP");
    ok = Shoot(windows.form1, out / "Form1-filled.png") && ok;
    ok = Shoot(windows.form3, out / "Form3-filled.png") && ok;
    ok = Shoot(windows.form5, out / "Form5-filled.png") && ok;
    ok = Shoot(windows.form6, out / "Form6-filled.png") && ok;

    // The drop-down menus of the main window.
    auto* main = static_cast<QMainWindow*>(forms::inspect::WindowOf(windows.form1));
    // Counts only entries that have a drop-down menu, so the file numbers run on from 1 without
    // gaps.
    int n = 0;
    for (QAction* top : main->menuBar()->actions()) {
      if (!top->menu()) continue;
      // A menu that has not been popped up has no fitted size yet; without this the grab could be
      // cut off.
      top->menu()->adjustSize();
      ok = Save(top->menu()->grab().toImage(), out / ("Form1-menu" + std::to_string(++n) + ".png")) && ok;
    }
  }
  return ok ? 0 : 1;
}

// Renders every window as designed, and the fields of the display windows
// filled with sample texts, to PNG files for a look against the layouts:
//   windows_screenshots OUTPUT_FOLDER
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
#include "platform/forms/services/test_services.h"
#include "tests/monitor/windows/fake_serial_control.h"
#include "tests/support/qt_test_environment.h"

namespace {

namespace fs = std::filesystem;

bool save(const QImage& image, const fs::path& file) {
  if (image.isNull() || !image.save(QString::fromStdString(file.string()))) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
  }
  std::printf("%s %dx%d\n", file.c_str(), image.width(), image.height());
  return true;
}

bool shoot(forms::Form& form, const fs::path& file) {
  form.show();
  forms::doEvents();
  return save(forms::inspect::grab(form), file);
}

void fillMainWindow(monitor::Form1& f) {
  f.Text1.setText(
      "SONY0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789ABCD\r\n");
  const char* values[] = {" N 035ﾟ39'29.5\"", " E 139ﾟ44'28.3\"", " JST: 1995/06/12 (月曜日) 12:04:05", " 00035m",
                          " 005km/h", " 054ﾟ"};
  for (int i = 0; i <= 5; ++i) {
    f.Label15(i).setCaption(values[i]);
    f.Label15(i).setBackColor(monitor::shade::kGreen);
  }
  f.Label3.setCaption(" 1234");
  f.Label3.setBackColor(monitor::shade::kYellow);
  f.Label6.setCaption(" 56");
  f.Label6.setBackColor(monitor::shade::kYellow);
}

void fillSatelliteWindow(monitor::Form3& f) {
  for (int k = 0; k < 8; ++k) {
    f.Label6(k).setCaption(" " + std::to_string(k + 10));
    f.Label7(k).setCaption("30ﾟ～45ﾟ");
    f.Label8(k).setCaption("135ﾟ～180ﾟ");
    f.Label9(k).setCaption("追尾中");
    f.Label10(k).setCaption(" 8");
  }
}

void fillStatusWindow(monitor::Form5& f) {
  const std::pair<int, const char*> items[] = {{6, " GPS: 1995/06/12 (MON) 03:04:05"},
                                               {7, "100～ "},
                                               {8, " 5 SATELLITES"},
                                               {9, " WGS-84"},
                                               {10, " + 600Hz"},
                                               {11, " DMS"},
                                               {12, " 12"}};
  for (const auto& [index, text] : items) f.Label15(index).setCaption(text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: windows_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  testsupport::QtTestEnvironment environment;
  fs::path out = argv[1];
  fs::create_directories(out);
  bool ok = true;
  {
    forms::Application app(argc, argv, "ROVANTIS");
    monitor_test::InstalledFakeSerialControls controls;
    forms::TestServices services;
    monitor::Windows windows;
    forms::Form* all[] = {&windows.form1, &windows.form2, &windows.form3, &windows.form4,
                          &windows.form5, &windows.form6, &windows.form7};
    for (forms::Form* form : all) ok = shoot(*form, out / (std::string(form->name()) + ".png")) && ok;

    fillMainWindow(windows.form1);
    fillSatelliteWindow(windows.form3);
    fillStatusWindow(windows.form5);
    windows.form6.Label8.setCaption(" PM95UP");
    ok = shoot(windows.form1, out / "Form1-filled.png") && ok;
    ok = shoot(windows.form3, out / "Form3-filled.png") && ok;
    ok = shoot(windows.form5, out / "Form5-filled.png") && ok;
    ok = shoot(windows.form6, out / "Form6-filled.png") && ok;

    // The drop-down menus of the main window.
    auto* main = static_cast<QMainWindow*>(forms::inspect::windowOf(windows.form1));
    int n = 0;
    for (QAction* top : main->menuBar()->actions()) {
      if (!top->menu()) continue;
      top->menu()->adjustSize();
      ok = save(top->menu()->grab().toImage(), out / ("Form1-menu" + std::to_string(++n) + ".png")) && ok;
    }
  }
  return ok ? 0 : 1;
}

// How many widgets repaint per received line, and what a line costs the
// processor, with the main, satellite, status and locator windows open. In
// process on the offscreen platform, with the real control library, comm
// driver and a pseudo-terminal; the counter is an event filter of this
// benchmark's, the program has none.
//
//   build/bin/paint_count [LINES]
//
// For each kind of line (IPS-3000 records, $GPRMC sentences each followed by
// a $GPGGA one as a receiver sends them): paint events per line in all, the
// widgets painted per line by kind, and processor time per line.
#include <sys/resource.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "monitor/run_state/run_state.h"
#include "platform/forms/form.h"
#include "platform/forms/services/system/clock.h"
#include "tests/monitor/receiver/live_monitor.h"
#include "tests/support/qt_test_environment.h"

namespace {

class PaintCounter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && watched->isWidgetType()) {
      ++paints;
      widgets.insert(watched);
      const QString name = watched->objectName();
      ++byKind[name.isEmpty() ? watched->metaObject()->className() : name.toStdString()];
    }
    return false;
  }
  void Reset() {
    paints = 0;
    widgets.clear();
    byKind.clear();
  }
  long paints = 0;
  std::set<const QObject*> widgets;
  std::map<std::string, long> byKind;
};

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string Nmea(const std::string& body) {
  unsigned checksum = 0;
  for (unsigned char c : body) checksum ^= c;
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", checksum);
  return "$" + body + tail;
}

// The i-th line of a moving receiver: every one has its own time and place.
std::string IpsRecord(int i) { return monitor_test::MovingIpsRecord(i); }

std::string NmeaBlock(int i) {
  char time[16], lat[16];
  std::snprintf(time, sizeof time, "12%02d%02d", i / 60 % 60, i % 60);
  std::snprintf(lat, sizeof lat, "3539.%03d", i % 1000);
  return Nmea(std::string("GPRMC,") + time + ",A," + lat + ",N,13944.470,E,000.5,054.7,120695,003.1,W") +
         Nmea(std::string("GPGGA,") + time + ",3539.491,N,13944.470,E,1,08,0.9,545.4,M,46.9,M,,");
}

// Lets every posted update run, so that the line's paints are counted with it.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Measure(monitor_test::LiveMonitor& m, PaintCounter& counter, const char* kind, int lines,
             std::string (*line)(int)) {
  // Past the first line of the kind, which loads or unloads windows.
  if (!m.Receive(line(0))) return false;
  Settle();
  counter.Reset();
  std::set<const QObject*> widgets;
  long widgetCount = 0;
  const double before = CpuSeconds();
  for (int i = 1; i <= lines; ++i) {
    if (!m.Receive(line(i))) {
      std::fprintf(stderr, "paint_count: %s line %d was not handled\n", kind, i);
      return false;
    }
    Settle();
    widgetCount += static_cast<long>(counter.widgets.size());
    counter.widgets.clear();
  }
  const double cpu = CpuSeconds() - before;
  std::printf("%s: %.1f paint events and %.1f widgets painted per line, %.2f ms CPU per line; by kind:", kind,
              static_cast<double>(counter.paints) / lines, static_cast<double>(widgetCount) / lines,
              1000 * cpu / lines);
  for (const auto& [name, count] : counter.byKind) std::printf(" %s %.1f", name.c_str(), static_cast<double>(count) / lines);
  std::printf("\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const testsupport::QtTestEnvironment environment;
  forms::Application app(argc, argv);
  monitor_test::LiveMonitor m;
  if (!m.LoadError().empty()) {
    std::fprintf(stderr, "paint_count: %s\n", m.LoadError().c_str());
    return 1;
  }
  m.Start();
  if (!m.Receive(IpsRecord(0))) return 1;
  m.windows->form1.Show();
  m.windows->form6.Show();
  m.windows->form5.Show();
  m.windows->form3.Show();
  Settle();
  PaintCounter counter;
  QCoreApplication::instance()->installEventFilter(&counter);
  if (!Measure(m, counter, "IPS-3000 record", lines, IpsRecord)) return 1;
  // The IPS-3000 windows close with the first sentence; the locator stays.
  if (!Measure(m, counter, "$GPRMC + $GPGGA", lines, NmeaBlock)) return 1;
  return 0;
}

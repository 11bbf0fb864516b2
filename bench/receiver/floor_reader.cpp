// The floor for the NMEA receiver's CPU figure: the least a Qt program pays
// for what the monitor does with such a receiver. The line is read in
// canonical mode, so the kernel wakes the reading thread once a line is
// whole (not for every piece it arrives in); the main thread repaints one
// counter label per line and, at each $GPRMC (once a second from the
// bench's receiver), shows the fix's text in a second label and puts it on
// the clipboard. No recognition beyond the sentence's name, no record.
//
//   bench-floor-reader DEVICE
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/receiver/reader_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench-floor-reader DEVICE\n");
    return 2;
  }
  const int fd = bench::OpenLineByLine(argv[1]);
  if (fd < 0) return 1;

  QWidget window;
  window.resize(505, 273);
  QLabel* counter = bench::FilledLabel(window, QRect(8, 8, 129, 25), QStringLiteral("0"));
  QLabel* fix = bench::FilledLabel(window, QRect(8, 40, 489, 25));
  window.show();

  long lines = 0;
  std::thread reader([&] {
    std::array<char, 4096> bytes;
    for (;;) {
      const ssize_t n = read(fd, bytes.data(), bytes.size());
      if (n == 0 || (n < 0 && errno != EINTR)) return;
      if (n < 0) continue;
      std::string text(bytes.data(), static_cast<std::size_t>(n));
      const bool rmc = text.size() > 6 && text.compare(3, 3, "RMC") == 0;
      QMetaObject::invokeMethod(counter, [&, rmc, text = std::move(text)] {
        counter->setText(QString::number(++lines));
        if (rmc) {
          const QString shown = QString::fromStdString(text).trimmed();
          fix->setText(shown);
          QGuiApplication::clipboard()->setText(shown);
        }
      });
    }
  });
  reader.detach();
  return QApplication::exec();
}

// The reference for the NMEA receiver's CPU figure: the least a Qt program
// pays to show a receiver's lines. A thread reads the line as the driver
// does (poll, then read what is there) and, at each line end, the main
// thread repaints one label with the count of lines. Nothing else: no
// recognition, no record, no clipboard.
//
//   bench-least-reader DEVICE
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QWidget>
#include <array>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "bench/receiver/reader_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench-least-reader DEVICE\n");
    return 2;
  }
  const int fd = bench::OpenLine(argv[1], O_NONBLOCK);
  if (fd < 0) return 1;
  termios line{};
  tcgetattr(fd, &line);
  cfmakeraw(&line);
  tcsetattr(fd, TCSANOW, &line);

  QWidget window;
  window.resize(505, 273);
  QLabel* counter = bench::FilledLabel(window, QRect(8, 8, 129, 25), QStringLiteral("0"));
  window.show();

  long lines = 0;
  std::thread reader([&] {
    std::array<char, 4096> bytes;
    for (;;) {
      pollfd ready{fd, POLLIN, 0};
      if (poll(&ready, 1, -1) < 0 && errno != EINTR) return;
      const ssize_t n = read(fd, bytes.data(), bytes.size());
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return;
      for (ssize_t i = 0; i < n; ++i) {
        if (bytes[static_cast<std::size_t>(i)] != '\n') continue;
        QMetaObject::invokeMethod(counter, [&] {
          counter->setText(QString::number(++lines));
          QCoreApplication::processEvents();
        });
      }
    }
  });
  reader.detach();
  return QApplication::exec();
}

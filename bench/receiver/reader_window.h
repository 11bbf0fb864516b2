#pragma once
// What the bench's bare readers share: the receiver's line opened, and a
// window of the main window's size with the counter label in the Japanese
// font.

#include <fcntl.h>
#include <termios.h>

#include <QFont>
#include <QLabel>
#include <QWidget>
#include <cstdio>

namespace bench {

inline const QFont& Gothic() {
  static const QFont kGothic = [] {
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    return QFont(QStringLiteral("ＭＳ ゴシック"), 13);
  }();
  return kGothic;
}

// The device, or -1 after saying why not.
inline int OpenLine(const char* path, int flags) {
  const int fd = open(path, O_RDWR | O_NOCTTY | O_CLOEXEC | flags);
  if (fd < 0) std::perror(path);
  return fd;
}

// The device read a line at a time (canonical mode: the kernel wakes the
// reader once a line is whole, CR LF ending it once), at `speed` when one is
// given; -1 after saying why not.
inline int OpenLineByLine(const char* path, speed_t speed = 0) {
  const int fd = OpenLine(path, 0);
  if (fd < 0) return fd;
  termios line{};
  tcgetattr(fd, &line);
  cfmakeraw(&line);
  if (speed != 0) cfsetspeed(&line, speed);
  line.c_lflag |= ICANON;
  line.c_iflag |= IGNCR;
  tcsetattr(fd, TCSANOW, &line);
  return fd;
}

// A filled label in the Japanese font at `geometry` of `window`.
inline QLabel* FilledLabel(QWidget& window, const QRect& geometry, const QString& text = {}) {
  auto* label = new QLabel(text, &window);
  label->setGeometry(geometry);
  label->setAutoFillBackground(true);
  label->setFont(Gothic());
  return label;
}

}  // namespace bench

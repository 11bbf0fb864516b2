// The floor for the picture windows' cost: the least a Qt program pays to
// show two pictures of their size that change with every receiver cycle.
// The line is read in canonical mode (one wake-up a line); at each line that
// opens a cycle (an IPS-3000 record, or the NMEA receiver's $..RMC) both
// windows are repainted, each with one copy of a picture made beforehand
// (two pictures taken in turn, so every cycle's pixels differ). With SHOWN
// 0 the windows stay hidden: the reading alone, to subtract. SPEED is the
// line's, as the receiver sends at it.
//
//   bench-picture-floor DEVICE SHOWN SPEED
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "bench/receiver/reader_window.h"

namespace {

// The picture windows' client size (5400 x 6300 twips at 15 twips a pixel).
constexpr QSize kPictureSize(360, 420);

QPixmap Picture(const QColor& ground, const QColor& ink) {
  QPixmap picture(kPictureSize);
  picture.fill(ground);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(ink);
  for (int r = 30; r < 170; r += 45) p.drawEllipse(QPoint(180, 170), r, r);
  p.setFont(bench::Gothic());
  p.drawText(QRect(10, 350, 340, 60), Qt::AlignLeft, QStringLiteral("CEP50 10.7 m  CEP95 33.0 m"));
  return picture;
}

class PictureWindow : public QWidget {
 public:
  PictureWindow() : pictures_{Picture(Qt::black, Qt::green), Picture(Qt::black, Qt::yellow)} {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kPictureSize);
  }
  void Next() {
    turn_ ^= 1;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawPixmap(0, 0, pictures_[turn_]);
  }

 private:
  std::array<QPixmap, 2> pictures_;
  int turn_ = 0;
};

bool OpensACycle(const std::string& line) {
  return line.compare(0, 4, "SONY") == 0 || (line.size() > 6 && line[0] == '$' && line.compare(3, 3, "RMC") == 0);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench-picture-floor DEVICE SHOWN SPEED\n");
    return 2;
  }
  const int fd = bench::OpenLineByLine(argv[1], std::strcmp(argv[3], "19200") == 0 ? B19200 : B9600);
  if (fd < 0) return 1;

  PictureWindow sky;
  PictureWindow scatter;
  if (std::strcmp(argv[2], "0") != 0) {
    sky.show();
    scatter.show();
  }

  std::thread reader([&] {
    std::array<char, 4096> bytes;
    for (;;) {
      const ssize_t n = read(fd, bytes.data(), bytes.size());
      if (n == 0 || (n < 0 && errno != EINTR)) return;
      if (n < 0 || !OpensACycle(std::string(bytes.data(), static_cast<std::size_t>(n)))) continue;
      QMetaObject::invokeMethod(&sky, [&] {
        sky.Next();
        scatter.Next();
      });
    }
  });
  reader.detach();
  return QApplication::exec();
}

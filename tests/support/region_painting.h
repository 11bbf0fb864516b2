#pragma once
// A shown drawing whose new pictures are painted only in the region each
// marks as changed, over the pixels kept from before, as the window system
// does; each result is held against the same picture painted whole.

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <string>

#include "platform/forms/drawing_widget.h"

namespace testsupport {

class RegionPainting {
 public:
  explicit RegionPainting(QWidget* drawing)
      : shown_(dynamic_cast<forms::detail::DrawingWidget&>(*drawing)), kept_(Blank(shown_)) {
    shown_.render(&kept_, QPoint(), QRegion(), {});
  }

  // The region the widget's last picture marked, in logical pixels, and
  // its share of the widget's area.
  const QRegion& Painted() const { return painted_; }
  double PaintedShare() const {
    double area = 0;
    for (const QRect& r : painted_) area += static_cast<double>(r.width()) * r.height();
    return area / (shown_.width() * shown_.height());
  }

  // After the widget was given a picture: its region painted over the kept
  // pixels. Empty when they equal the picture painted whole, else where
  // they differ first.
  std::string PaintChanged() {
    painted_ = shown_.PendingRegion();
    // The region's corner lands at the offset given; an empty one would
    // render the whole widget.
    if (!painted_.isEmpty()) shown_.render(&kept_, painted_.boundingRect().topLeft(), painted_, {});
    forms::detail::DrawingWidget whole(nullptr);
    whole.resize(shown_.size());
    whole.SetPicture(shown_.Picture());
    QImage fresh = Blank(whole);
    whole.render(&fresh, QPoint(), QRegion(), {});
    if (fresh.size() != kept_.size()) return "sizes differ";
    for (int y = 0; y < fresh.height(); ++y) {
      for (int x = 0; x < fresh.width(); ++x) {
        if (fresh.pixel(x, y) != kept_.pixel(x, y)) {
          return "device pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") at ratio " +
                 std::to_string(fresh.devicePixelRatio());
        }
      }
    }
    return {};
  }

 private:
  static QImage Blank(const QWidget& w) {
    const qreal ratio = w.devicePixelRatioF();
    QImage image(w.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);  // a pixel left unpainted shows
    return image;
  }

  forms::detail::DrawingWidget& shown_;
  QImage kept_;
  QRegion painted_;
};

}  // namespace testsupport

#include "platform/forms/drawing_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "platform/forms/form_window.h"

namespace forms::detail {
namespace {

QPointF Q(PointF p) { return {p.x, p.y}; }

QPen QtPen(const Pen& pen) {
  QPen q(ToQColor(pen.color), pen.width);
  q.setStyle(pen.dashed ? Qt::DashLine : Qt::SolidLine);
  q.setCapStyle(Qt::FlatCap);
  q.setJoinStyle(Qt::RoundJoin);
  return q;
}

void SetOutlineAndFill(QPainter& p, const std::optional<Pen>& pen, const std::optional<Color>& fill) {
  p.setPen(pen ? QtPen(*pen) : QPen(Qt::NoPen));
  p.setBrush(fill ? QBrush(ToQColor(*fill)) : QBrush(Qt::NoBrush));
}

QPolygonF Regular(PointF c, double radius, int corners, double firstAngleDeg) {
  QPolygonF poly;
  for (int i = 0; i < corners; ++i) {
    const double a = (firstAngleDeg + 360.0 * i / corners) * std::numbers::pi / 180;
    poly << QPointF(c.x + radius * std::cos(a), c.y - radius * std::sin(a));
  }
  return poly;
}

void Paint(QPainter& p, const DrawLines& s) {
  p.setPen(QtPen(s.pen));
  p.setBrush(Qt::NoBrush);
  QPolygonF poly;
  for (const PointF& pt : s.points) poly << Q(pt);
  p.drawPolyline(poly);
}

void Paint(QPainter& p, const DrawCircle& s) {
  SetOutlineAndFill(p, s.pen, s.fill);
  p.drawEllipse(Q(s.centre), s.radius, s.radius);
}

void Paint(QPainter& p, const DrawRect& s) {
  SetOutlineAndFill(p, s.pen, s.fill);
  p.drawRect(QRectF(s.left, s.top, s.width, s.height));
}

void Paint(QPainter& p, const DrawMark& s) {
  SetOutlineAndFill(p, s.pen, s.fill);
  const double r = s.size / 2;
  switch (s.shape) {
    case MarkShape::Circle: p.drawEllipse(Q(s.centre), r, r); break;
    case MarkShape::Square: p.drawRect(QRectF(s.centre.x - r * 0.85, s.centre.y - r * 0.85, r * 1.7, r * 1.7)); break;
    case MarkShape::Diamond: p.drawPolygon(Regular(s.centre, r * 1.1, 4, 90)); break;
    case MarkShape::TriangleUp: p.drawPolygon(Regular(s.centre, r * 1.15, 3, 90)); break;
    case MarkShape::TriangleDown: p.drawPolygon(Regular(s.centre, r * 1.15, 3, -90)); break;
    case MarkShape::Hexagon: p.drawPolygon(Regular(s.centre, r, 6, 0)); break;
  }
}

void Paint(QPainter& p, const DrawText& s) {
  const QFont font = ToQFont(s.font);
  p.setFont(font);
  p.setPen(ToQColor(s.color));
  const QString text = QString::fromStdString(s.text);
  const QFontMetricsF metrics(font, p.device());
  const double width = metrics.horizontalAdvance(text);
  double x = s.at.x;
  if (s.align == Alignment::Center) x -= width / 2;
  if (s.align == Alignment::Right) x -= width;
  const double top = s.middle ? s.at.y - metrics.height() / 2 : s.at.y;
  p.drawText(QPointF(x, top + metrics.ascent()), text);
}

}  // namespace

DrawingWidget::DrawingWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

bool DrawingWidget::SetPicture(DisplayList picture) {
  if (picture == picture_) return false;
  picture_ = std::move(picture);
  update();
  return true;
}

// The painter works in logical pixels on a backing store of device pixels,
// so every shape is drawn at the screen's full resolution.
void DrawingWidget::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter p(this);
  p.fillRect(rect(), ToQColor(picture_.back));
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  for (const Shape& shape : picture_.shapes) {
    std::visit([&p](const auto& s) { Paint(p, s); }, shape);
  }
}

}  // namespace forms::detail

#include "platform/forms/drawing_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>
#include <type_traits>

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

}  // namespace

DrawingWidget::DrawingWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

QStaticText& DrawingWidget::TextFor(const DrawText& s) {
  if (texts_.size() > kKeptTexts) texts_.clear();
  auto [it, fresh] = texts_.try_emplace({s.text + '\x1f' + std::string(s.font.family), s.font.points});
  QStaticText& text = it->second;
  if (fresh) {
    text.setText(QString::fromStdString(s.text));
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), ToQFont(s.font));
  }
  return text;
}

QRectF DrawingWidget::TextRect(const DrawText& s) {
  const QSizeF size = TextFor(s).size();
  double x = s.at.x;
  if (s.align == Alignment::Center) x -= size.width() / 2;
  if (s.align == Alignment::Right) x -= size.width();
  const double top = s.middle ? s.at.y - size.height() / 2 : s.at.y;
  return {QPointF(x, top), size};
}

bool DrawingWidget::SetPicture(DisplayList picture) {
  if (picture == picture_) return false;
  if (picture.ground != picture_.ground || picture.back != picture_.back) ground_ = QPixmap();
  picture_ = std::move(picture);
  update();
  return true;
}

void DrawingWidget::PaintText(QPainter& p, const DrawText& s) {
  const QRectF at = TextRect(s);
  p.setFont(ToQFont(s.font));
  p.setPen(ToQColor(s.color));
  p.drawStaticText(at.topLeft(), TextFor(s));
}

void DrawingWidget::PaintShape(QPainter& p, const Shape& shape) {
  if (const auto* text = std::get_if<DrawText>(&shape)) {
    PaintText(p, *text);
    return;
  }
  std::visit(
      [&p](const auto& s) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(s)>, DrawText>) Paint(p, s);
      },
      shape);
}

// The painter works in logical pixels on a backing store of device pixels,
// so every shape is drawn at the screen's full resolution; the ground is
// kept at the same resolution.
void DrawingWidget::paintEvent(QPaintEvent*) {
  ++paints_;
  const qreal ratio = devicePixelRatioF();
  if (ground_.isNull() || ground_.devicePixelRatio() != ratio || ground_.deviceIndependentSize() != QSizeF(size())) {
    ground_ = QPixmap(size() * ratio);
    ground_.setDevicePixelRatio(ratio);
    ground_.fill(ToQColor(picture_.back));
    QPainter g(&ground_);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    for (const Shape& shape : picture_.ground) PaintShape(g, shape);
  }
  QPainter p(this);
  p.drawPixmap(0, 0, ground_);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  for (const Shape& shape : picture_.shapes) PaintShape(p, shape);
}

}  // namespace forms::detail

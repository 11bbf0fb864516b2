#include "platform/forms/drawing_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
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

DrawingWidget::Text& DrawingWidget::TextFor(const DrawText& s) {
  const TextView key(s.text, s.font.family, s.font.points, s.font.bold);
  if (const auto at = texts_.find(key); at != texts_.end()) return at->second;
  Text& text = texts_[TextKey(s.text, s.font.family, s.font.points, s.font.bold)];
  text.font = ToQFont(s.font);
  text.layout.setText(QString::fromStdString(s.text));
  text.layout.setTextFormat(Qt::PlainText);
  text.layout.prepare(QTransform(), text.font);
  return text;
}

// Texts that change with every picture (figures) would pile up: beyond
// the limit, only those of the picture shown stay.
void DrawingWidget::LetGoOfUnusedTexts() {
  if (texts_.size() <= kKeptTexts) return;
  std::map<TextKey, Text, TextOrder> kept;
  for (const auto* layer : {&picture_.ground, &picture_.steady, &picture_.shapes}) {
    for (const Shape& shape : *layer) {
      const auto* s = std::get_if<DrawText>(&shape);
      if (s == nullptr) continue;
      const TextView key(s->text, s->font.family, s->font.points, s->font.bold);
      if (const auto at = texts_.find(key); at != texts_.end()) kept.insert(texts_.extract(at));
    }
  }
  texts_ = std::move(kept);
}

bool DrawingWidget::SetPicture(DisplayList picture) {
  if (picture == picture_) return false;
  steadyChanged_ = false;
  if (picture.ground != picture_.ground || picture.back != picture_.back) {
    ground_ = QPixmap();
    steady_ = QPixmap();
    steadyPainted_ = 0;
    steadyChanged_ = true;
  } else if (picture.steady.size() < steadyPainted_ ||
             !std::equal(picture_.steady.begin(), picture_.steady.begin() + static_cast<std::ptrdiff_t>(steadyPainted_),
                         picture.steady.begin())) {
    steady_ = QPixmap();  // not only added to: painted again
    steadyPainted_ = 0;
    steadyChanged_ = true;
  }
  picture_ = std::move(picture);
  LetGoOfUnusedTexts();
  update();
  return true;
}

void DrawingWidget::PaintText(QPainter& p, const DrawText& s) {
  Text& text = TextFor(s);
  const QSizeF size = text.layout.size();
  double x = s.at.x;
  if (s.align == Alignment::Center) x -= size.width() / 2;
  if (s.align == Alignment::Right) x -= size.width();
  const double top = s.middle ? s.at.y - size.height() / 2 : s.at.y;
  p.setFont(text.font);
  p.setPen(ToQColor(s.color));
  p.drawStaticText(QPointF(x, top), text.layout);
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

bool DrawingWidget::PicturesFit(const QPixmap& picture) const {
  return !picture.isNull() && picture.devicePixelRatio() == devicePixelRatioF() &&
         picture.deviceIndependentSize() == QSizeF(size());
}

// The painter works in logical pixels on a backing store of device pixels,
// so every shape is drawn at the screen's full resolution; the ground and
// the steady shapes are kept at the same resolution.
void DrawingWidget::paintEvent(QPaintEvent*) {
  ++paints_;
  const qreal ratio = devicePixelRatioF();
  const auto antialiased = [](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
  };
  if (!PicturesFit(ground_)) {
    ground_ = QPixmap(size() * ratio);
    ground_.setDevicePixelRatio(ratio);
    ground_.fill(ToQColor(picture_.back));
    QPainter g(&ground_);
    antialiased(g);
    for (const Shape& shape : picture_.ground) PaintShape(g, shape);
    steady_ = QPixmap();
  }
  QPainter p(this);
  if (!PicturesFit(steady_) && steadyChanged_) {
    // Changed with this picture: painted over the ground until they stay
    // (a picture kept of shapes that change every time costs a copy more).
    p.drawPixmap(0, 0, ground_);
    antialiased(p);
    for (const Shape& shape : picture_.steady) PaintShape(p, shape);
    for (const Shape& shape : picture_.shapes) PaintShape(p, shape);
    return;
  }
  const bool fresh = !PicturesFit(steady_);
  if (fresh) {
    steady_ = QPixmap(size() * ratio);
    steady_.setDevicePixelRatio(ratio);
    steadyPainted_ = 0;
  }
  if (fresh || steadyPainted_ < picture_.steady.size()) {
    QPainter s(&steady_);
    if (fresh) s.drawPixmap(0, 0, ground_);  // a painter's copy: QPixmap::copy costs several times more
    antialiased(s);
    for (std::size_t i = steadyPainted_; i < picture_.steady.size(); ++i) PaintShape(s, picture_.steady[i]);
    steadyPainted_ = picture_.steady.size();
  }
  p.drawPixmap(0, 0, steady_);
  antialiased(p);
  for (const Shape& shape : picture_.shapes) PaintShape(p, shape);
}

}  // namespace forms::detail

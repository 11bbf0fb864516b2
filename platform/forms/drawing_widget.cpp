#include "platform/forms/drawing_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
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
  const QString string = QString::fromStdString(s.text);
  const QRawFont raw = QRawFont::fromFont(text.font);
  const QList<quint32> indexes = raw.glyphIndexesForString(string);
  if (raw.isValid() && !indexes.isEmpty() && !indexes.contains(0)) {
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
    QList<QPointF> at;
    at.reserve(indexes.size());
    double x = 0;
    for (const QPointF& advance : advances) {
      at.push_back({x, raw.ascent()});
      x += advance.x();
    }
    text.glyphs.setRawFont(raw);
    text.glyphs.setGlyphIndexes(indexes);
    text.glyphs.setPositions(at);
    // The layout's height: the line's, in whole pixels.
    text.size = {x, std::ceil(raw.ascent() + raw.descent())};
    return text;
  }
  text.layout.setText(string);
  text.layout.setTextFormat(Qt::PlainText);
  text.layout.prepare(QTransform(), text.font);
  text.size = text.layout.size();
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

// Where the lists differ is painted again, in the kept steady picture too;
// a hidden window keeps nothing it would have to mend (it paints whole
// when shown).
bool DrawingWidget::SetPicture(DisplayList picture) {
  const PictureChange change = ChangeBetween(picture_, picture);
  if (!change.whole && change.steady.empty() && change.shapes.empty()) return false;
  if (change.whole) {
    ground_ = QPixmap();
    steadyWhole_ = true;
    pending_ = rect();
    update();
  } else if (!isVisible()) {
    steadyWhole_ = true;
  } else {
    if (!change.steady.empty()) steadyStale_ += BoxOf(change.steady);
    const QRect dirty = BoxOf(change.steady, change.shapes);
    pending_ += dirty;
    update(dirty);
  }
  picture_ = std::move(picture);
  LetGoOfUnusedTexts();
  return true;
}

// The text's layout box at its anchor.
QRectF DrawingWidget::TextBox(const DrawText& s) {
  const QSizeF size = TextFor(s).size;
  double x = s.at.x;
  if (s.align == Alignment::Center) x -= size.width() / 2;
  if (s.align == Alignment::Right) x -= size.width();
  const double top = s.middle ? s.at.y - size.height() / 2 : s.at.y;
  return {QPointF(x, top), size};
}

void DrawingWidget::PaintText(QPainter& p, const DrawText& s) {
  const QRectF box = TextBox(s);
  const Text& text = TextFor(s);
  p.setPen(ToQColor(s.color));
  if (!text.glyphs.isEmpty()) {
    p.drawGlyphRun(box.topLeft(), text.glyphs);
    return;
  }
  p.setFont(text.font);
  p.drawStaticText(box.topLeft(), text.layout);
}

// With one logical pixel more around, so that a box also holds the device
// pixels it covers at a ratio that is not whole. A glyph may stand out of
// its layout box by its bearings: two pixels more for texts.
RectF DrawingWidget::InkBox(const Shape& shape) {
  if (const auto* text = std::get_if<DrawText>(&shape)) {
    const QRectF box = TextBox(*text);
    return {box.left() - 3, box.top() - 3, box.right() + 3, box.bottom() + 3};
  }
  const RectF b = *InkBounds(shape);
  return {b.left - 1, b.top - 1, b.right + 1, b.bottom + 1};
}

// One box: a region of several costs the window system more to clip to and
// copy than painting the space between them (measured side by side).
QRect DrawingWidget::BoxOf(const std::vector<const Shape*>& shapes, const std::vector<const Shape*>& more) {
  QRectF box;
  for (const auto* list : {&shapes, &more}) {
    for (const Shape* s : *list) {
      const RectF b = InkBox(*s);
      box |= QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom));
    }
  }
  return box.toAlignedRect() & rect();
}

void DrawingWidget::PaintTouching(QPainter& p, const std::vector<Shape>& shapes, const QRegion& region) {
  if ((QRegion(rect()) - region).isEmpty()) {  // QRegion::contains only asks for an overlap
    for (const Shape& shape : shapes) PaintShape(p, shape);
    return;
  }
  for (const Shape& shape : shapes) {
    const RectF ink = InkBox(shape);
    for (const QRect& r : region) {
      const RectF box{static_cast<double>(r.left()), static_cast<double>(r.top()), r.right() + 1.0, r.bottom() + 1.0};
      if (ink.right <= box.left || box.right <= ink.left || ink.bottom <= box.top || box.bottom <= ink.top) continue;
      if (!InkMayTouch(shape, box)) continue;
      PaintShape(p, shape);
      break;
    }
  }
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
// the steady shapes are kept at the same resolution. Only what the event's
// region touches is painted (the window system clips to it).
void DrawingWidget::paintEvent(QPaintEvent* event) {
  ++paints_;
  pending_ = QRegion();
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
    steadyWhole_ = true;
  }
  if (steadyWhole_ || !PicturesFit(steady_)) {
    steady_ = QPixmap(size() * ratio);
    steady_.setDevicePixelRatio(ratio);
    QPainter s(&steady_);
    s.drawPixmap(0, 0, ground_);  // a painter's copy: QPixmap::copy costs several times more
    antialiased(s);
    for (const Shape& shape : picture_.steady) PaintShape(s, shape);
    steadyWhole_ = false;
    steadyStale_ = QRegion();
  } else if (!steadyStale_.isEmpty()) {
    QPainter s(&steady_);
    s.setClipRegion(steadyStale_);
    s.drawPixmap(0, 0, ground_);
    antialiased(s);
    PaintTouching(s, picture_.steady, steadyStale_);
    steadyStale_ = QRegion();
  }
  QPainter p(this);
  p.drawPixmap(0, 0, steady_);
  antialiased(p);
  PaintTouching(p, picture_.shapes, event->region());
}

}  // namespace forms::detail

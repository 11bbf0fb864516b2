#pragma once
// The widget behind a Drawing control.

#include <QPainter>
#include <QPixmap>
#include <QStaticText>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/forms/drawing.h"

namespace forms::detail {

// Paints its display list with antialiasing over its ground, which it keeps
// as a picture at the device pixel ratio while the ground is unchanged;
// texts keep their layout between paints. Counts its paints.
class DrawingWidget : public QWidget {
  // The text layouts kept: beyond this many, the next paint starts afresh.
  static constexpr std::size_t kKeptTexts = 512;

 public:
  explicit DrawingWidget(QWidget* parent);
  // False when the list equals the one shown (nothing to paint).
  bool SetPicture(DisplayList picture);
  const DisplayList& Picture() const { return picture_; }
  std::uint64_t PaintCount() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void PaintShape(QPainter& p, const Shape& shape);
  void PaintText(QPainter& p, const DrawText& s);
  QStaticText& TextFor(const DrawText& s);
  QRectF TextRect(const DrawText& s);

  DisplayList picture_;
  std::uint64_t paints_ = 0;
  QPixmap ground_;  // the back and the ground as last painted; null: to paint
  std::map<std::pair<std::string, double>, QStaticText> texts_;  // by text and size
};

}  // namespace forms::detail

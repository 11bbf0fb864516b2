#pragma once
// The widget behind a Drawing control.

#include <QWidget>
#include <cstdint>

#include "platform/forms/drawing.h"

namespace forms::detail {

// Paints its display list with antialiasing; counts its paints.
class DrawingWidget : public QWidget {
 public:
  explicit DrawingWidget(QWidget* parent);
  // False when the list equals the one shown (nothing to paint).
  bool SetPicture(DisplayList picture);
  const DisplayList& Picture() const { return picture_; }
  std::uint64_t PaintCount() const { return paints_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  DisplayList picture_;
  std::uint64_t paints_ = 0;
};

}  // namespace forms::detail

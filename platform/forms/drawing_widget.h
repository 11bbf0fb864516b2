#pragma once
// The widget behind a Drawing control.

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/forms/drawing.h"

namespace forms::detail {

// Paints its display list with antialiasing over its ground and steady
// shapes, which it keeps as pictures at the device pixel ratio while they
// are unchanged (steady shapes added at the end are painted onto theirs);
// texts keep their layout between paints. Counts its paints.
class DrawingWidget : public QWidget {
  // The text layouts kept: beyond this many, those the picture no longer
  // shows are let go.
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
  struct Text {
    QStaticText layout;
    QFont font;
  };
  using TextKey = std::tuple<std::string, std::string_view, double, bool>;
  using TextView = std::tuple<std::string_view, std::string_view, double, bool>;
  // Looks a text up by a view of it, without making a key.
  struct TextOrder {
    using is_transparent = void;  // NOLINT(readability-identifier-naming): the standard library's name
    static TextView View(const TextKey& k) { return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k)}; }
    static TextView View(const TextView& k) { return k; }
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return View(a) < View(b);
    }
  };

  void PaintShape(QPainter& p, const Shape& shape);
  void PaintText(QPainter& p, const DrawText& s);
  Text& TextFor(const DrawText& s);
  void LetGoOfUnusedTexts();
  bool PicturesFit(const QPixmap& picture) const;

  DisplayList picture_;
  std::uint64_t paints_ = 0;
  QPixmap ground_;                            // the back and the ground as last painted; null: to paint
  QPixmap steady_;                            // the ground and the steady shapes; null: to paint
  std::size_t steadyPainted_ = 0;             // how many of the steady shapes steady_ holds
  bool steadyChanged_ = false;                // the last new list changed them (not only added to)
  std::map<TextKey, Text, TextOrder> texts_;  // by text and font
};

}  // namespace forms::detail

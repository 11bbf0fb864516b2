#pragma once
// The widget behind a Drawing control.

#include <QFont>
#include <QGlyphRun>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QStaticText>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/forms/drawing.h"
#include "platform/forms/picture_change.h"

namespace forms::detail {

// Paints its display list with antialiasing over its ground and steady
// shapes, which it keeps as pictures at the device pixel ratio. A new list
// paints again only the box of the places where its shapes differ from the
// one shown (in the kept steady picture too); texts keep their glyphs
// between paints. Counts its paints.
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
  // What the next paint is to cover since the last one, in logical pixels.
  const QRegion& PendingRegion() const { return pending_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  // A text's glyphs placed from its top left without shaping, when its
  // font has every glyph (a figure that changes each picture costs a
  // look-up per character, not a layout); else a layout.
  struct Text {
    QFont font;
    QGlyphRun glyphs;  // empty: the layout is painted
    QStaticText layout;
    QSizeF size;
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
  // The shapes of `shapes` that may touch `region`, in order.
  void PaintTouching(QPainter& p, const std::vector<Shape>& shapes, const QRegion& region);
  Text& TextFor(const DrawText& s);
  QRectF TextBox(const DrawText& s);
  RectF InkBox(const Shape& shape);
  QRect BoxOf(const std::vector<const Shape*>& shapes, const std::vector<const Shape*>& more = {});
  void LetGoOfUnusedTexts();
  bool PicturesFit(const QPixmap& picture) const;

  DisplayList picture_;
  std::uint64_t paints_ = 0;
  QPixmap ground_;                            // the back and the ground as last painted; null: to paint
  QPixmap steady_;                            // the ground and the steady shapes; null: to paint
  bool steadyWhole_ = true;                   // steady_ is to be painted anew
  QRegion steadyStale_;                       // where steady_ is to be painted again
  QRegion pending_;                           // what the next paint is to cover
  std::map<TextKey, Text, TextOrder> texts_;  // by text and font
};

}  // namespace forms::detail

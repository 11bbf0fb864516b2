#include "platform/forms/widgets.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <QShortcutEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>

#include "platform/forms/accessibility.h"
#include "platform/forms/folder_listing.h"

namespace forms::detail {
namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

const QColor kEtchShadow(128, 128, 128);

// Where a glyph may leave pixels: its ink with room for the smoothing.
QRect PaintedBy(const QRawFont& font, quint32 glyph, QPointF at) {
  return font.boundingRect(glyph).translated(at).toAlignedRect().adjusted(-2, -2, 2, 2);
}

// The glyphs that differ between two paintings of one shape (the same runs
// at the same places): where the old ones were and the new ones go.
std::optional<QRegion> ChangedGlyphs(const std::vector<QGlyphRun>& before, const std::vector<QGlyphRun>& after) {
  if (before.size() != after.size()) return std::nullopt;
  QRegion changed;
  for (std::size_t r = 0; r < before.size(); ++r) {
    const QList<quint32> old = before[r].glyphIndexes(), now = after[r].glyphIndexes();
    const QList<QPointF> at = after[r].positions();
    if (old.size() != now.size() || before[r].positions() != at || before[r].rawFont() != after[r].rawFont())
      return std::nullopt;
    const QRawFont font = after[r].rawFont();
    for (qsizetype k = 0; k < now.size(); ++k) {
      if (old[k] != now[k]) changed += PaintedBy(font, old[k], at[k]).united(PaintedBy(font, now[k], at[k]));
    }
  }
  return changed;
}

// The glyphs of `run` that may paint inside `area`.
QGlyphRun GlyphsWithin(const QGlyphRun& run, const QRect& area) {
  const QList<quint32> glyphs = run.glyphIndexes();
  const QList<QPointF> at = run.positions();
  const QRawFont font = run.rawFont();
  QList<quint32> keptGlyphs;
  QList<QPointF> keptAt;
  for (qsizetype k = 0; k < glyphs.size(); ++k) {
    if (!PaintedBy(font, glyphs[k], at[k]).intersects(area)) continue;
    keptGlyphs.append(glyphs[k]);
    keptAt.append(at[k]);
  }
  QGlyphRun kept = run;
  kept.setGlyphIndexes(keptGlyphs);
  kept.setPositions(keptAt);
  return kept;
}

}  // namespace

LabelWidget::LabelWidget(QWidget* parent) : QWidget(parent) { InstallAccessibleInterfaces(); }

// One edge of a label's single-line border, alone: stacked above the lines
// that would otherwise cover it. An edge apiece, so that a repaint inside
// the border paints none of them.
class BorderWidget : public QWidget {
 public:
  explicit BorderWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
  }
};

void LabelWidget::SetCaptionFromUtf8(std::string_view caption) {
  if (utf8Caption_ && *utf8Caption_ == caption && value_.isEmpty()) return;
  SetCaption(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  utf8Caption_ = std::string(caption);
}

void LabelWidget::SetCaption(const QString& caption, const QString& value) {
  utf8Caption_.reset();
  if (caption == caption_ && value == value_) return;
  const bool shownChanged = caption != caption_;
  caption_ = caption;
  value_ = value;
  if (shownChanged) FollowAccessKey();
  if (elideLeft_) setToolTip(caption_);
  AnnounceCaptionChange(this, AccessibleValue());
  if (!shownChanged) return;
  placement_.reset();
  // Outside the clear area lie the fill and the lines over it, which hide
  // whatever the caption draws there: a new caption leaves them as they are.
  update(ClearArea());
}

QString LabelWidget::AccessibleValue() const {
  if (!value_.isEmpty()) return value_;
  return elideLeft_ ? caption_ : WithoutAccessMarks(caption_);
}

void LabelWidget::FollowAccessKey() {
  if (shortcutId_ != 0) releaseShortcut(shortcutId_);
  QKeySequence accessKey = elideLeft_ ? QKeySequence() : QKeySequence::mnemonic(caption_);
  shortcutId_ = accessKey.isEmpty() ? 0 : grabShortcut(accessKey);
}

void LabelWidget::SetElideLeft(bool elide) {
  if (elide == elideLeft_) return;
  elideLeft_ = elide;
  FollowAccessKey();
  setToolTip(elide ? caption_ : QString());
  placement_.reset();
  update();
}

void LabelWidget::KeepBorderAboveLines() {
  if (!border_ || !borderAbove_.empty() || !parentWidget()) return;
  for (int edge = 0; edge < 4; ++edge) borderAbove_.push_back(new BorderWidget(parentWidget()));
  PlaceBorderAbove();
  // Above every label and line of the container, below its other controls.
  QWidget* firstOther = nullptr;
  for (QObject* child : parentWidget()->children()) {
    auto* sibling = qobject_cast<QWidget*>(child);
    bool drawn = dynamic_cast<LabelWidget*>(sibling) || dynamic_cast<LineWidget*>(sibling) ||
                 dynamic_cast<BorderWidget*>(sibling);
    if (sibling && !drawn) {
      firstOther = sibling;
      break;
    }
  }
  for (QWidget* edge : borderAbove_) {
    edge->setVisible(!isHidden());
    if (firstOther) {
      edge->stackUnder(firstOther);
    } else {
      edge->raise();
    }
  }
}

void LabelWidget::PlaceBorderAbove() {
  if (borderAbove_.empty()) return;
  QRect g = geometry();
  borderAbove_[0]->setGeometry(g.left(), g.top(), g.width(), 1);
  borderAbove_[1]->setGeometry(g.left(), g.bottom(), g.width(), 1);
  borderAbove_[2]->setGeometry(g.left(), g.top(), 1, g.height());
  borderAbove_[3]->setGeometry(g.right(), g.top(), 1, g.height());
}

void LabelWidget::SetCoveredMargins(const QMargins& margins) {
  if (margins == covered_) return;
  covered_ = margins;
  placement_.reset();
  update();
}

QRect LabelWidget::TextArea() const { return border_ ? rect().adjusted(1, 1, -1, -1) : rect(); }

QRect LabelWidget::ClearArea() const { return TextArea() & rect().marginsRemoved(covered_); }

// The lines on the sides would cut a glyph off; those along the top and
// bottom only hide what reaches into them, as designed (the ends of a
// parenthesis), and leave the text its height.
QRect LabelWidget::TextRoom() const {
  return TextArea() & rect().marginsRemoved(QMargins(covered_.left(), 0, covered_.right(), 0));
}

int LabelWidget::TextFlags() const {
  if (elideLeft_) return static_cast<int>(alignment_ | Qt::AlignTop) | Qt::TextSingleLine;
  return static_cast<int>(alignment_ | Qt::AlignTop) | Qt::TextWordWrap | Qt::TextShowMnemonic;
}

const CaptionPlacement& LabelWidget::Placement() const {
  if (!placement_) {
    placement_ = elideLeft_ ? CaptionPlacement{.font = font(), .offset = {}, .laid = {}, .origin = {}, .run = {}}
                            : PlaceAndLayOutCaption(font(), caption_, TextFlags(), TextArea(), TextRoom(), this,
                                                    layoutDirection());
  }
  return *placement_;
}

void LabelWidget::setVisible(bool visible) {
  QWidget::setVisible(visible);
  for (QWidget* edge : borderAbove_) edge->setVisible(visible);
}

void LabelWidget::moveEvent(QMoveEvent*) { PlaceBorderAbove(); }

void LabelWidget::resizeEvent(QResizeEvent*) {
  PlaceBorderAbove();
  placement_.reset();
}

void LabelWidget::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange || e->type() == QEvent::LayoutDirectionChange) placement_.reset();
  QWidget::changeEvent(e);
}

// Writes that change nothing paint nothing: the handlers set the same colours
// over and over.
void LabelWidget::SetFill(const QColor& color) {
  if (color == fill_ && color.isValid() == fill_.isValid()) return;
  fill_ = color;
  // A filled label covers its rectangle: what lies below need not be painted.
  setAttribute(Qt::WA_OpaquePaintEvent, fill_.isValid());
  update();
}

void LabelWidget::SetTextColor(const QColor& color) {
  if (color == textColor_) return;
  textColor_ = color;
  update();
}

void LabelWidget::SetTextAlignment(Qt::Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  placement_.reset();
  update();
}

void LabelWidget::SetBorder(bool border) {
  if (border == border_) return;
  border_ = border;
  placement_.reset();
  update();
}

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (fill_.isValid()) p.fillRect(rect(), fill_);
  QRect textArea = TextArea();
  if (border_) {
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (caption_.isEmpty()) return;
  p.setPen(isEnabled() ? textColor_ : kEtchShadow);
  p.setClipRect(TextRoom());
  const CaptionPlacement& placement = Placement();
  p.setFont(placement.font);
  if (elideLeft_) {
    QString shown = fontMetrics().elidedText(caption_, Qt::ElideLeft, textArea.width());
    p.drawText(textArea, TextFlags(), shown);
    return;
  }
  // Clipped to the text's room above, not to the moved rectangle.
  if (placement.run) {
    p.drawGlyphRun(placement.origin + placement.offset, *placement.run);
    return;
  }
  if (placement.laid) {
    placement.laid->lineAt(0).draw(&p, placement.origin + placement.offset);
    return;
  }
  p.drawText(textArea.translated(placement.offset), TextFlags() | Qt::TextDontClip, caption_);
}

bool LabelWidget::event(QEvent* e) {
  if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == shortcutId_) {
    if (onAccessKey) onAccessKey();
    return true;
  }
  return QWidget::event(e);
}

TextBoxWidget::TextBoxWidget(QWidget* parent) : QPlainTextEdit(parent) {
  InstallAccessibleInterfaces();
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TextBoxWidget::SetText(const QString& text, std::optional<std::string> setAs) {
  setAs_ = std::move(setAs);
  // The handlers write the same line over and over: nothing to do then. A
  // box the user types in is set again (the cursor goes back to the start).
  const bool typedIn = isEnabled() && !isReadOnly();
  if (text == text_ && (ownLayout_ || (!typedIn && !document()->isModified()))) return;
  text_ = text;
  // Runs of one shape as painted: only the glyphs that changed are painted anew.
  const std::optional<std::vector<QGlyphRun>> shown = ownLayout_ ? runs_ : std::nullopt;
  if (MayPaintOwnLayout() && LayOutAlone()) {
    {
      QSignalBlocker quiet(this);  // one change told, below
      // The document keeps nothing to lay out again on a resize.
      if (!ownLayout_) document()->setPlainText(QString());
      // Assistive technology reads the document: kept in step once it asked.
      if (readersAsked_ || QAccessible::isActive()) document()->setPlainText(text_);
      document()->setModified(false);
    }
    ownLayout_ = true;
    const std::optional<QRegion> changed = shown && runs_ ? ChangedGlyphs(*shown, *runs_) : std::nullopt;
    if (changed)
      viewport()->update(*changed);
    else
      viewport()->update();
    emit textChanged();
    return;
  }
  ownLayout_ = false;
  paragraphs_.clear();
  runs_.reset();
  // The document's text replaced where it is: the box's own setPlainText
  // also moves the cursor into view, which costs on every line.
  document()->setPlainText(text_);
  document()->setModified(false);  // as set by the program, not typed
  FollowFit();
}

void TextBoxWidget::KeepDocumentForReaders() {
  readersAsked_ = true;
  if (!ownLayout_) return;
  QSignalBlocker quiet(this);
  document()->setPlainText(text_);
  document()->setModified(false);
}

QString TextBoxWidget::PlainText() const { return ownLayout_ ? text_ : toPlainText(); }

void TextBoxWidget::UseDocument() {
  if (!ownLayout_) return;
  ownLayout_ = false;
  paragraphs_.clear();
  runs_.reset();
  QSignalBlocker quiet(this);  // the text is the same
  document()->setPlainText(text_);
  document()->setModified(false);
  FollowFit();
  viewport()->update();
}

bool TextBoxWidget::MayPaintOwnLayout() const {
  return (!isEnabled() || isReadOnly()) && !hasFocus() && lineWrapMode() == WidgetWidth;
}

// Each paragraph a block of the document: the document's font and text
// options, lines of the viewport's width less a margin on either side,
// leading included and stacked as the document stacks them. Single-byte
// characters in a shape laid out before take that layout's glyph runs instead.
bool TextBoxWidget::LayOutAlone() {
  const QTextDocument* doc = document();
  SingleByteGlyphs* looked = SingleByteGlyphs::Covers(text_) ? &SingleByteGlyphs::For(doc->defaultFont()) : nullptr;
  // The viewport with the bar away, as the document decides the fit.
  const QRect room = contentsRect();
  if (looked) shapes_.LaidIn(room.size());
  if (looked && looked->Knows(text_, false)) {
    if (const LaidShapes::Entry* laid = shapes_.Find(looked->StandIns(text_))) {
      if (!laid->fits) return false;
      runs_ = laid->shape.With(text_, *looked);
      paragraphs_.clear();
      if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      return true;
    }
  }
  const qreal margin = doc->documentMargin();
  const QTextOption option = doc->defaultTextOption();
  const qreal lineWidth = room.width() - 2 * margin;
  std::vector<std::unique_ptr<QTextLayout>> laid;
  std::vector<QPointF> offsets;
  qreal bottom = margin;
  QTextLine last;
  for (const QString& paragraph : text_.split('\n')) {
    auto layout = std::make_unique<QTextLayout>(paragraph, doc->defaultFont());
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(lineWidth);
      line.setPosition(QPointF(margin, height));
      height += line.height();
      if (line.leading() < 0) height += std::ceil(line.leading());
      last = line;
    }
    layout->endLayout();
    if (looked) {
      for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const qsizetype end = line.textStart() + line.textLength();
        looked->Learn(QStringView(paragraph).mid(line.textStart(), line.textLength()), line.glyphRuns(), line.y(),
                      line.naturalTextWidth(),
                      end < paragraph.size() ? std::optional<QChar>(paragraph[end]) : std::nullopt);
      }
    }
    offsets.emplace_back(0, bottom);
    bottom += layout->boundingRect().bottom();
    laid.push_back(std::move(layout));
  }
  // As FollowFit decides: the last line ends at its descent.
  if (last.isValid()) bottom -= last.height() - last.ascent() - last.descent();
  const bool fits = bottom < room.height() + 1;
  runs_.reset();
  if (looked) {
    std::vector<const QTextLayout*> paragraphs;
    for (const auto& layout : laid) paragraphs.push_back(layout.get());
    LaidShape shape = fits ? LaidShape::Of(text_, paragraphs, offsets, *looked) : LaidShape();
    // Under the stand-ins of what it has just shown.
    if (!fits || !shape.Empty()) shapes_.Keep({looked->StandIns(text_), fits, std::move(shape)});
  }
  if (!fits) return false;
  paragraphs_ = std::move(laid);
  // Setting a policy lays the children out again even when it stays.
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return true;
}

void TextBoxWidget::paintEvent(QPaintEvent* e) {
  if (!ownLayout_) {
    QPlainTextEdit::paintEvent(e);
    return;
  }
  QPainter p(viewport());
  // The pen the document's paint takes: its control's palette.
  p.setPen(getPaintContext().palette.text().color());
  if (runs_) {
    const QRect exposed = e->rect();
    const bool whole = exposed.contains(viewport()->rect());
    for (const QGlyphRun& run : *runs_) p.drawGlyphRun(QPointF(), whole ? run : GlyphsWithin(run, exposed));
    return;
  }
  QPointF offset(0, document()->documentMargin());
  for (const auto& layout : paragraphs_) {
    layout->draw(&p, offset, {}, e->rect());
    offset.ry() += layout->boundingRect().bottom();
  }
}

void TextBoxWidget::resizeEvent(QResizeEvent* e) {
  QPlainTextEdit::resizeEvent(e);
  if (ownLayout_ && !LayOutAlone()) UseDocument();
}

void TextBoxWidget::changeEvent(QEvent* e) {
  QPlainTextEdit::changeEvent(e);
  if (e->type() == QEvent::FontChange) shapes_.Clear();
  if (!ownLayout_) return;
  if (e->type() == QEvent::EnabledChange && !MayPaintOwnLayout()) UseDocument();
  if (e->type() == QEvent::FontChange && !LayOutAlone()) UseDocument();
}

void TextBoxWidget::focusInEvent(QFocusEvent* e) {
  UseDocument();
  QPlainTextEdit::focusInEvent(e);
}

void TextBoxWidget::mousePressEvent(QMouseEvent* e) {
  UseDocument();
  QPlainTextEdit::mousePressEvent(e);
}

void TextBoxWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  UseDocument();
  QPlainTextEdit::mouseDoubleClickEvent(e);
}

void TextBoxWidget::contextMenuEvent(QContextMenuEvent* e) {
  UseDocument();
  QPlainTextEdit::contextMenuEvent(e);
}

void TextBoxWidget::FollowFit() {
  // Laid out at the whole width first: whether the bar is needed is
  // decided without it. Setting a policy lays the children out again even
  // when it stays, so it is set only when it changes.
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  // The blocks' heights count the bottom margin with the last one: as much
  // as the top margin above the first line.
  qreal bottom = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    bottom += layout->blockBoundingRect(block).height();
  }
  // The last line's glyphs end at its descent, not at its rounded height; a
  // fraction of a pixel beyond the edge shows nothing less.
  QTextLayout* last = document()->lastBlock().layout();
  if (last && last->lineCount() > 0) {
    QTextLine line = last->lineAt(last->lineCount() - 1);
    bottom -= line.height() - line.ascent() - line.descent();
  }
  if (bottom >= viewport()->height() + 1) setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

FrameWidget::FrameWidget(QWidget* parent) : QWidget(parent) { InstallAccessibleInterfaces(); }

void FrameWidget::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  AnnounceCaptionChange(this, WithoutAccessMarks(caption_));
  update();
}

void FrameWidget::SetFill(const QColor& color) {
  if (color == fill_ && color.isValid() == fill_.isValid()) return;
  fill_ = color;
  update();
}

void FrameWidget::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  QColor ground = fill_.isValid() ? fill_ : palette().color(QPalette::Window);
  p.fillRect(rect(), ground);
  QFontMetrics metrics(font());
  int edge = metrics.height() / 2;
  QRect box(0, edge, width() - 2, height() - edge - 2);
  p.setPen(kEtchShadow);
  p.drawRect(box);
  p.setPen(Qt::white);
  p.drawRect(box.translated(1, 1));
  // Most repaints are of a field inside the frame: the caption's text layout
  // is the dearest part, and it is drawn only when its strip is exposed.
  if (caption_.isEmpty() || !e->region().intersects(QRect(0, 0, width(), metrics.height()))) return;
  QRect label(6, 0, metrics.horizontalAdvance(WithoutAccessMarks(caption_)) + 4, metrics.height());
  p.fillRect(label, ground);
  p.setPen(isEnabled() ? QColor(Qt::black) : kEtchShadow);
  p.drawText(label, Qt::AlignCenter | Qt::TextShowMnemonic, caption_);
}

LineWidget::LineWidget(QWidget* parent, QPoint from, QPoint to, int width, const QColor& color)
    : QWidget(parent), width_(std::max(1, width)), color_(color) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  int margin = width_ / 2 + 1;
  QRect bounds = QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin);
  setGeometry(bounds);
  from_ = from - bounds.topLeft();
  to_ = to - bounds.topLeft();
  solid_ = SolidRectOf(from_, to_, width_, bounds.size());
  if (solid_) {
    // The widget no larger than the pixels it paints: a repaint of what
    // lies beside the line does not reach it.
    setGeometry(solid_->translated(bounds.topLeft()));
    from_ -= solid_->topLeft();
    to_ -= solid_->topLeft();
    solid_ = QRect(QPoint(0, 0), solid_->size());
  }
}

void LineWidget::SetLineColor(const QColor& color) {
  if (color == color_) return;
  color_ = color;
  update();
}

void LineWidget::DrawLine(QPainter& p, QPoint from, QPoint to, int width, const QColor& color) {
  p.setPen(QPen(color, width, Qt::SolidLine, width > 1 ? Qt::SquareCap : Qt::FlatCap));
  if (width == 1) {
    p.drawLine(from, to);
    return;
  }
  // Wide pens are centred on the line; shift by half a pixel so that an odd
  // width covers whole pixels evenly on both sides.
  QPointF half(0.5, 0.5);
  p.drawLine(QPointF(from) + half, QPointF(to) + half);
}

// Filling a rectangle costs a fraction of stroking a wide pen. The line is
// drawn once, off screen, and where it covers exactly a rectangle of whole
// pixels that rectangle is filled from then on: the same pixels.
std::optional<QRect> LineWidget::SolidRectOf(QPoint from, QPoint to, int width, QSize size) {
  using Shape = std::tuple<int, int, int, int, int, int, int>;
  static std::map<Shape, std::optional<QRect>> known;
  Shape shape{from.x(), from.y(), to.x(), to.y(), width, size.width(), size.height()};
  if (auto it = known.find(shape); it != known.end()) return it->second;
  QImage probe(size, QImage::Format_ARGB32_Premultiplied);
  probe.fill(Qt::transparent);
  {
    QPainter p(&probe);
    DrawLine(p, from, to, width, Qt::black);
  }
  QRect covered;
  int count = 0;
  bool whole = true;
  for (int y = 0; y < probe.height(); ++y) {
    for (int x = 0; x < probe.width(); ++x) {
      int alpha = qAlpha(probe.pixel(x, y));
      if (alpha == 0) continue;
      whole = whole && alpha == 255;
      covered |= QRect(x, y, 1, 1);
      ++count;
    }
  }
  std::optional<QRect> solid;
  if (whole && count > 0 && count == covered.width() * covered.height()) solid = covered;
  known.emplace(shape, solid);
  return solid;
}

void LineWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (solid_ && color_.alpha() == 255) {
    p.fillRect(*solid_, color_);
  } else {
    DrawLine(p, from_, to_, width_, color_);
  }
}

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void PictureWidget::SetPicture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
}

void PictureWidget::keyPressEvent(QKeyEvent* e) {
  if (onKey) onKey(e);
  e->accept();
}

ScrollBarWidget::ScrollBarWidget(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
  setFocusPolicy(Qt::StrongFocus);  // in the tab order
}

void ScrollBarWidget::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left: triggerAction(SliderSingleStepSub); break;
    case Qt::Key_Right: triggerAction(SliderSingleStepAdd); break;
    case Qt::Key_Home: triggerAction(SliderToMinimum); break;
    case Qt::Key_End: triggerAction(SliderToMaximum); break;
    default: QScrollBar::keyPressEvent(e); return;
  }
  e->accept();
}

DriveListWidget::DriveListWidget(QWidget* parent) : QComboBox(parent) { ReloadDrives(); }

void DriveListWidget::ReloadDrives() {
  std::string current = Drive();
  QSignalBlocker quiet(this);
  clear();
  for (const std::string& d : CurrentDrives()) addItem(FromUtf8(d), FromUtf8(d));
  int keep = findData(FromUtf8(current));
  setCurrentIndex(keep >= 0 ? keep : 0);
}

std::string DriveListWidget::Drive() const { return currentData().toString().toStdString(); }

void DriveListWidget::SetDrive(const std::string& path) {
  std::vector<std::string> drives;
  for (int i = 0; i < count(); ++i) drives.push_back(itemData(i).toString().toStdString());
  int row = findData(FromUtf8(DriveOf(drives, NormalFolder(path))));
  if (row >= 0) setCurrentIndex(row);
}

void ComboListWidget::showPopup() {
  if (onDropDown) onDropDown();
  QComboBox::showPopup();
}

void DriveListWidget::showPopup() {
  ReloadDrives();
  QComboBox::showPopup();
}

DirListWidget::DirListWidget(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setIndentation(8);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    auto at = std::find(rows_.begin(), rows_.end(), item);
    if (at != rows_.end()) SetPath(FolderAt(static_cast<int>(at - rows_.begin())));
  });
}

DirList::Result DirListWidget::SetPath(const std::string& folder) {
  std::string target = NormalFolder(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(target, ec)) {
    return ec && ec != std::errc::no_such_file_or_directory ? DirList::Result::NotReady : DirList::Result::NotFound;
  }
  std::filesystem::directory_iterator probe(target, ec);
  if (ec) return DirList::Result::NotReady;

  bool changed = target != path_;
  path_ = target;
  QSignalBlocker quiet(this);
  clear();
  rows_.clear();
  QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  QTreeWidgetItem* parent = nullptr;
  auto add = [&](const QIcon& icon, const std::string& name, const std::string& full) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setIcon(0, icon);
    item->setText(0, FromUtf8(name));
    item->setData(0, Qt::UserRole, FromUtf8(full));
    rows_.push_back(item);
    return item;
  };
  for (const std::string& f : OpenFolders(path_)) {
    parent = add(open, f == "/" ? f : std::filesystem::path(f).filename().string(), f);
  }
  currentRow_ = static_cast<int>(rows_.size()) - 1;
  for (const std::string& sub : ListSubfolders(path_)) add(closed, sub, (std::filesystem::path(path_) / sub).string());
  expandAll();
  HighlightRow(currentRow_);
  if (changed && onChange) onChange();
  return DirList::Result::Ok;
}

int DirListWidget::HighlightedRow() const {
  auto at = std::find(rows_.begin(), rows_.end(), currentItem());
  return at == rows_.end() ? -1 : static_cast<int>(at - rows_.begin());
}

void DirListWidget::HighlightRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  setCurrentItem(rows_[static_cast<size_t>(row)]);
  scrollToItem(rows_[static_cast<size_t>(row)]);
}

std::string DirListWidget::FolderAt(int row) const {
  if (row < 0 || row >= RowCount()) return {};
  return rows_[static_cast<size_t>(row)]->data(0, Qt::UserRole).toString().toStdString();
}

FileListWidget::FileListWidget(QWidget* parent) : QListWidget(parent) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (refreshing_ || row < 0) return;
    reportedByPress_ = pressing_;
    if (onClick) onClick();
  });
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
    if (!reportedByPress_ && onClick) onClick();
    reportedByPress_ = false;
  });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    if (onDblClick) onDblClick();
  });
}

void FileListWidget::mousePressEvent(QMouseEvent* e) {
  pressing_ = true;
  reportedByPress_ = false;
  QListWidget::mousePressEvent(e);
  pressing_ = false;
}

// Qt makes the first row current when a list without one takes the focus;
// that is no choice of the user's, so it must not raise Click (which would
// overwrite the name the user typed next to the list).
void FileListWidget::focusInEvent(QFocusEvent* e) {
  const bool noneChosen = currentRow() < 0;
  refreshing_ = true;
  QListWidget::focusInEvent(e);
  if (noneChosen) setCurrentRow(-1);
  refreshing_ = false;
}

void FileListWidget::SetPath(const std::string& folder) {
  path_ = NormalFolder(folder);
  Refresh();
}

void FileListWidget::SetPattern(const std::string& pattern) {
  pattern_ = pattern;
  Refresh();
}

void FileListWidget::Refresh() {
  refreshing_ = true;
  clear();
  for (const std::string& name : ListFiles(path_, pattern_)) addItem(FromUtf8(name));
  setCurrentRow(-1);
  refreshing_ = false;
}

}  // namespace forms::detail

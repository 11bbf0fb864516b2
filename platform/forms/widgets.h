#pragma once
// The widgets behind the control kinds that Qt has no close match for. They
// report user actions through plain callbacks set by the form window.

#include <QComboBox>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextLayout>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/caption_placement.h"
#include "platform/forms/controls.h"
#include "platform/forms/single_byte_glyphs.h"

class QPainter;

namespace forms::detail {

// A label: text drawn top-aligned and wrapped, optional fill and border. An
// access key in the caption calls onAccessKey.
class LabelWidget : public QWidget {
 public:
  explicit LabelWidget(QWidget* parent);
  // `value`: what assistive technology reads as the label's value when the
  // caption shows less than the whole figure (empty: the caption as shown).
  void SetCaption(const QString& caption, const QString& value = {});
  // The same from UTF-8: a caption equal to the last one set this way is
  // not converted again (the handlers write every field on every line).
  void SetCaptionFromUtf8(std::string_view caption);
  QString Caption() const { return caption_; }
  QString AccessibleValue() const;
  void SetFill(const QColor& color);  // invalid: transparent
  QColor Fill() const { return fill_; }
  void SetTextColor(const QColor& color);
  QColor TextColor() const { return textColor_; }
  void SetTextAlignment(Qt::Alignment alignment);
  void SetBorder(bool border);
  // One line cut at the left with an ellipsis when it is too long (a path
  // shows its end), the whole caption as tooltip; no access key.
  void SetElideLeft(bool elide);
  // The single-line border drawn again above the lines of the container,
  // which lie on the label's edge as bevels; call once the container's
  // controls are stacked.
  void KeepBorderAboveLines();
  // The edges that lines of the container cover: no glyph is drawn there.
  void SetCoveredMargins(const QMargins& margins);
  // Inside the border and clear of the covering lines: all that a new
  // caption repaints.
  QRect ClearArea() const;
  // The caption's face and place as painted.
  const CaptionPlacement& Placement() const;
  void setVisible(bool visible) override;
  std::function<void()> onAccessKey;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void FollowAccessKey();
  void PlaceBorderAbove();
  QRect TextArea() const;
  QRect TextRoom() const;
  int TextFlags() const;

  QString caption_;
  QString value_;
  std::optional<std::string> utf8Caption_;  // caption_ as last set from UTF-8, while it stands
  QColor fill_;
  QColor textColor_ = Qt::black;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  bool border_ = false;
  bool elideLeft_ = false;
  int shortcutId_ = 0;
  QMargins covered_;
  std::vector<QWidget*> borderAbove_;                  // siblings that draw only the border, one an edge
  mutable std::optional<CaptionPlacement> placement_;  // made again after each change
};

// A multi-line text box. Its vertical scroll bar shows only when the lines
// do not fit: a last line that reaches into the bottom margin still fits,
// and while the bar is away the text wraps at the whole width.
//
// A box the user can neither type in nor select (disabled or read-only,
// without the focus) whose text fits is laid out once per text and painted
// from that layout, to the pixels the document would paint: the monitor
// sets such a box on every received line. Anything else, or whatever needs
// the document (focus, a mouse press, a selection), goes the document's way.
class TextBoxWidget : public QPlainTextEdit {
 public:
  explicit TextBoxWidget(QWidget* parent);
  // `setAs`: the text as the program gave it (line ends and all), read back
  // as it was while nobody typed.
  void SetText(const QString& text, std::optional<std::string> setAs = std::nullopt);
  const std::optional<std::string>& SetAs() const { return setAs_; }
  // The text shown: the document's, or the one laid out alone.
  QString PlainText() const;
  // Puts the text into the document and paints from it from now on (until
  // the next text); for what works on the document, such as a selection.
  void UseDocument();
  bool PaintsOwnLayout() const { return ownLayout_; }
  // Painted from the glyph runs of another text laid out before in its shape.
  bool PaintsLaidShape() const { return ownLayout_ && runs_.has_value(); }
  // Assistive technology asked for the box: its text is in the document
  // from now on, which is what that reads.
  void KeepDocumentForReaders();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  bool MayPaintOwnLayout() const;
  // Lays text_ out as the document would; false when it does not fit.
  bool LayOutAlone();
  void FollowFit();

  QString text_;
  std::optional<std::string> setAs_;
  bool ownLayout_ = false;
  bool readersAsked_ = false;
  std::vector<std::unique_ptr<QTextLayout>> paragraphs_;  // while ownLayout_
  std::optional<std::vector<QGlyphRun>> runs_;            // instead, for single-byte characters
  LaidShapes shapes_;                                     // for the box's size and font
};

// A frame: an etched rectangle with its caption on the top edge.
class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(QWidget* parent);
  void SetCaption(const QString& caption);
  QString Caption() const { return caption_; }
  void SetFill(const QColor& color);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString caption_;
  QColor fill_;
};

// A straight line between two points of its container, `width` pixels wide.
class LineWidget : public QWidget {
 public:
  LineWidget(QWidget* parent, QPoint from, QPoint to, int width, const QColor& color);
  void SetLineColor(const QColor& color);
  QColor LineColor() const { return color_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  static void DrawLine(QPainter& p, QPoint from, QPoint to, int width, const QColor& color);
  static std::optional<QRect> SolidRectOf(QPoint from, QPoint to, int width, QSize size);

  QPoint from_, to_;  // in the widget's own coordinates
  int width_;
  QColor color_;
  std::optional<QRect> solid_;  // the pixels the line covers, when they are a rectangle
};

// A picture box: a bitmap at its top-left corner on a white ground; takes the
// keyboard focus.
class PictureWidget : public QWidget {
 public:
  explicit PictureWidget(QWidget* parent);
  void SetPicture(const QPixmap& picture);
  std::function<void()> onClick;
  std::function<void(QKeyEvent*)> onKey;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QPixmap picture_;
};

// A horizontal scroll bar that also steps by its arrow step on the arrow keys
// and goes to its ends on Home and End.
class ScrollBarWidget : public QScrollBar {
 public:
  explicit ScrollBarWidget(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

// A drop-down list that tells before it opens.
class ComboListWidget : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> onDropDown;

 protected:
  void showPopup() override;
};

// The drive list: re-reads the drives whenever it drops down.
class DriveListWidget : public QComboBox {
 public:
  explicit DriveListWidget(QWidget* parent);
  void ReloadDrives();
  std::string Drive() const;
  void SetDrive(const std::string& path);  // selects the drive holding path

 protected:
  void showPopup() override;
};

// The directory list: open folders from the root to the current one, each
// indented under the one before, then its subfolders. A double click opens
// the clicked folder. Rows count from the top, the root being row 0.
class DirListWidget : public QTreeWidget {
 public:
  explicit DirListWidget(QWidget* parent);
  const std::string& Path() const { return path_; }
  // Opens `folder`; calls onChange when the current folder changed.
  DirList::Result SetPath(const std::string& folder);
  int CurrentFolderRow() const { return currentRow_; }
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int HighlightedRow() const;
  void HighlightRow(int row);
  std::string FolderAt(int row) const;
  std::function<void()> onChange;

 protected:
  // Folders are always open: no expand and collapse marks.
  void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

 private:
  std::string path_;
  std::vector<QTreeWidgetItem*> rows_;
  int currentRow_ = -1;
};

// The file list of one folder and pattern list.
class FileListWidget : public QListWidget {
 public:
  explicit FileListWidget(QWidget* parent);
  const std::string& Path() const { return path_; }
  const std::string& Pattern() const { return pattern_; }
  void SetPath(const std::string& folder);
  void SetPattern(const std::string& pattern);
  void Refresh();
  // A mouse click, a keyboard move or a program's choice of an entry.
  std::function<void()> onClick;
  std::function<void()> onDblClick;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  std::string path_;
  std::string pattern_ = "*.*";
  bool refreshing_ = false;  // also set while taking the focus
  bool pressing_ = false;
  bool reportedByPress_ = false;
};

}  // namespace forms::detail

#include "platform/forms/widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/forms/accessibility.h"
#include "platform/forms/folder_listing.h"

namespace forms::detail {
namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

const QColor kEtchShadow(128, 128, 128);

}  // namespace

LabelWidget::LabelWidget(QWidget* parent) : QWidget(parent) { installAccessibleInterfaces(); }

void LabelWidget::setCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (shortcutId_ != 0) releaseShortcut(shortcutId_);
  QKeySequence accessKey = QKeySequence::mnemonic(caption_);
  shortcutId_ = accessKey.isEmpty() ? 0 : grabShortcut(accessKey);
  announceCaptionChange(this, withoutAccessMarks(caption_));
  update();
}

void LabelWidget::setFill(const QColor& color) {
  fill_ = color;
  update();
}

void LabelWidget::setTextColor(const QColor& color) {
  textColor_ = color;
  update();
}

void LabelWidget::setTextAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void LabelWidget::setBorder(bool border) {
  border_ = border;
  update();
}

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (fill_.isValid()) p.fillRect(rect(), fill_);
  QRect textArea = rect();
  if (border_) {
    p.setPen(Qt::black);
    p.drawRect(textArea.adjusted(0, 0, -1, -1));
    textArea.adjust(1, 1, -1, -1);
  }
  p.setPen(isEnabled() ? textColor_ : kEtchShadow);
  p.drawText(textArea, static_cast<int>(alignment_ | Qt::AlignTop) | Qt::TextWordWrap | Qt::TextShowMnemonic, caption_);
}

bool LabelWidget::event(QEvent* e) {
  if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == shortcutId_) {
    if (onAccessKey) onAccessKey();
    return true;
  }
  return QWidget::event(e);
}

FrameWidget::FrameWidget(QWidget* parent) : QWidget(parent) { installAccessibleInterfaces(); }

void FrameWidget::setCaption(const QString& caption) {
  caption_ = caption;
  announceCaptionChange(this, withoutAccessMarks(caption_));
  update();
}

void FrameWidget::setFill(const QColor& color) {
  fill_ = color;
  update();
}

void FrameWidget::paintEvent(QPaintEvent*) {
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
  if (caption_.isEmpty()) return;
  QRect label(6, 0, metrics.horizontalAdvance(withoutAccessMarks(caption_)) + 4, metrics.height());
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
}

void LineWidget::setColor(const QColor& color) {
  color_ = color;
  update();
}

void LineWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(QPen(color_, width_, Qt::SolidLine, width_ > 1 ? Qt::SquareCap : Qt::FlatCap));
  if (width_ == 1) {
    p.drawLine(from_, to_);
    return;
  }
  // Wide pens are centred on the line; shift by half a pixel so that an odd
  // width covers whole pixels evenly on both sides.
  QPointF half(0.5, 0.5);
  p.drawLine(QPointF(from_) + half, QPointF(to_) + half);
}

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void PictureWidget::setPicture(const QPixmap& picture) {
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

DriveListWidget::DriveListWidget(QWidget* parent) : QComboBox(parent) { reloadDrives(); }

void DriveListWidget::reloadDrives() {
  std::string current = drive();
  QSignalBlocker quiet(this);
  clear();
  for (const std::string& d : currentDrives()) addItem(fromUtf8(d), fromUtf8(d));
  int keep = findData(fromUtf8(current));
  setCurrentIndex(keep >= 0 ? keep : 0);
}

std::string DriveListWidget::drive() const { return currentData().toString().toStdString(); }

void DriveListWidget::setDrive(const std::string& path) {
  std::vector<std::string> drives;
  for (int i = 0; i < count(); ++i) drives.push_back(itemData(i).toString().toStdString());
  int row = findData(fromUtf8(driveOf(drives, normalFolder(path))));
  if (row >= 0) setCurrentIndex(row);
}

void DriveListWidget::showPopup() {
  reloadDrives();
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
    if (at != rows_.end()) setPath(folderAt(static_cast<int>(at - rows_.begin())));
  });
}

DirList::Result DirListWidget::setPath(const std::string& folder) {
  std::string target = normalFolder(folder);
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
    item->setText(0, fromUtf8(name));
    item->setData(0, Qt::UserRole, fromUtf8(full));
    rows_.push_back(item);
    return item;
  };
  for (const std::string& f : openFolders(path_)) {
    parent = add(open, f == "/" ? f : std::filesystem::path(f).filename().string(), f);
  }
  currentRow_ = static_cast<int>(rows_.size()) - 1;
  for (const std::string& sub : listSubfolders(path_)) add(closed, sub, (std::filesystem::path(path_) / sub).string());
  expandAll();
  highlightRow(currentRow_);
  if (changed && onChange) onChange();
  return DirList::Result::Ok;
}

int DirListWidget::highlightedRow() const {
  auto at = std::find(rows_.begin(), rows_.end(), currentItem());
  return at == rows_.end() ? -1 : static_cast<int>(at - rows_.begin());
}

void DirListWidget::highlightRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  setCurrentItem(rows_[static_cast<size_t>(row)]);
  scrollToItem(rows_[static_cast<size_t>(row)]);
}

std::string DirListWidget::folderAt(int row) const {
  if (row < 0 || row >= rowCount()) return {};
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

void FileListWidget::setPath(const std::string& folder) {
  path_ = normalFolder(folder);
  refresh();
}

void FileListWidget::setPattern(const std::string& pattern) {
  pattern_ = pattern;
  refresh();
}

void FileListWidget::refresh() {
  refreshing_ = true;
  clear();
  for (const std::string& name : listFiles(path_, pattern_)) addItem(fromUtf8(name));
  setCurrentRow(-1);
  refreshing_ = false;
}

}  // namespace forms::detail

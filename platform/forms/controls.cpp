#include "platform/forms/controls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "platform/forms/custom_control.h"
#include "platform/forms/form_window.h"
#include "platform/forms/widgets.h"

namespace forms {
namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

const ControlDesign* designRow(const FormDesign& design, std::string_view name, int index) {
  for (const ControlDesign& row : design.controls) {
    if (row.name == name && row.index == index) return &row;
  }
  return nullptr;
}

template <class W>
W& as(Control& control) {
  return *static_cast<W*>(control.widget());
}

// Multi-line boxes show a line end (CR LF, CR or LF) as one line break.
// The line end that closes the text starts no empty line of its own: a
// received line ends in CR LF, and that empty line would overflow the box
// and bring up its scroll bar.
QString asPlainLines(std::string_view utf8) {
  QString s = qs(utf8);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace('\r', '\n');
  if (s.endsWith('\n')) s.chop(1);
  return s;
}

}  // namespace

Control::Control(Form& form, std::string_view name, int index, ControlKind kind) : form_(form), key_(name, index) {
  const ControlDesign* row = designRow(form.design(), name, index);
  if (!row || row->kind != kind) {
    throw std::logic_error(std::string(form.name()) + ": the design has no control " + std::string(name) +
                           (index >= 0 ? "(" + std::to_string(index) + ")" : "") + " of this kind");
  }
}

QWidget* Control::widget() {
  detail::FormWindow& window = form_.window();
  if (widgetOf_ != form_.loadSerial()) {
    widget_ = window.widget(key_);
    widgetOf_ = form_.loadSerial();
  }
  return widget_;
}

bool Control::visible() { return !widget()->isHidden(); }
void Control::setVisible(bool visible) { widget()->setVisible(visible); }
bool Control::enabled() { return widget()->isEnabled(); }
void Control::setEnabled(bool enabled) { widget()->setEnabled(enabled); }
void Control::setFocus() { widget()->setFocus(Qt::OtherFocusReason); }

std::string Label::caption() { return as<detail::LabelWidget>(*this).caption().toStdString(); }
void Label::setCaption(std::string_view caption) { as<detail::LabelWidget>(*this).setCaption(qs(caption)); }
Color Label::backColor() {
  auto& label = as<detail::LabelWidget>(*this);
  return detail::fromQColor(label.fill().isValid() ? label.fill() : label.parentWidget()->palette().color(QPalette::Window));
}
void Label::setBackColor(Color color) { as<detail::LabelWidget>(*this).setFill(detail::toQColor(color)); }
Color Label::foreColor() { return detail::fromQColor(as<detail::LabelWidget>(*this).textColor()); }
void Label::setForeColor(Color color) { as<detail::LabelWidget>(*this).setTextColor(detail::toQColor(color)); }

std::string Frame::caption() { return as<detail::FrameWidget>(*this).caption().toStdString(); }
void Frame::setCaption(std::string_view caption) { as<detail::FrameWidget>(*this).setCaption(qs(caption)); }

std::string CommandButton::caption() { return as<QPushButton>(*this).text().toStdString(); }
void CommandButton::setCaption(std::string_view caption) { as<QPushButton>(*this).setText(qs(caption)); }
void CommandButton::click() {
  auto& button = as<QPushButton>(*this);
  if (button.isEnabled()) button.click();
}

bool OptionButton::value() { return as<QRadioButton>(*this).isChecked(); }
void OptionButton::setValue(bool selected) {
  auto& button = as<QRadioButton>(*this);
  if (selected) {
    button.setChecked(true);
    return;
  }
  // An exclusive group refuses to clear its checked button.
  button.setAutoExclusive(false);
  button.setChecked(false);
  button.setAutoExclusive(true);
}

int CheckBox::value() { return as<QCheckBox>(*this).isChecked() ? 1 : 0; }
void CheckBox::setValue(int checked) { as<QCheckBox>(*this).setChecked(checked != 0); }

std::string TextBox::text() {
  QWidget& w = as<QWidget>(*this);
  if (auto* line = dynamic_cast<QLineEdit*>(&w)) return line->text().toStdString();
  auto& box = static_cast<QPlainTextEdit&>(w);
  QVariant kept = box.property("formsText");
  // What the program set, unless the user changed it since.
  if (!box.document()->isModified() && kept.isValid()) return kept.toString().toStdString();
  return box.toPlainText().replace('\n', QStringLiteral("\r\n")).toStdString();
}
void TextBox::setText(std::string_view value) {
  QWidget& w = as<QWidget>(*this);
  if (auto* line = dynamic_cast<QLineEdit*>(&w)) {
    line->setText(qs(value));
    return;
  }
  auto& box = static_cast<detail::TextBoxWidget&>(w);
  box.setProperty("formsText", qs(value));
  box.setText(asPlainLines(value));
}
void TextBox::setSelection(int start, int length) {
  QWidget& w = as<QWidget>(*this);
  if (auto* line = dynamic_cast<QLineEdit*>(&w)) {
    line->setSelection(start, length);
    return;
  }
  auto& box = static_cast<QPlainTextEdit&>(w);
  QTextCursor cursor = box.textCursor();
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  box.setTextCursor(cursor);
}
void TextBox::selectAll() {
  QWidget& w = as<QWidget>(*this);
  if (auto* line = dynamic_cast<QLineEdit*>(&w)) {
    line->selectAll();
  } else {
    static_cast<QPlainTextEdit&>(w).selectAll();
  }
}

int HScrollBar::value() { return as<QScrollBar>(*this).value(); }
void HScrollBar::setValue(int value) { as<QScrollBar>(*this).setValue(value); }
int HScrollBar::min() { return as<QScrollBar>(*this).minimum(); }
int HScrollBar::max() { return as<QScrollBar>(*this).maximum(); }

void ComboList::addItem(std::string_view item) { as<QComboBox>(*this).addItem(qs(item)); }
void ComboList::clear() { as<QComboBox>(*this).clear(); }
int ComboList::listCount() { return as<QComboBox>(*this).count(); }
std::string ComboList::list(int index) { return as<QComboBox>(*this).itemText(index).toStdString(); }
int ComboList::listIndex() { return as<QComboBox>(*this).currentIndex(); }
void ComboList::setListIndex(int index) { as<QComboBox>(*this).setCurrentIndex(index); }
std::string ComboList::text() { return as<QComboBox>(*this).currentText().toStdString(); }

std::string DriveList::drive() { return as<detail::DriveListWidget>(*this).drive(); }
void DriveList::setDrive(std::string_view path) { as<detail::DriveListWidget>(*this).setDrive(std::string(path)); }
int DriveList::listCount() { return as<detail::DriveListWidget>(*this).count(); }
std::string DriveList::list(int index) {
  return as<detail::DriveListWidget>(*this).itemData(index).toString().toStdString();
}
int DriveList::listIndex() { return as<detail::DriveListWidget>(*this).currentIndex(); }

std::string DirList::path() { return as<detail::DirListWidget>(*this).path(); }
DirList::Result DirList::setPath(std::string_view path) {
  return as<detail::DirListWidget>(*this).setPath(std::string(path));
}
int DirList::listIndex() {
  auto& dirs = as<detail::DirListWidget>(*this);
  return dirs.highlightedRow() - dirs.currentFolderRow() - 1;
}
void DirList::setListIndex(int index) {
  auto& dirs = as<detail::DirListWidget>(*this);
  dirs.highlightRow(index + dirs.currentFolderRow() + 1);
}
std::string DirList::list(int index) {
  auto& dirs = as<detail::DirListWidget>(*this);
  return dirs.folderAt(index + dirs.currentFolderRow() + 1);
}
int DirList::listCount() {
  auto& dirs = as<detail::DirListWidget>(*this);
  return dirs.rowCount() - dirs.currentFolderRow() - 1;
}

std::string FileList::path() { return as<detail::FileListWidget>(*this).path(); }
void FileList::setPath(std::string_view path) { as<detail::FileListWidget>(*this).setPath(std::string(path)); }
std::string FileList::pattern() { return as<detail::FileListWidget>(*this).pattern(); }
void FileList::setPattern(std::string_view pattern) {
  as<detail::FileListWidget>(*this).setPattern(std::string(pattern));
}
void FileList::refresh() { as<detail::FileListWidget>(*this).refresh(); }
int FileList::listCount() { return as<detail::FileListWidget>(*this).count(); }
std::string FileList::list(int index) {
  QListWidgetItem* item = as<detail::FileListWidget>(*this).item(index);
  return item ? item->text().toStdString() : std::string();
}
int FileList::listIndex() { return as<detail::FileListWidget>(*this).currentRow(); }
void FileList::setListIndex(int index) { as<detail::FileListWidget>(*this).setCurrentRow(index); }
std::string FileList::fileName() {
  auto& files = as<detail::FileListWidget>(*this);
  QListWidgetItem* item = files.currentItem();
  return item && files.currentRow() >= 0 ? item->text().toStdString() : std::string();
}

Color Line::color() { return detail::fromQColor(as<detail::LineWidget>(*this).color()); }
void Line::setColor(Color color) { as<detail::LineWidget>(*this).setColor(detail::toQColor(color)); }

bool Timer::enabled() { return form().window().timer(key())->property("formsEnabled").toBool(); }
void Timer::setEnabled(bool enabled) {
  detail::FormWindow& w = form().window();
  w.timer(key())->setProperty("formsEnabled", enabled);
  w.restartTimer(key());
}
int Timer::interval() { return form().window().timer(key())->interval(); }
void Timer::setInterval(int milliseconds) {
  detail::FormWindow& w = form().window();
  w.timer(key())->setInterval(std::max(0, milliseconds));
  w.restartTimer(key());
}

MenuItem::MenuItem(Form& form, std::string_view name) : form_(form), key_(name, -1) {
  const auto& menu = form.design().menu;
  if (std::none_of(menu.begin(), menu.end(), [&](const MenuDesign& item) { return item.name == name; })) {
    throw std::logic_error(std::string(form.name()) + ": the design has no menu item " + std::string(name));
  }
}
std::string MenuItem::caption() { return form_.window().action(key_.first)->text().toStdString(); }
void MenuItem::setCaption(std::string_view caption) { form_.window().action(key_.first)->setText(qs(caption)); }
bool MenuItem::enabled() { return form_.window().action(key_.first)->isEnabled(); }
void MenuItem::setEnabled(bool enabled) { form_.window().action(key_.first)->setEnabled(enabled); }
bool MenuItem::visible() { return form_.window().action(key_.first)->isVisible(); }
void MenuItem::setVisible(bool visible) { form_.window().action(key_.first)->setVisible(visible); }
bool MenuItem::checked() { return form_.window().action(key_.first)->isChecked(); }
void MenuItem::setChecked(bool checked) {
  QAction* action = form_.window().action(key_.first);
  action->setCheckable(true);
  action->setChecked(checked);
}
void MenuItem::click() {
  QAction* action = form_.window().action(key_.first);
  if (action->isEnabled()) action->trigger();
}

int CustomControl::property(std::string_view name) { return instance().property(name); }
void CustomControl::setProperty(std::string_view name, int value) { instance().setProperty(name, value); }
int CustomControl::method(std::string_view text) { return instance().method(text); }
void CustomControl::onText(std::string_view event, std::function<void(std::string&)> handler) {
  events().textEvents[std::string(event)] = std::move(handler);
  if (form().loaded()) form().window().hookTextEvent(key(), std::string(event));
}
void CustomControl::onInteger(std::string_view event, std::function<void(std::int16_t&)> handler) {
  events().integerEvents[std::string(event)] = std::move(handler);
  if (form().loaded()) form().window().hookIntegerEvent(key(), std::string(event));
}
CustomControlInstance& CustomControl::instance() { return form().window().custom(key()); }

}  // namespace forms

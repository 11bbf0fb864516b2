/*
 * Carries out the property reads, writes and actions of the control handles on the Qt objects in a
 * form's window. A handle checks its name against the form's design when it is constructed and
 * throws on a mismatch, which is what lets later calls cast without a check. Calls on widgets go
 * through Control::Widget(), which loads the form if needed and remembers the pointer for that
 * load, and then mostly through As. Timers, menu items and custom controls are instead asked of
 * the window by key at every call. Text is UTF-8 on the handle's side and QString on the widget's.
 */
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
#include "platform/forms/drawing_widget.h"
#include "platform/forms/form_window.h"
#include "platform/forms/widgets.h"

namespace forms {
namespace {

// Passes the length along, since a string_view need not end in a NUL.
QString Qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A control outside a control array has index -1, so a name alone is not enough: both must match.
// Returns nullptr when no row does.
const ControlDesign* DesignRow(const FormDesign& design, std::string_view name, int index) {
  for (const ControlDesign& row : design.controls) {
    if (row.name == name && row.index == index) return &row;
  }
  return nullptr;
}

// The cast is unchecked. It relies on the constructor having matched the handle's kind with the
// design, and on W being the widget class the window makes for that kind.
template <class W>
W& As(Control& control) {
  return *static_cast<W*>(control.Widget());
}

// Multi-line boxes show a line end (CR LF, CR or LF) as one line break.
// The line end that closes the text starts no empty line of its own: a
// received line ends in CR LF, and that empty line would overflow the box
// and bring up its scroll bar.
QString AsPlainLines(std::string_view utf8) {
  QString s = Qs(utf8);
  // CR LF goes first: were lone CRs replaced before it, each CR LF would turn into two line
  // breaks. "a\r\nb\r\n" becomes "a\nb\n" here and "a\nb" after the chop; only one closing line
  // end is dropped, so "a\r\n\r\n" keeps one break.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace('\r', '\n');
  if (s.endsWith('\n')) s.chop(1);
  return s;
}

}  // namespace

// A handle whose name, index or kind differs from the design throws std::logic_error at once,
// before any widget is asked for. The message shows the index only for an element of a control
// array.
Control::Control(Form& form, std::string_view name, int index, ControlKind kind) : form_(form), key_(name, index) {
  const ControlDesign* row = DesignRow(form.Design(), name, index);
  if (!row || row->kind != kind) {
    throw std::logic_error(std::string(form.Name()) + ": the design has no control " + std::string(name) +
                           (index >= 0 ? "(" + std::to_string(index) + ")" : "") + " of this kind");
  }
}

QWidget* Control::Widget() {
  // Window() has to come before the serial is compared, because it may load the form and so change
  // the serial. Compared earlier, a pointer from the previous load could pass as current.
  detail::FormWindow& window = form_.Window();
  if (widgetOf_ != form_.LoadSerial()) {
    widget_ = window.Widget(key_);
    widgetOf_ = form_.LoadSerial();
  }
  return widget_;
}

// Asks isHidden rather than isVisible: a control in a window that is not shown yet is not visible
// to Qt, but still counts as visible here unless it was hidden itself.
bool Control::Visible() { return !Widget()->isHidden(); }
void Control::SetVisible(bool visible) { Widget()->setVisible(visible); }
// Qt counts a widget as disabled while a parent of it is, so this can be false right after
// SetEnabled(true).
bool Control::Enabled() { return Widget()->isEnabled(); }
void Control::SetEnabled(bool enabled) { Widget()->setEnabled(enabled); }
void Control::SetFocus() { Widget()->setFocus(Qt::OtherFocusReason); }

std::string Label::Caption() { return As<detail::LabelWidget>(*this).Caption().toStdString(); }
void Label::SetCaption(std::string_view caption) { As<detail::LabelWidget>(*this).SetCaptionFromUtf8(caption); }
void Label::SetCaption(std::string_view caption, std::string_view accessibleValue) {
  As<detail::LabelWidget>(*this).SetCaption(Qs(caption), Qs(accessibleValue));
}
// A label without a valid fill of its own reports the window colour of its parent's palette.
Color Label::BackColor() {
  auto& label = As<detail::LabelWidget>(*this);
  return detail::FromQColor(label.Fill().isValid() ? label.Fill()
                                                   : label.parentWidget()->palette().color(QPalette::Window));
}
void Label::SetBackColor(Color color) { As<detail::LabelWidget>(*this).SetFill(detail::ToQColor(color)); }
Color Label::ForeColor() { return detail::FromQColor(As<detail::LabelWidget>(*this).TextColor()); }
void Label::SetForeColor(Color color) { As<detail::LabelWidget>(*this).SetTextColor(detail::ToQColor(color)); }

std::string Frame::Caption() { return As<detail::FrameWidget>(*this).Caption().toStdString(); }
void Frame::SetCaption(std::string_view caption) { As<detail::FrameWidget>(*this).SetCaption(Qs(caption)); }

std::string CommandButton::Caption() { return As<QPushButton>(*this).text().toStdString(); }
void CommandButton::SetCaption(std::string_view caption) { As<QPushButton>(*this).setText(Qs(caption)); }
void CommandButton::Click() {
  auto& button = As<QPushButton>(*this);
  if (button.isEnabled()) button.click();
}

bool OptionButton::Value() { return As<QRadioButton>(*this).isChecked(); }
void OptionButton::SetValue(bool selected) {
  auto& button = As<QRadioButton>(*this);
  if (selected) {
    button.setChecked(true);
    return;
  }
  // An exclusive group refuses to clear its checked button.
  button.setAutoExclusive(false);
  button.setChecked(false);
  // Switched on again so that selecting another button of the group clears this one as before.
  button.setAutoExclusive(true);
}

int CheckBox::Value() { return As<QCheckBox>(*this).isChecked() ? 1 : 0; }
// Every nonzero value checks the box, and Value() then reads 1: SetValue(-1) reads back as 1.
void CheckBox::SetValue(int checked) { As<QCheckBox>(*this).setChecked(checked != 0); }

// The design decides whether the widget is a QLineEdit or a multi-line box. The multi-line box
// gives back the exact string set, line ends included, until the user edits it. After that the
// text is rebuilt from the box with CR LF for each line break, and a closing line end that
// AsPlainLines dropped does not come back.
std::string TextBox::Text() {
  QWidget& w = As<QWidget>(*this);
  if (auto* line = dynamic_cast<QLineEdit*>(&w)) return line->text().toStdString();
  auto& box = static_cast<detail::TextBoxWidget&>(w);
  // What the program set, unless the user changed it since.
  if (!box.document()->isModified() && box.SetAs()) return *box.SetAs();
  return box.PlainText().replace('\n', QStringLiteral("\r\n")).toStdString();
}
void TextBox::SetText(std::string_view value) {
  QWidget& w = As<QWidget>(*this);
  if (auto* line = dynamic_cast<QLineEdit*>(&w)) {
    line->setText(Qs(value));
    return;
  }
  auto& box = static_cast<detail::TextBoxWidget&>(w);
  // Hands over both forms: the normalised text to show and the original bytes, which Text()
  // returns while the document is unmodified.
  box.SetText(AsPlainLines(value), std::string(value));
}
void TextBox::SetSelection(int start, int length) {
  QWidget& w = As<QWidget>(*this);
  if (auto* line = dynamic_cast<QLineEdit*>(&w)) {
    line->setSelection(start, length);
    return;
  }
  auto& box = static_cast<detail::TextBoxWidget&>(w);
  box.UseDocument();  // a selection lies in the document
  QTextCursor cursor = box.textCursor();
  // The first call moves anchor and position together, the second only the position.
  // SetSelection(2, 3) leaves the anchor at 2 and the cursor at 5. A line break counts as one
  // position in the document, even where Text() gives CR LF.
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  box.setTextCursor(cursor);
}
void TextBox::SelectAll() {
  QWidget& w = As<QWidget>(*this);
  if (auto* line = dynamic_cast<QLineEdit*>(&w)) {
    line->selectAll();
  } else {
    auto& box = static_cast<detail::TextBoxWidget&>(w);
    box.UseDocument();
    box.selectAll();
  }
}

int HScrollBar::Value() { return As<QScrollBar>(*this).value(); }
void HScrollBar::SetValue(int value) { As<QScrollBar>(*this).setValue(value); }
int HScrollBar::Min() { return As<QScrollBar>(*this).minimum(); }
int HScrollBar::Max() { return As<QScrollBar>(*this).maximum(); }

void ComboList::AddItem(std::string_view item) { As<QComboBox>(*this).addItem(Qs(item)); }
void ComboList::Clear() { As<QComboBox>(*this).clear(); }
int ComboList::ListCount() { return As<QComboBox>(*this).count(); }
std::string ComboList::List(int index) { return As<QComboBox>(*this).itemText(index).toStdString(); }
int ComboList::ListIndex() { return As<QComboBox>(*this).currentIndex(); }
void ComboList::SetListIndex(int index) { As<QComboBox>(*this).setCurrentIndex(index); }
std::string ComboList::Text() { return As<QComboBox>(*this).currentText().toStdString(); }

std::string DriveList::Drive() { return As<detail::DriveListWidget>(*this).Drive(); }
void DriveList::SetDrive(std::string_view path) { As<detail::DriveListWidget>(*this).SetDrive(std::string(path)); }
int DriveList::ListCount() { return As<detail::DriveListWidget>(*this).count(); }
// Reads the data stored with the entry, not the label it displays. An index outside the list gives
// an empty string.
std::string DriveList::List(int index) {
  return As<detail::DriveListWidget>(*this).itemData(index).toString().toStdString();
}
int DriveList::ListIndex() { return As<detail::DriveListWidget>(*this).currentIndex(); }

std::string DirList::Path() { return As<detail::DirListWidget>(*this).Path(); }
DirList::Result DirList::SetPath(std::string_view path) {
  return As<detail::DirListWidget>(*this).SetPath(std::string(path));
}
// Rows count from the root down, while ListIndex counts from the first subfolder. With the current
// folder in row 2, row 3 gives 3 - 2 - 1 = 0, row 2 gives -1 and its parent in row 1 gives -2.
int DirList::ListIndex() {
  auto& dirs = As<detail::DirListWidget>(*this);
  return dirs.HighlightedRow() - dirs.CurrentFolderRow() - 1;
}
void DirList::SetListIndex(int index) {
  auto& dirs = As<detail::DirListWidget>(*this);
  // The inverse of ListIndex: with the current folder in row 2, index 0 is row 3 and -1 is row 2.
  dirs.HighlightRow(index + dirs.CurrentFolderRow() + 1);
}
std::string DirList::List(int index) {
  auto& dirs = As<detail::DirListWidget>(*this);
  return dirs.FolderAt(index + dirs.CurrentFolderRow() + 1);
}
int DirList::ListCount() {
  auto& dirs = As<detail::DirListWidget>(*this);
  // Leaves out the open folders, current one included: 5 rows with the current folder in row 2
  // make 2 subfolders.
  return dirs.RowCount() - dirs.CurrentFolderRow() - 1;
}

std::string FileList::Path() { return As<detail::FileListWidget>(*this).Path(); }
void FileList::SetPath(std::string_view path) { As<detail::FileListWidget>(*this).SetPath(std::string(path)); }
std::string FileList::Pattern() { return As<detail::FileListWidget>(*this).Pattern(); }
void FileList::SetPattern(std::string_view pattern) {
  As<detail::FileListWidget>(*this).SetPattern(std::string(pattern));
}
void FileList::Refresh() { As<detail::FileListWidget>(*this).Refresh(); }
int FileList::ListCount() { return As<detail::FileListWidget>(*this).count(); }
std::string FileList::List(int index) {
  QListWidgetItem* item = As<detail::FileListWidget>(*this).item(index);
  // item() returns null for an index outside the list, which becomes an empty name.
  return item ? item->text().toStdString() : std::string();
}
int FileList::ListIndex() { return As<detail::FileListWidget>(*this).currentRow(); }
void FileList::SetListIndex(int index) { As<detail::FileListWidget>(*this).setCurrentRow(index); }
std::string FileList::FileName() {
  auto& files = As<detail::FileListWidget>(*this);
  QListWidgetItem* item = files.currentItem();
  return item && files.currentRow() >= 0 ? item->text().toStdString() : std::string();
}

Color Line::BorderColor() { return detail::FromQColor(As<detail::LineWidget>(*this).LineColor()); }
void Line::SetBorderColor(Color color) { As<detail::LineWidget>(*this).SetLineColor(detail::ToQColor(color)); }

// The enabled state is a property of its own on the QTimer, apart from whether the timer is
// running, so a timer with interval 0 can still read as enabled. Unset, it reads false.
bool Timer::Enabled() { return GetForm().Window().GetTimer(Key())->property("formsEnabled").toBool(); }
void Timer::SetEnabled(bool enabled) {
  detail::FormWindow& w = GetForm().Window();
  w.GetTimer(Key())->setProperty("formsEnabled", enabled);
  w.RestartTimer(Key());
}
int Timer::Interval() { return GetForm().Window().GetTimer(Key())->interval(); }
void Timer::SetInterval(int milliseconds) {
  detail::FormWindow& w = GetForm().Window();
  // A negative interval is stored as 0, so Interval() reads 0 after SetInterval(-5).
  w.GetTimer(Key())->setInterval(std::max(0, milliseconds));
  w.RestartTimer(Key());
}

// Menu items have no index, so the key carries -1 and the window finds the action by name alone.
// The action is looked up at each call, so no pointer can outlast a load.
MenuItem::MenuItem(Form& form, std::string_view name) : form_(form), key_(name, -1) {
  const auto& menu = form.Design().menu;
  if (std::none_of(menu.begin(), menu.end(), [&](const MenuDesign& item) { return item.name == name; })) {
    throw std::logic_error(std::string(form.Name()) + ": the design has no menu item " + std::string(name));
  }
}
std::string MenuItem::Caption() { return form_.Window().Action(key_.first)->text().toStdString(); }
void MenuItem::SetCaption(std::string_view caption) { form_.Window().Action(key_.first)->setText(Qs(caption)); }
bool MenuItem::Enabled() { return form_.Window().Action(key_.first)->isEnabled(); }
void MenuItem::SetEnabled(bool enabled) { form_.Window().Action(key_.first)->setEnabled(enabled); }
bool MenuItem::Visible() { return form_.Window().Action(key_.first)->isVisible(); }
void MenuItem::SetVisible(bool visible) { form_.Window().Action(key_.first)->setVisible(visible); }
bool MenuItem::Checked() { return form_.Window().Action(key_.first)->isChecked(); }
void MenuItem::SetChecked(bool checked) {
  QAction* action = form_.Window().Action(key_.first);
  // Only a checkable action can hold a check mark, so this precedes setChecked. The action stays
  // checkable when the mark is cleared.
  action->setCheckable(true);
  action->setChecked(checked);
}
void MenuItem::Click() {
  QAction* action = form_.Window().Action(key_.first);
  if (action->isEnabled()) action->trigger();
}

int CustomControl::Property(std::string_view name) { return Instance().Property(name); }
void CustomControl::SetProperty(std::string_view name, int value) { Instance().SetProperty(name, value); }
int CustomControl::Method(std::string_view text) { return Instance().Method(text); }
// The handler is stored under the form's events, where it outlasts an unload; a second handler for
// the same event replaces the first. Only a form already loaded is hooked now: calling Window()
// without asking Loaded() would load the form just to wire a handler.
void CustomControl::OnText(std::string_view event, std::function<void(std::string&)> handler) {
  Events().textEvents[std::string(event)] = std::move(handler);
  if (GetForm().Loaded()) GetForm().Window().HookTextEvent(Key(), std::string(event));
}
void CustomControl::OnInteger(std::string_view event, std::function<void(std::int16_t&)> handler) {
  Events().integerEvents[std::string(event)] = std::move(handler);
  if (GetForm().Loaded()) GetForm().Window().HookIntegerEvent(Key(), std::string(event));
}
// Fetched anew at each call, since every load of the form has its own instance. Do not keep the
// reference across an unload.
CustomControlInstance& CustomControl::Instance() { return GetForm().Window().Custom(Key()); }

void Drawing::SetPicture(DisplayList picture) { As<detail::DrawingWidget>(*this).SetPicture(std::move(picture)); }
const DisplayList& Drawing::Picture() { return As<detail::DrawingWidget>(*this).Picture(); }
int Drawing::PixelWidth() { return Widget()->width(); }
int Drawing::PixelHeight() { return Widget()->height(); }
std::uint64_t Drawing::PaintCount() { return As<detail::DrawingWidget>(*this).PaintCount(); }

}  // namespace forms

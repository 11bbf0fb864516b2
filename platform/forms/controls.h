#pragma once
// Handles of a form's controls. A handle is a member of its form class, named
// like the control in the design data; it lives as long as the form object,
// across loads and unloads. Every property access loads the form first, so
//   form5().Label15(6).setCaption(text);
// works whether Form5 is loaded or not (it is loaded hidden). Handlers wired
// through a handle (onClick, ...) stay wired across unloads.
//
// Property writes that change a value raise the control's event as a user's
// action would: setting an option button or check box raises Click, setting a
// scroll bar's value raises Change.

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/forms/design.h"
#include "platform/forms/form.h"

class QWidget;

namespace forms {

class Control {
 public:
  Control(Form& form, std::string_view name, int index, ControlKind kind);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& form() const { return form_; }
  std::string_view name() const { return key_.first; }
  int index() const { return key_.second; }

  bool visible();
  void setVisible(bool visible);
  bool enabled();
  void setEnabled(bool enabled);
  void setFocus();

  // The control's widget in the form's window; loads the form.
  QWidget* widget();

 protected:
  detail::ControlEvents& events() { return form_.events(key_); }
  const detail::ControlKey& key() const { return key_; }

 private:
  Form& form_;
  detail::ControlKey key_;
  // The widget found in the form's load numbered widgetOf_: within one load
  // a property access costs no lookup by name.
  QWidget* widget_ = nullptr;
  std::uint64_t widgetOf_ = 0;
};

class Label : public Control {
 public:
  Label(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::Label) {}
  std::string caption();
  void setCaption(std::string_view text);
  Color backColor();
  void setBackColor(Color color);
  Color foreColor();
  void setForeColor(Color color);
};

class Frame : public Control {
 public:
  Frame(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::Frame) {}
  std::string caption();
  void setCaption(std::string_view text);
};

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string_view name, int index = -1)
      : Control(form, name, index, ControlKind::CommandButton) {}
  std::string caption();
  void setCaption(std::string_view text);
  void onClick(std::function<void()> handler) { events().click = std::move(handler); }
  // Presses the button as a click would (nothing when it is disabled).
  void click();
};

class OptionButton : public Control {
 public:
  OptionButton(Form& form, std::string_view name, int index = -1)
      : Control(form, name, index, ControlKind::OptionButton) {}
  bool value();
  // Selecting clears the other option buttons of the same container and
  // raises Click; clearing leaves the group with none selected.
  void setValue(bool selected);
  void onClick(std::function<void()> handler) { events().click = std::move(handler); }
};

class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::CheckBox) {}
  int value();  // 0 clear, 1 checked
  void setValue(int checked);
  void onClick(std::function<void()> handler) { events().click = std::move(handler); }
};

class TextBox : public Control {
 public:
  TextBox(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::TextBox) {}
  std::string text();
  void setText(std::string_view text);
  // Selection in characters of the text.
  void setSelection(int start, int length);
  void selectAll();
  void onChange(std::function<void()> handler) { events().change = std::move(handler); }
  void onGotFocus(std::function<void()> handler) { events().gotFocus = std::move(handler); }
  void onLostFocus(std::function<void()> handler) { events().lostFocus = std::move(handler); }
};

class HScrollBar : public Control {
 public:
  HScrollBar(Form& form, std::string_view name, int index = -1)
      : Control(form, name, index, ControlKind::HScrollBar) {}
  int value();
  void setValue(int value);  // kept within minimum..maximum
  int min();
  int max();
  void onChange(std::function<void()> handler) { events().change = std::move(handler); }
};

// Key codes passed to KeyDown handlers: letters as their capital's code,
// digits as their code, and these.
enum KeyCode : int {
  kKeyBack = 8, kKeyTab = 9, kKeyReturn = 13, kKeyEscape = 27, kKeySpace = 32,
  kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyF1 = 112,
  kKeyOther = 0,
};
// Shift states passed to KeyDown handlers (or-ed).
enum ShiftMask : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

class PictureBox : public Control {
 public:
  PictureBox(Form& form, std::string_view name, int index = -1)
      : Control(form, name, index, ControlKind::PictureBox) {}
  void onClick(std::function<void()> handler) { events().click = std::move(handler); }
  void onKeyDown(std::function<void(int keyCode, int shift)> handler) { events().keyDown = std::move(handler); }
};

// A drop-down list the user picks from without typing.
class ComboList : public Control {
 public:
  ComboList(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::ComboList) {}
  void addItem(std::string_view text);
  void clear();
  int listCount();
  std::string list(int index);
  int listIndex();  // -1: none selected
  void setListIndex(int index);
  std::string text();  // the selected item's text
  void onClick(std::function<void()> handler) { events().click = std::move(handler); }  // selection changed
};

// The drives of the system. On this platform a drive is the root "/" or the
// mount point of a removable medium (under /media, /run/media or /mnt).
class DriveList : public Control {
 public:
  DriveList(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::DriveList) {}
  std::string drive();  // the current drive
  // Makes the drive holding `path` current (the longest listed prefix);
  // raises Change when it differs.
  void setDrive(std::string_view path);
  int listCount();
  std::string list(int index);
  int listIndex();  // the highlighted entry
  void onChange(std::function<void()> handler) { events().change = std::move(handler); }
};

// A directory list: the open folders from the root down to the current one,
// then its subfolders. listIndex() -1 is the current folder, -2 its parent and
// so on up; 0.. are the subfolders. A click highlights, a double click opens.
class DirList : public Control {
 public:
  DirList(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::DirList) {}
  std::string path();  // absolute, without a trailing "/" except for the root
  // Makes `path` current; raises Change when it differs. Fails (and changes
  // nothing) when the folder cannot be read.
  enum class Result { Ok, NotFound, NotReady };
  Result setPath(std::string_view path);
  int listIndex();
  void setListIndex(int index);
  std::string list(int index);  // the folder's absolute path
  int listCount();              // subfolders
  void onChange(std::function<void()> handler) { events().change = std::move(handler); }
};

// The files of a folder whose names match a pattern list ("*.IPS; *.NME").
class FileList : public Control {
 public:
  FileList(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::FileList) {}
  std::string path();
  void setPath(std::string_view path);
  std::string pattern();
  void setPattern(std::string_view pattern);
  void refresh();
  int listCount();
  std::string list(int index);
  int listIndex();  // -1: none highlighted
  void setListIndex(int index);
  std::string fileName();  // the highlighted name, or empty
  void onClick(std::function<void()> handler) { events().click = std::move(handler); }
  void onDblClick(std::function<void()> handler) { events().dblClick = std::move(handler); }
};

// A line control (the bevels of fields).
class Line : public Control {
 public:
  Line(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::Line) {}
  Color color();
  void setColor(Color color);
};

// A periodic timer. Its Timer event is never raised while the handler of its
// previous tick is still running (ticks that fall due meanwhile are dropped).
class Timer : public Control {
 public:
  Timer(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::Timer) {}
  bool enabled();
  void setEnabled(bool enabled);
  int interval();  // milliseconds; 0 never ticks
  void setInterval(int milliseconds);
  void onTimer(std::function<void()> handler) { events().timer = std::move(handler); }
};

// An item of the form's menu. Its shortcut works only while it is enabled.
class MenuItem {
 public:
  MenuItem(Form& form, std::string_view name);
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  std::string_view name() const { return key_.first; }
  std::string caption();
  void setCaption(std::string_view text);
  bool enabled();
  void setEnabled(bool enabled);
  bool visible();
  void setVisible(bool visible);
  bool checked();
  void setChecked(bool checked);
  void onClick(std::function<void()> handler) { form_.events(key_).click = std::move(handler); }
  // Runs the item as a menu choice would (nothing when it is disabled).
  void click();

 private:
  Form& form_;
  detail::ControlKey key_;
};

// A control array: the elements of one name, reached by index: Label15(3).
template <class Element>
class ControlArray {
 public:
  ControlArray(Form& form, std::string_view name) {
    for (const ControlDesign& row : form.design().controls) {
      if (row.name == name && row.index >= 0) elements_.try_emplace(row.index, form, name, row.index);
    }
    if (elements_.empty()) throw std::logic_error(std::string(form.name()) + ": no control array " + std::string(name));
  }
  Element& operator()(int index) {
    auto it = elements_.find(index);
    if (it == elements_.end()) throw std::out_of_range("no control array element " + std::to_string(index));
    return it->second;
  }
  int lowerBound() const { return elements_.begin()->first; }
  int upperBound() const { return elements_.rbegin()->first; }

 private:
  std::map<int, Element> elements_;
};

}  // namespace forms

#pragma once
// Handles of a form's controls. A handle is a member of its form class, named
// like the control in the design data; it lives as long as the form object,
// across loads and unloads. Every property access loads the form first, so
//   form5().Label15(6).SetCaption(text);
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
#include "platform/forms/drawing.h"
#include "platform/forms/form.h"

class QWidget;

namespace forms {

class Control {
 public:
  Control(Form& form, std::string_view name, int index, ControlKind kind);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& GetForm() const { return form_; }
  std::string_view Name() const { return key_.first; }
  int Index() const { return key_.second; }

  bool Visible();
  void SetVisible(bool visible);
  bool Enabled();
  void SetEnabled(bool enabled);
  void SetFocus();

  // The control's widget in the form's window; loads the form.
  QWidget* Widget();

 protected:
  detail::ControlEvents& Events() { return form_.Events(key_); }
  const detail::ControlKey& Key() const { return key_; }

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
  std::string Caption();
  void SetCaption(std::string_view text);
  // A caption that shows a figure shortened to fit, and the whole figure for
  // assistive technology to read.
  void SetCaption(std::string_view text, std::string_view accessibleValue);
  Color BackColor();
  void SetBackColor(Color color);
  Color ForeColor();
  void SetForeColor(Color color);
};

class Frame : public Control {
 public:
  Frame(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::Frame) {}
  std::string Caption();
  void SetCaption(std::string_view text);
};

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string_view name, int index = -1)
      : Control(form, name, index, ControlKind::CommandButton) {}
  std::string Caption();
  void SetCaption(std::string_view text);
  void OnClick(std::function<void()> handler) { Events().click = std::move(handler); }
  // Presses the button as a click would (nothing when it is disabled).
  void Click();
};

class OptionButton : public Control {
 public:
  OptionButton(Form& form, std::string_view name, int index = -1)
      : Control(form, name, index, ControlKind::OptionButton) {}
  bool Value();
  // Selecting clears the other option buttons of the same container and
  // raises Click; clearing leaves the group with none selected.
  void SetValue(bool selected);
  void OnClick(std::function<void()> handler) { Events().click = std::move(handler); }
};

class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::CheckBox) {}
  int Value();  // 0 clear, 1 checked
  void SetValue(int checked);
  void OnClick(std::function<void()> handler) { Events().click = std::move(handler); }
};

class TextBox : public Control {
 public:
  TextBox(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::TextBox) {}
  std::string Text();
  void SetText(std::string_view text);
  // Selection in characters of the text.
  void SetSelection(int start, int length);
  void SelectAll();
  void OnChange(std::function<void()> handler) { Events().change = std::move(handler); }
  void OnGotFocus(std::function<void()> handler) { Events().gotFocus = std::move(handler); }
  void OnLostFocus(std::function<void()> handler) { Events().lostFocus = std::move(handler); }
};

class HScrollBar : public Control {
 public:
  HScrollBar(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::HScrollBar) {}
  int Value();
  void SetValue(int value);  // kept within minimum..maximum
  int Min();
  int Max();
  void OnChange(std::function<void()> handler) { Events().change = std::move(handler); }
};

// Key codes passed to KeyDown handlers: letters as their capital's code,
// digits as their code, and these.
enum KeyCode : int {
  kKeyBack = 8,
  kKeyTab = 9,
  kKeyReturn = 13,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyF1 = 112,
  kKeyOther = 0,
};
// Shift states passed to KeyDown handlers (or-ed).
enum ShiftMask : int { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };

class PictureBox : public Control {
 public:
  PictureBox(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::PictureBox) {}
  void OnClick(std::function<void()> handler) { Events().click = std::move(handler); }
  void OnKeyDown(std::function<void(int keyCode, int shift)> handler) { Events().keyDown = std::move(handler); }
};

// A drop-down list the user picks from without typing.
class ComboList : public Control {
 public:
  ComboList(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::ComboList) {}
  void AddItem(std::string_view text);
  void Clear();
  int ListCount();
  std::string List(int index);
  int ListIndex();  // -1: none selected
  void SetListIndex(int index);
  std::string Text();                                                                   // the selected item's text
  void OnClick(std::function<void()> handler) { Events().click = std::move(handler); }  // selection changed
  // Raised as the list is about to open, so that it can be filled afresh.
  void OnDropDown(std::function<void()> handler) { Events().dropDown = std::move(handler); }
};

// The drives of the system. On this platform a drive is the root "/" or the
// mount point of a removable medium (under /media, /run/media or /mnt).
class DriveList : public Control {
 public:
  DriveList(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::DriveList) {}
  std::string Drive();  // the current drive
  // Makes the drive holding `path` current (the longest listed prefix);
  // raises Change when it differs.
  void SetDrive(std::string_view path);
  int ListCount();
  std::string List(int index);
  int ListIndex();  // the highlighted entry
  void OnChange(std::function<void()> handler) { Events().change = std::move(handler); }
};

// A directory list: the open folders from the root down to the current one,
// then its subfolders. ListIndex() -1 is the current folder, -2 its parent and
// so on up; 0.. are the subfolders. A click highlights, a double click opens.
class DirList : public Control {
 public:
  DirList(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::DirList) {}
  std::string Path();  // absolute, without a trailing "/" except for the root
  // Makes `path` current; raises Change when it differs. Fails (and changes
  // nothing) when the folder cannot be read.
  enum class Result { Ok, NotFound, NotReady };
  Result SetPath(std::string_view path);
  int ListIndex();
  void SetListIndex(int index);
  std::string List(int index);  // the folder's absolute path
  int ListCount();              // subfolders
  void OnChange(std::function<void()> handler) { Events().change = std::move(handler); }
};

// The files of a folder whose names match a pattern list ("*.IPS; *.NME").
class FileList : public Control {
 public:
  FileList(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::FileList) {}
  std::string Path();
  void SetPath(std::string_view path);
  std::string Pattern();
  void SetPattern(std::string_view pattern);
  void Refresh();
  int ListCount();
  std::string List(int index);
  int ListIndex();  // -1: none highlighted
  void SetListIndex(int index);
  std::string FileName();  // the highlighted name, or empty
  void OnClick(std::function<void()> handler) { Events().click = std::move(handler); }
  void OnDblClick(std::function<void()> handler) { Events().dblClick = std::move(handler); }
};

// A line control (the bevels of fields).
class Line : public Control {
 public:
  Line(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::Line) {}
  // A line's colour is its border colour, as a label's fill is its back colour.
  Color BorderColor();
  void SetBorderColor(Color color);
};

// A periodic timer. Its Timer event is never raised while the handler of its
// previous tick is still running (ticks that fall due meanwhile are dropped).
class Timer : public Control {
 public:
  Timer(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::Timer) {}
  bool Enabled();
  void SetEnabled(bool enabled);
  int Interval();  // milliseconds; 0 never ticks
  void SetInterval(int milliseconds);
  void OnTimer(std::function<void()> handler) { Events().timer = std::move(handler); }
};

// An item of the form's menu. Its shortcut works only while it is enabled.
class MenuItem {
 public:
  MenuItem(Form& form, std::string_view name);
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  std::string_view Name() const { return key_.first; }
  std::string Caption();
  void SetCaption(std::string_view text);
  bool Enabled();
  void SetEnabled(bool enabled);
  bool Visible();
  void SetVisible(bool visible);
  bool Checked();
  void SetChecked(bool checked);
  void OnClick(std::function<void()> handler) { form_.Events(key_).click = std::move(handler); }
  // Runs the item as a menu choice would (nothing when it is disabled).
  void Click();

 private:
  Form& form_;
  detail::ControlKey key_;
};

// A picture painted from a display list, on the window's device pixels.
// A list equal to the one shown is not painted again; a new one is painted
// once, the next time the window system paints (several set in between
// cost one paint).
class Drawing : public Control {
 public:
  Drawing(Form& form, std::string_view name, int index = -1) : Control(form, name, index, ControlKind::Drawing) {}
  void SetPicture(DisplayList picture);
  const DisplayList& Picture();
  // The control's size in logical pixels, which the list's coordinates use.
  int PixelWidth();
  int PixelHeight();
  // Paints since the form was loaded.
  std::uint64_t PaintCount();
};

// A control array: the elements of one name, reached by index: Label15(3).
template <class Element>
class ControlArray {
 public:
  ControlArray(Form& form, std::string_view name) {
    for (const ControlDesign& row : form.Design().controls) {
      if (row.name == name && row.index >= 0) elements_.try_emplace(row.index, form, name, row.index);
    }
    if (elements_.empty()) throw std::logic_error(std::string(form.Name()) + ": no control array " + std::string(name));
  }
  Element& operator()(int index) {
    auto it = elements_.find(index);
    if (it == elements_.end()) throw std::out_of_range("no control array element " + std::to_string(index));
    return it->second;
  }
  int LowerBound() const { return elements_.begin()->first; }
  int UpperBound() const { return elements_.rbegin()->first; }

 private:
  std::map<int, Element> elements_;
};

}  // namespace forms
